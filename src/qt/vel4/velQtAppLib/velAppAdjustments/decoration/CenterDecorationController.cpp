/*
 * Turns a point parameter of the active filter into preview pixels and back into edits, and keeps
 * the one undo edit that a gesture may hold open. Reads go through the dynamicActiveFilterHelper
 * functions each time, so no copy of the centre is stored here. The pending flag links the three
 * history methods: create sets it, and store or drop clears it. A gesture therefore has to run
 * create, then its value changes, then store or drop. A change of active filter also drops the
 * open edit.
 */
#include "decoration/CenterDecorationController.h"

#include "decoration/DecorationHistoryLabels.h"
#include "dynamicFilters/DynamicActiveFilterHelper.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "image/NavigatorUIController.h"

#include <QDebug>
#include <QQmlContext>
#include <QQmlEngine>
#include <algorithm>

namespace ui::filter::decoration {

namespace helper = ui::filter::dynamicActiveFilterHelper;

CenterDecorationController::CenterDecorationController(DynamicFilterListController* filterListController,
                                                       ui::image::NavigatorUIController* navigatorController,
                                                       ui::history::HistoryCommandController* historyCommandController,
                                                       QObject* parent, const QString& filterName, double centerMin,
                                                       double centerMax)
    : QObject(parent), filterListController(filterListController), navigatorController(navigatorController),
      historyCommandController(historyCommandController), centerMin(centerMin), centerMax(centerMax),
      filterName(filterName)
{
    // getCenterShift depends on the navigator's mapping as well as on the parameter, so the pixel
    // position can change while the normalised centre stays the same. Forwarding this signal makes
    // QML and the items read it again.
    if (navigatorController)
        connect(navigatorController, &ui::image::NavigatorUIController::imageUpdateRequested, this,
                &CenterDecorationController::centerShiftChanged);
    if (filterListController) {
        connect(filterListController, &DynamicFilterListController::notifySliderInteracted, this,
                [this](const QString& name, bool interacted) {
                    // A controller made with an empty filter name ignores slider interaction
                    // altogether. The this-> is needed because the constructor's parameter has the
                    // same name and is not captured.
                    if (this->filterName.isEmpty() || this->filterName != name)
                        return;
                    decorationShown = interacted;
                    Q_EMIT showDecorationChanged();
                });
        // A gesture cut short (its item unloaded with the filter's view)
        // must not keep every later gesture of this decoration from opening.
        connect(filterListController, &DynamicFilterListController::activeFilterIndexChanged, this,
                &CenterDecorationController::dropHistoryCommand);
        connect(filterListController, &DynamicFilterListController::activeFilterReplaced, this,
                &CenterDecorationController::dropHistoryCommand);
    }
}

CenterDecorationController::~CenterDecorationController() = default;

void CenterDecorationController::registerQMLProperties(QQmlEngine* engine, const QString& name)
{
    engine->rootContext()->setContextProperty(name, this);
}

// Null once the navigator is destroyed, since the member is a QPointer. Defined here because the
// header only declares the navigator class.
ui::image::NavigatorUIController* CenterDecorationController::navigator() const
{
    return navigatorController;
}

QPointF CenterDecorationController::centerPoint() const
{
    return helper::getFilterPointValue(*filterListController, pointIndex);
}

dynamicFilter::FilterModel* CenterDecorationController::activeFilterModel() const
{
    return helper::getActiveFilterModel(*filterListController);
}

QPointF CenterDecorationController::getCenterShift() const
{
    if (!navigatorController)
        return {};
    return navigatorController->mapNormalizedToPreview(centerPoint());
}

QRectF CenterDecorationController::imageArea() const
{
    if (!navigatorController)
        return {};
    // The opposite corners of the normalised image, mapped like the centre itself. If they land on
    // (20, 10) and (820, 610), the area is 800 by 600 pixels at (20, 10).
    return QRectF(navigatorController->mapNormalizedToPreview(QPointF(0, 0)),
                  navigatorController->mapNormalizedToPreview(QPointF(1, 1)));
}

void CenterDecorationController::setCenterIndex(int index)
{
    if (index == pointIndex)
        return;
    pointIndex = index;
    // The centre now comes from another point of the filter, so its position is announced although
    // no parameter was written.
    Q_EMIT centerShiftChanged();
}

void CenterDecorationController::moveCenter(QPointF pos)
{
    const QPointF c = centerPoint();
    // Each axis is clamped on its own after the delta is added. With a range of 0 to 1, a centre
    // of (0.95, 0.5) moved by (0.1, -0.2) ends at (1, 0.3). centerMin must not exceed centerMax,
    // as std::clamp requires.
    const QPointF moved(std::clamp(c.x() + pos.x(), centerMin, centerMax),
                        std::clamp(c.y() + pos.y(), centerMin, centerMax));
    if (helper::setFilterPointValue(*filterListController, moved, pointIndex))
        Q_EMIT centerShiftChanged();
}

void CenterDecorationController::resetCenter()
{
    // The edit is opened before the value is reset and stored after it, so that the reset falls
    // inside the edit.
    createParameterHistoryCommand(CommandID::RESET_CENTER_POSITION);
    if (helper::resetFilterPointValue(*filterListController, pointIndex))
        Q_EMIT centerShiftChanged();
    storeHistoryCommand();
}

void CenterDecorationController::createParameterHistoryCommand(CommandID cmdId, const QString& cmdName)
{
    if (pending) {
        qCritical().noquote() << QStringLiteral("Failed to add command: %1 (%2)").arg(cmdName).arg(int(cmdId));
        return;
    }
    const auto row = kDecorationHistoryLabels.find(int(cmdId));
    if (row == kDecorationHistoryLabels.end()) {
        qWarning().noquote() << QStringLiteral("Unknown decoration command: %1 (%2)").arg(cmdName).arg(int(cmdId));
        // Leaves pending false, which is how openGestureCommand learns through commandPending that
        // no edit was opened.
        return;
    }
    // A given cmdName replaces only the label; the unit still comes from the table. PROTECT_CENTER
    // without a name gives "Protect Center" and "%".
    filterListController->createDynamicFilterParameterHistoryCommand(
        filterListController->activeFilterIndex(), row->second.second,
        cmdName.isEmpty() ? row->second.first : cmdName, cmdId);
    pending = true;
}

void CenterDecorationController::storeHistoryCommand()
{
    // The items call this on every release, including a click that never moved and so opened no
    // edit.
    if (!pending)
        return;
    filterListController->storeHistoryCommand(false);
    pending = false;
}

void CenterDecorationController::dropHistoryCommand()
{
    if (!pending)
        return;
    filterListController->dropHistoryCommand();
    pending = false;
}

void CenterDecorationController::sendPreviewTooltip(const QString& text)
{
    filterListController->sendPreviewTooltip(text);
}

float CenterDecorationController::sliderValue(const QString& name) const
{
    return helper::getFilterSliderValue(*filterListController, name);
}

// Unlike moveCenter this emits nothing; the result is passed back for the caller to act on.
bool CenterDecorationController::setSliderValue(const QString& name, float value)
{
    return helper::setFilterSliderValue(*filterListController, name, value);
}

bool CenterDecorationController::resetSliderValue(const QString& name)
{
    return helper::resetFilterSliderValue(*filterListController, name);
}

void CenterDecorationController::setHistoryCommandValue(const QVariant& value)
{
    filterListController->setHistoryCommandValue(value);
}

} // namespace ui::filter::decoration
