/*
 * Switches the placing mode and moves the vignette centre as an undoable edit. A move reads the
 * current centre from the model, has the filter enabled, writes both rows between two snapshots of
 * the corrections and pushes the pair to the history. The placing mode is independent of the move:
 * setting a centre neither needs nor ends it.
 */
#include "filter/vignette/VignetteController.h"

#include "filter/CorrectionsSnapshot.h"
#include "filter/VelCorrectionModel.h"
#include "history/HistoryCommands.h"
#include "interfaces/IVelCorrectionController.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace ui {

// The model and the navigator are not owned and must outlive their use here; the history is
// shared.
VignetteController::VignetteController(VelCorrectionModel* positionModel_, ui::image::NavigatorUIController* navigator_,
                                       const std::shared_ptr<ui::history::HistoryCommandController>& history_)
    : positionModel(positionModel_), navigator(navigator_), history(history_)
{
}

void VignetteController::setCorrectionController(std::weak_ptr<IVelCorrectionController> controller)
{
    correctionController = std::move(controller);
}

void VignetteController::registerQMLProperties(QQmlEngine& engine, const QString& name)
{
    // The context does not take ownership, so this object must outlive its use from QML.
    engine.rootContext()->setContextProperty(name, this);
}

void VignetteController::enablePlacingVignetteCenterMode()
{
    if (placingEnabled)
        return;
    placingEnabled = true;
    Q_EMIT isPlacingVignetteCenterEnabledChanged();
}

void VignetteController::disablePlacingVignetteCenterMode()
{
    if (!placingEnabled)
        return;
    placingEnabled = false;
    Q_EMIT isPlacingVignetteCenterEnabledChanged();
}

void VignetteController::setVignetteCenter(const QPointF& point)
{
    const auto coordinate = [this](int row) {
        return static_cast<float>(positionModel->data(positionModel->index(row, 0), VelCorrectionModel::CurrentValue)
                                      .toFloat());
    };
    // QPointF compares fuzzily.
    if (point == QPointF(coordinate(0), coordinate(1)))
        return;
    const std::shared_ptr<IVelCorrectionController> owner = correctionController.lock();
    const auto corrections = [this] { return correctionsSnapshot(correctionController); };
    // Comes before the first snapshot, so that whatever enabling changes is already in the before
    // state and undoing the move does not take it back.
    if (owner)
        owner->enableFilterIfDisabled(positionModel->modelName(), false);
    const Orv::Dictionary before = corrections();
    positionModel->setFloatData(0, point.x());
    positionModel->setFloatData(1, point.y());
    // The after snapshot is taken here, once both rows are written, so one step covers both
    // coordinates.
    history->pushCommand(
        new ui::history::FilterVignetteCenterCommand(history.get(), correctionController, corrections(), before));
    Q_EMIT vignetteCenterChanged();
}

} // namespace ui
