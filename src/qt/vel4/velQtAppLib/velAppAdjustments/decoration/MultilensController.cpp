/*
 * Turns gestures on the active cell into filter values and back into what the frame shows.
 * showDecoration picks the active cell, and the moves, scalings and rotations then act on it. The
 * rectangles model keeps a cell's centre and scale for drawing, while the angle is read from the
 * filter whenever it is needed. Values changed in the filter reach the model through
 * updateDecorationPositionAndSize. The resets of size, rotation and centre open and store their
 * own history command; the drag methods only set a command's value, so their caller has to open
 * and store it.
 */
#include "decoration/MultilensController.h"

#include "decoration/DecorationTexts.h"
#include "dynamicFilters/DynamicActiveFilterHelper.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "image/NavigatorUIController.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

namespace ui::filter::decoration {

namespace helper = ui::filter::dynamicActiveFilterHelper;

MultilensController::MultilensController(DynamicFilterListController* filterListController,
                                         ui::image::NavigatorUIController* navigatorController,
                                         ui::history::HistoryCommandController* historyCommandController,
                                         QObject* parent)
    : MultilensController(filterListController, navigatorController, historyCommandController, parent,
                          defaultLensRectangles())
{
}

MultilensController::MultilensController(DynamicFilterListController* filterListController,
                                         ui::image::NavigatorUIController* navigatorController,
                                         ui::history::HistoryCommandController* historyCommandController,
                                         QObject* parent, const std::vector<LensRectangle>& rectangles)
    : CenterDecorationController(filterListController, navigatorController, historyCommandController, parent,
                                 QString(), 0.0, 1.0),
      rectangles(rectangles)
{
    if (filterListController)
        connect(filterListController, &DynamicFilterListController::activeFilterEngineKeyChanged, this,
                &MultilensController::activeChanged);
}

void MultilensController::registerQMLProperties(QQmlEngine* engine, const QString& name)
{
    CenterDecorationController::registerQMLProperties(engine, name);
    rectangles.registerQMLProperties(engine);
}

void MultilensController::setSelectedLayout(int value)
{
    if (value == layout)
        return;
    // Changes only the number. The active cell stays as it is until the next showDecoration looks
    // among the new layout's cells.
    layout = value;
    Q_EMIT layoutChanged();
}

bool MultilensController::isMultilensSelected() const
{
    return filterList() && filterList()->activeFilterEngineKey() == QStringLiteral("Multilens");
}

QString MultilensController::scaleKey(const LensRectangle& lens) const
{
    // Takes the cell's number as it is: cell 2 of layout 1 gives "scaleFactor2_1". History values
    // and tooltips count from one and use cell + 1.
    return QStringLiteral("scaleFactor%1_%2").arg(lens.cell).arg(lens.layout);
}

QString MultilensController::angleKey(const LensRectangle& lens) const
{
    return QStringLiteral("angle%1_%2").arg(lens.cell).arg(lens.layout);
}

QPointF MultilensController::toPreview(QPointF normalized) const
{
    // Without a navigator the normalised point is returned unchanged.
    return navigator() ? navigator()->mapNormalizedToPreview(normalized) : normalized;
}

// Takes the lens by value and writes the whole row back, so the caller's copy must be fresh or
// other fields of the row would be reverted. The fractional and the preview centre are set
// together from the same clamped point, which keeps them in agreement.
void MultilensController::storeCenter(LensRectangle lens, QPointF center)
{
    const QPointF clamped = lens.clampedToCell(center);
    const QPointF shown = toPreview(clamped);
    lens.normCenterX = clamped.x();
    lens.normCenterY = clamped.y();
    lens.centerX = shown.x();
    lens.centerY = shown.y();
    rectangles.updateElem(lens.index, lens);
}

std::optional<float> MultilensController::currentRotation() const
{
    const auto lens = rectangles.activeRectangle();
    if (!lens)
        return std::nullopt;
    // Mirrors the sense of rotation: an engine angle of 30 is drawn at 330. An engine angle of 0
    // gives 360 and not 0, so callers must accept both ends.
    return 360.0f - sliderValue(angleKey(*lens));
}

std::optional<float> MultilensController::relativeSize() const
{
    const auto lens = rectangles.activeRectangle();
    if (!lens)
        return std::nullopt;
    // Maps the lens's scale range linearly onto 0.1 to 0.4. With a range of 1 to 3, a scale of 2
    // gives 1 * 0.3 / 2 + 0.1 = 0.25. The scale comes from the model, so it is as recent as the
    // row's last update.
    return float(lens->scale - lens->minScale) * 0.3f / float(lens->maxScale - lens->minScale) + 0.1f;
}

QVector<QPointF> MultilensController::handleOffsets() const
{
    const auto size = relativeSize();
    if (!size)
        return {};
    const double a = *size;
    // The offsets use the frame's full relative size; whoever places the handles has to halve
    // them. The list is empty without an active cell.
    return {{-a, -a}, {a, -a}, {-a, a}, {a, a}};
}

void MultilensController::moveCenter(QPointF pos)
{
    const auto lens = rectangles.activeRectangle();
    if (!lens)
        return;
    // Clamped already here because the filter needs the same point that storeCenter puts in the
    // row. A centre at 0.25 moved by 0.1 goes to 0.35, unless the cell ends before that.
    const QPointF center = lens->clampedToCell(QPointF(lens->normCenterX, lens->normCenterY) + pos);
    storeCenter(*lens, center);
    // The history value and the signal follow only when the filter reports that it took the point.
    if (helper::setFilterPointValue(*filterList(), lens->pointValueOf(center), lens->index)) {
        setHistoryCommandValue(lens->cell + 1);
        Q_EMIT centerShiftChanged();
    }
}

void MultilensController::moveHandler(QPointF pos, float imgDiagonal)
{
    // Only the distance from the centre counts, so the frame's rotation needn't be undone first.
    setScaleFromRatio(std::hypot(pos.x(), pos.y()) / double(imgDiagonal));
}

void MultilensController::pressHandler()
{
    showScaleTooltip();
}

void MultilensController::setScaleFromRatio(double ratio)
{
    const auto lens = rectangles.activeRectangle();
    // A ratio from an empty image (no diagonal, no side) says nothing.
    if (!lens || std::isnan(ratio))
        return;
    // The inverse of relativeSize. With a scale range of 1 to 3, a ratio of 0.25 gives 2 * 0.15 *
    // 3.3333333 + 1, about 2, and the history gets 200. Ratios beyond 0.1 and 0.4 stop at the
    // smallest and largest scale.
    const float x = float(std::clamp(ratio, 0.1, 0.4));
    const float scale = float(lens->maxScale - lens->minScale) * (x - 0.1f) * 3.3333333f + float(lens->minScale);
    showScaleTooltip();
    setSliderValue(scaleKey(*lens), scale);
    setHistoryCommandValue(QVariantList{lens->cell + 1, int(std::lround(scale * 100.0f))});
}

void MultilensController::setRotation(double x)
{
    const auto lens = rectangles.activeRectangle();
    if (!lens || std::isnan(x))
        return;
    // Converts the drawing rotation to the engine's angle, the reverse of currentRotation: 90 is
    // stored as 270, while the history value stays 90.
    const float angle = 360.0f - float(std::clamp(x, 0.0, 360.0));
    // The angle is handed over because the slider still holds the old one at this point.
    showRotationTooltip(angle);
    setSliderValue(angleKey(*lens), angle);
    setHistoryCommandValue(QVariantList{lens->cell + 1, int(std::lround(x))});
}

void MultilensController::showScaleTooltip()
{
    const auto lens = rectangles.activeRectangle();
    if (!lens)
        return;
    sendPreviewTooltip(decorationText("Scale Subimage %1 %2")
                           .arg(lens->cell + 1)
                           .arg(formatPercent(sliderValue(scaleKey(*lens)) * 100.0)));
}

void MultilensController::showRotationTooltip(std::optional<float> angle)
{
    const auto lens = rectangles.activeRectangle();
    if (!lens)
        return;
    sendPreviewTooltip(decorationText("Rotate Subimage %1 %2")
                           .arg(lens->cell + 1)
                           .arg(formatDegrees(angle.value_or(sliderValue(angleKey(*lens))))));
}

void MultilensController::resetSize()
{
    auto lens = rectangles.activeRectangle();
    if (!lens)
        return;
    createParameterHistoryCommand(CommandID::RESET_SCALE_SUBIMAGE);
    resetSliderValue(scaleKey(*lens));
    // The default belongs to the filter, so the scale is read back after the reset and copied into
    // the row; otherwise the frame would keep its old size.
    lens->scale = sliderValue(scaleKey(*lens));
    setHistoryCommandValue(lens->cell + 1);
    rectangles.updateElem(lens->index, *lens);
    storeHistoryCommand();
}

void MultilensController::resetRotation()
{
    const auto lens = rectangles.activeRectangle();
    if (!lens)
        return;
    // No row needs updating here, because currentRotation reads the angle from the filter.
    createParameterHistoryCommand(CommandID::RESET_SUBIMAGE_ROTATION);
    resetSliderValue(angleKey(*lens));
    setHistoryCommandValue(lens->cell + 1);
    storeHistoryCommand();
}

void MultilensController::resetCenter()
{
    const auto lens = rectangles.activeRectangle();
    if (!lens)
        return;
    createParameterHistoryCommand(CommandID::RESET_SUBIMAGE_POSITION);
    // If the filter reports no reset, the opened command is still stored, but the row stays as it
    // is and no shift is announced.
    if (!helper::resetFilterPointValue(*filterList(), lens->index)) {
        storeHistoryCommand();
        return;
    }
    storeCenter(*lens, lens->centerOf(helper::getFilterPointValue(*filterList(), lens->index)));
    setHistoryCommandValue(lens->cell + 1);
    storeHistoryCommand();
    Q_EMIT centerShiftChanged();
}

void MultilensController::showDecoration(QPointF position)
{
    // Only cells of the selected layout are candidates, since the model holds the cells of several
    // layouts over the same image.
    rectangles.activateRectangleAt(position, layout);
}

void MultilensController::reset()
{
    layout = 0;
    // Runs over the cells of all layouts, not just the selected one, and without history commands
    // of its own.
    for (int row = 0; row < rectangles.rowCount(); ++row) {
        LensRectangle lens = *rectangles.rectangleAt(row);
        const LensLayout grid = lensLayout(lens.layout);
        // The middle of the cell in its grid: column 1 of 2 gives 1.5 / 2 = 0.75. The preview
        // centre isn't recomputed here; updateDecorationsPositionAndSize does that.
        lens.normCenterX = (lens.column() + 0.5) / grid.columns;
        lens.normCenterY = (lens.row() + 0.5) / grid.rows;
        helper::resetFilterPointValue(*filterList(), lens.index);
        resetSliderValue(scaleKey(lens));
        resetSliderValue(angleKey(lens));
        lens.scale = 1.0f;
        rectangles.updateElem(row, lens);
    }
}

void MultilensController::updateDecorationPositionAndSize(int index)
{
    auto lens = rectangles.rectangleAt(index);
    if (!lens) {
        qWarning().noquote() << QStringLiteral("No multilens cell %1").arg(index);
        return;
    }
    // The filter is the source here: centre and scale are taken from it and replace what the row
    // held.
    const QPointF center = lens->centerOf(helper::getFilterPointValue(*filterList(), index));
    const QPointF shown = toPreview(center);
    lens->normCenterX = center.x();
    lens->normCenterY = center.y();
    lens->centerX = shown.x();
    lens->centerY = shown.y();
    lens->scale = sliderValue(scaleKey(*lens));
    // Announced with the centre alone: a frame asks for this when it is
    // made, while the row's activation that made it is still being set.
    rectangles.updateElem(
        index,
        [&lens](LensRectangle& r) {
            // Reports whether anything differed, so an unchanged row can be told apart from a real
            // update.
            if (r == *lens)
                return false;
            r = *lens;
            return true;
        },
        {rectangles.roleOf("centerX"), rectangles.roleOf("centerY")});
}

void MultilensController::updateDecorationsPositionAndSize()
{
    for (int row = 0; row < rectangles.rowCount(); ++row)
        updateDecorationPositionAndSize(row);
}

} // namespace ui::filter::decoration
