/*
 * Keeps the filter's numbered values and the model rows that QML draws in step for the blur points
 * beside the main one. Edits arrive from QML or from a click in the preview, are checked and
 * clamped, and go to both places: the filter holds a point's centre as fractions of the image, the
 * row as a preview position. The main point has no row here, so its angle and strength live in the
 * filter alone. Main point and rows share one selection, and taking one drops the other. Methods
 * that make a history command open it before they change values and store it afterwards.
 */
#include "decoration/MotionBlurDecorationController.h"

#include "decoration/DecorationTexts.h"
#include "dynamicFilters/DynamicActiveFilterHelper.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "dynamicFilters/FilterModel.h"
#include "image/NavigatorUIController.h"

#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

#include <QCoreApplication>
#include <QDebug>
#include <algorithm>
#include <cmath>

namespace ui::filter::decoration {

namespace helper = ui::filter::dynamicActiveFilterHelper;

namespace {
// Shifts the zero-based row to the filter's numbering: row 0 gives "angle1", and kMainArrowIndex
// (-1) gives "angle0", so the main point needs no separate code for its keys.
QString key(const char* name, int index)
{
    return QString::fromLatin1(name).arg(index + 1);
}

// The blur points' texts of the filter's editor.
QString editorText(const char* text)
{
    // Looks the text up in the editor's translation context, not this class's, so its existing
    // entries are found. Without a translation the source text comes back.
    return QCoreApplication::translate("ui::dynamicFilter::VelDropDownElement", text);
}

int percentOf(float length)
{
    // Clamps before rounding, because moveArrowEndHandle passes its raw length, which can be
    // negative or above 1. So 0.456 gives 46 and -0.15 gives 0.
    return int(std::lround(std::clamp(length, 0.0f, 1.0f) * 100.0f));
}
} // namespace

MotionBlurDecorationController::MotionBlurDecorationController(
    DynamicFilterListController* filterListController, ui::image::NavigatorUIController* navigatorController,
    ui::history::HistoryCommandController* historyCommandController, QObject* parent)
    : EllipseDecorationController(filterListController, navigatorController, historyCommandController, parent,
                                  QStringLiteral("MultiDirectionalBlur"))
{
}

void MotionBlurDecorationController::registerQMLProperties(QQmlEngine* engine, const QString& name)
{
    CenterDecorationController::registerQMLProperties(engine, name);
    arrows.registerQMLProperties(engine);
}

// Guards the entry points that take an index from QML. Methods that edit a row's own centre or
// selection pass mainAllowed as false, since -1 has no row; a rejected index is logged and the
// caller returns without changing anything.
bool MotionBlurDecorationController::validArrow(int index, bool mainAllowed) const
{
    if ((index >= 0 && index < MotionArrowsModel::kArrowCount) || (mainAllowed && index == kMainArrowIndex))
        return true;
    qWarning().noquote() << QStringLiteral("No blur point at arrow index %1").arg(index);
    return false;
}

float MotionBlurDecorationController::arrowAngle(int index) const
{
    // Reads the filter, not the row, so it works for the main point too and returns what was
    // really stored after a write.
    return sliderValue(key("angle%1", index));
}

float MotionBlurDecorationController::arrowLength(int index) const
{
    return sliderValue(key("length%1", index));
}

QPointF MotionBlurDecorationController::toPreview(QPointF normalized) const
{
    // Without a navigator the result is the origin, not the unmapped input.
    return navigator() ? navigator()->mapNormalizedToPreview(normalized) : QPointF();
}

void MotionBlurDecorationController::writeAngle(int index, float angle)
{
    const float value = std::clamp(angle, 0.0f, 360.0f);
    setSliderValue(key("angle%1", index), value);
    // The main point stops at the filter value; with index -1 there is no row to update.
    if (index >= 0)
        arrows.updateElem(index, [value](MotionBlurArrow& a) { a.angle = value; });
}

void MotionBlurDecorationController::writeLength(int index, float length)
{
    const float value = std::clamp(length, 0.0f, 1.0f);
    setSliderValue(key("length%1", index), value);
    if (index >= 0)
        arrows.updateElem(index, [value](MotionBlurArrow& a) { a.length = value; });
}

void MotionBlurDecorationController::showAngleStrengthTooltip(int index)
{
    // Reads both values back from the filter, so callers that change them must write first and
    // show the tooltip afterwards.
    sendPreviewTooltip(QStringLiteral("%1 %2, %3")
                           .arg(decorationText("Angle / Strength"), formatDegrees(arrowAngle(index)),
                                formatPercentOfRange(arrowLength(index), 0.0, 1.0)));
}

void MotionBlurDecorationController::moveArrowEndHandle(int index, QPointF pos)
{
    if (!validArrow(index, true))
        return;
    // atan2(x, y) + 270 measures counter-clockwise on the screen from the right.
    const int angle = int(std::atan2(pos.x(), pos.y()) * 57.29577951308232 + 270.0) % 360;
    // The strength runs from 0 at a distance of 0.1 to 1 at about 0.43; a distance of 0.3 gives
    // 0.6. Values outside the range are left for writeLength and percentOf to clamp.
    const float length = float(3.0 * std::sqrt(pos.x() * pos.x() + pos.y() * pos.y()) - 0.3);
    writeAngle(index, float(angle));
    writeLength(index, length);
    showAngleStrengthTooltip(index);
    setHistoryCommandValue(QVariantList{angle, percentOf(length)});
}

void MotionBlurDecorationController::moveArrowCenter(int index, QPointF pos)
{
    if (!validArrow(index, false))
        return;
    // The move is added to the centre held in the filter, so each call must pass only the step
    // since the last one. The sum is clamped to the image: 0.95 moved by 0.1 ends at 1.
    const double x = std::clamp(double(sliderValue(key("centerX%1", index))) + pos.x(), 0.0, 1.0);
    const double y = std::clamp(double(sliderValue(key("centerY%1", index))) + pos.y(), 0.0, 1.0);
    setSliderValue(key("centerX%1", index), float(x));
    setSliderValue(key("centerY%1", index), float(y));
    const QPointF shown = toPreview({x, y});
    arrows.updateElem(index, [shown](MotionBlurArrow& a) {
        a.centerX = float(shown.x());
        a.centerY = float(shown.y());
    });
}

void MotionBlurDecorationController::addBlurPoint(QPointF pos)
{
    // With no free row, adding is switched off and the user is told why; the filter and the
    // history stay untouched.
    const int i = arrows.firstFreeArrowIndex();
    if (i == -1) {
        setSelectEnabled(false);
        Q_EMIT lastPointSelected();
        showMaximumCountWarning();
        return;
    }
    // The rows are read again once the new point's values have landed.
    if (auto* model = activeFilterModel())
        connect(model, &QAbstractItemModel::dataChanged, this, &MotionBlurDecorationController::updateMotionArrows,
                Qt::SingleShotConnection);
    // The command has to be open before the first value is written, and it is stored only after
    // the last one. The name carries the point's number, i + 1.
    createParameterHistoryCommand(CommandID::BLUR_POINT,
                                  QStringLiteral("%1 %2").arg(editorText("Add Blur Point")).arg(i + 1));
    // Works on a copy of the free row, whose angle and length are used as they stand for the new
    // point.
    MotionBlurArrow arrow = *arrows.arrowAt(i);
    arrow.created = true;
    arrow.centerX = float(pos.x());
    arrow.centerY = float(pos.y());
    // The click is in preview pixels and the filter needs fractions. Without a navigator the point
    // goes to the middle of the image.
    const QPointF p = navigator() ? navigator()->mapPreviewToNormalized(pos, true) : QPointF(0.5, 0.5);
    setSliderValue(key("centerX%1", i), float(p.x()));
    setSliderValue(key("centerY%1", i), float(p.y()));
    setSliderValue(key("length%1", i), arrow.length);
    setSliderValue(key("angle%1", i), arrow.angle);
    helper::setBlurPointValue(*filterList(), key("onoff%1", i), true);
    // The fractions are kept as the target of resetArrowCenter. They don't depend on how the
    // preview is zoomed, so they can be mapped again later.
    arrow.initialCenterX = float(p.x());
    arrow.initialCenterY = float(p.y());
    // Must come before selectArrow: the copy was taken before the row became active and would
    // overwrite that flag.
    arrows.updateElem(i, arrow);
    selectArrow(i);
    // If this point took the last free row, adding ends now and not at the next click.
    if (arrows.firstFreeArrowIndex() == -1) {
        setSelectEnabled(false);
        Q_EMIT lastPointSelected();
    }
    storeHistoryCommand();
}

void MotionBlurDecorationController::showMaximumCountWarning()
{
    const QString text = tr("The maximum number of Blur points that can be added simultaneously is %1. Please, "
                            "remove a Blur point with the 'Delete' button in order to add another one or move the "
                            "existing Blur point to the desired place.")
                             .arg(MotionArrowsModel::kArrowCount);
    ui::velControls::PopupController::instance().showPopup(new ui::velControls::PopupContent(
        tr("Warning"), tr("You have reached the maximum number of Blur points"), text, {tr("OK")}, true));
}

void MotionBlurDecorationController::selectArrow(int index)
{
    if (!validArrow(index, false))
        return;
    // Clears the other rows and the main point before marking this one, so no two points are
    // selected together.
    arrows.deselectAllArrows();
    if (mainSelected) {
        mainSelected = false;
        Q_EMIT decorationVisibleChanged();
    }
    arrows.updateElem(index, [](MotionBlurArrow& a) { a.active = true; });
}

void MotionBlurDecorationController::removeSelectedArrow()
{
    const int i = arrows.removeActiveArrow();
    // Only the on/off value is written; the removed point's angle, length and centre stay in the
    // filter. With no active row the result is -1 and nothing is written.
    if (i != -1)
        helper::setBlurPointValue(*filterList(), key("onoff%1", i), false);
    // The selection falls back to the main point, whether or not a row was removed.
    setDecorationVisible(true);
}

void MotionBlurDecorationController::reset()
{
    setDecorationVisible(true);
    arrows.reset();
}

void MotionBlurDecorationController::resetArrowCenter(int index)
{
    if (!validArrow(index, false))
        return;
    const MotionBlurArrow arrow = *arrows.arrowAt(index);
    // Maps the stored fractions afresh, so the handle lands correctly even if the preview's
    // mapping has changed since the point was added.
    const QPointF shown = toPreview({arrow.initialCenterX, arrow.initialCenterY});
    arrows.updateElem(index, [shown](MotionBlurArrow& a) {
        a.centerX = float(shown.x());
        a.centerY = float(shown.y());
    });
    createParameterHistoryCommand(
        CommandID::RESET_CENTER_POSITION,
        QStringLiteral("%1 %2").arg(editorText("Reset Center Position Blur Point")).arg(index + 1));
    setSliderValue(key("centerX%1", index), arrow.initialCenterX);
    setSliderValue(key("centerY%1", index), arrow.initialCenterY);
    setHistoryCommandValue(QVariant());
    storeHistoryCommand();
}

void MotionBlurDecorationController::resetArrowHandle(int index)
{
    if (!validArrow(index, true))
        return;
    // The main point has a command of its own without a number; the others name theirs by index +
    // 1.
    if (index == kMainArrowIndex)
        createParameterHistoryCommand(CommandID::RESET_BLUR_MAIN_ANGLE_STRENGTH);
    else
        createParameterHistoryCommand(
            CommandID::RESET_BLUR_POINT_ANGLE_STRENGTH,
            QStringLiteral("%1 %2").arg(editorText("Reset Angle/Strength Blur Point")).arg(index + 1));
    writeAngle(index, 45.0f);
    writeLength(index, 0.5f);
    // Records what the filter holds after the writes. If it took them unchanged, that is 45 and
    // 50.
    setHistoryCommandValue(QVariantList{int(std::lround(arrowAngle(index))), percentOf(arrowLength(index))});
    storeHistoryCommand();
}

void MotionBlurDecorationController::pressArrowEndHandle(int index)
{
    if (validArrow(index, true))
        showAngleStrengthTooltip(index);
}

void MotionBlurDecorationController::updateMotionArrows()
{
    // Refreshes the rows from the filter, used or not. The active flag and the initial centre are
    // left alone, so the selection and the reset target survive.
    for (int row = 0; row < MotionArrowsModel::kArrowCount; ++row) {
        const float angle = arrowAngle(row);
        const float length = arrowLength(row);
        const bool created = helper::getBlurPointValue(*filterList(), key("onoff%1", row));
        const QPointF shown = toPreview({sliderValue(key("centerX%1", row)), sliderValue(key("centerY%1", row))});
        arrows.updateElem(row, [&](MotionBlurArrow& a) {
            a.angle = angle;
            a.length = length;
            a.created = created;
            a.centerX = float(shown.x());
            a.centerY = float(shown.y());
        });
    }
}

void MotionBlurDecorationController::setDecorationVisible(bool value)
{
    // Stands before the equality check on purpose: rows must be deselected even when the main
    // point already counts as selected.
    if (value)
        arrows.deselectAllArrows();
    if (value == mainSelected)
        return;
    mainSelected = value;
    Q_EMIT decorationVisibleChanged();
}

void MotionBlurDecorationController::setSelectEnabled(bool value)
{
    if (value == selectEnabled)
        return;
    selectEnabled = value;
    Q_EMIT isSelectEnabledChanged();
}

} // namespace ui::filter::decoration
