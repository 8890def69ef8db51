/*
 * Switches the preview between base modes and overlays. A filtered view of the model holds just
 * the overlays, and whether a mode is found there decides if setMode records it as the mode to
 * return to. With base mode 2 chosen and overlay 10 then set, restore goes back to 2, while reset
 * goes to 0.
 */
#include "displayMode/DisplayModeController.h"

#include <QRegularExpression>

namespace ui::common {

using customQmlTypes::DisplayModeModel;

QString toolbarIcon(const char* fileName)
{
    return QStringLiteral("qrc:/multi_app/res/images/icons-toolbar/") + QLatin1String(fileName);
}

DisplayModeController::DisplayModeController(const QList<ModelData>& modes) : m_model(modes)
{
    // Overlays are the modes with an icon that is not blank.
    m_sortedModel.setFilterRole(DisplayModeModel::ModeIconRole);
    // The lookahead refuses an icon text that is empty or only white space.
    m_sortedModel.setFilterRegularExpression(QRegularExpression(QStringLiteral("^(?!\\s*$).+")));
    m_sortedModel.setSourceModel(&m_model);
    connect(&m_model, &DisplayModeModel::currentIndexChanged, this, &DisplayModeController::currentModeChanged);
}

DisplayModeModel* DisplayModeController::activeModel()
{
    return &m_model;
}

DisplayModeModel* DisplayModeController::model()
{
    return &m_model;
}

int DisplayModeController::currentMode()
{
    // Read through the virtual activeModel, so a subclass that overrides it also decides the
    // current mode.
    DisplayModeModel* active = activeModel();
    return active->data(active->index(active->currentIndex(), 0), DisplayModeModel::ModeRole).toInt();
}

bool DisplayModeController::isOverlayMode(int mode) const
{
    return customQmlTypes::findMode(m_sortedModel, mode).isValid();
}

void DisplayModeController::setMode(int mode)
{
    if (!isOverlayMode(mode))
        m_restoreMode = mode;
    model()->setCurrentMode(mode);
}

void DisplayModeController::restore()
{
    setMode(m_restoreMode);
}

void DisplayModeController::reset()
{
    if (!isOverlayMode(currentMode()))
        return;
    m_model.setCurrentMode(0);
    // The remembered mode is cleared too, or a later restore would bring back the earlier base
    // mode.
    m_restoreMode = 0;
}

void DisplayModeController::setDefaultMode()
{
    setMode(0);
}

} // namespace ui::common
