/*
 * Applies mouse drags on a control line to its two defining points, noCorrectionPoint and
 * fullCorrectionPoint. Each move maps the preview position to normalized image coordinates and
 * hands the owner a function that edits the adjustment and returns whether anything changed, with
 * a command id for the kind of edit. Dragging a point places it freely, while dragging a line
 * slides its point along the existing axis, so the direction is kept.
 */
#include "filter/controlPoint/LineGeometryController.h"

#include "filter/controlPoint/ILocalAdjustmentsController.h"
#include "image/NavigatorUIController.h"

#include <QDebug>
#include <cmath>

namespace ui::controlPoint {

namespace {

using CommandID = ILocalAdjustmentsController::CommandID;

// QPointF compares approximately, so a minute difference counts as no change and the old value
// stays.
bool store(QPointF& field, const QPointF& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

bool insideUnitSquare(const QPointF& point)
{
    return point.x() >= 0 && point.x() <= 1 && point.y() >= 0 && point.y() <= 1;
}

// Returns null, after logging the gesture and the id, when the adjustment's geometry is not a
// line; callers then report no change.
LineGeometry* lineOf(LocalAdjustment& adjustment, const char* gesture)
{
    auto* line = adjustment.geometry.as<LineGeometry>();
    if (!line)
        qCritical().noquote() << QStringLiteral("trying to move %1 for non control line adjustment id:%2")
                                     .arg(QLatin1String(gesture))
                                     .arg(adjustment.id);
    return line;
}

} // namespace

LineGeometryController::LineGeometryController(ILocalAdjustmentsController* owner_,
                                               image::NavigatorUIController* navigator_, QObject* parent)
    : QObject(parent), owner(owner_), navigator(navigator_)
{
}

// Projects the point at a right angle onto the line through the axis ends. The work is done in
// pixels, since a right angle in normalized coordinates is not one on a non-square image. For 200
// x 100 pixels, the axis (0,0)-(1,1) and the point (1,0), t is 40000 / 50000 = 0.8 and the result
// (0.8, 0.8); without scaling it would be (0.5, 0.5).
QPointF LineGeometryController::projectOnAxis(QPointF axisStart, QPointF axisEnd, QPointF point) const
{
    const QSize size = navigator->originalImageSize();
    const float w = static_cast<float>(size.width());
    const float h = static_cast<float>(size.height());
    const float ax = w * static_cast<float>(axisStart.x()), ay = h * static_cast<float>(axisStart.y());
    const float bx = w * static_cast<float>(axisEnd.x()), by = h * static_cast<float>(axisEnd.y());
    const float px = w * static_cast<float>(point.x()), py = h * static_cast<float>(point.y());
    const float dx = bx - ax, dy = by - ay;
    const float d = std::hypot(dx, dy);
    // Ends that coincide give no direction and would divide by zero below, so the point is
    // returned unprojected.
    if (d == 0)
        return point;
    // 0 is the axis start and 1 its end. The value is not clamped, so the result may lie beyond
    // either end, which lets a drag lengthen the line.
    const float t = ((px - ax) * dx + (py - ay) * dy) / (d * d);
    return {(ax + t * dx) / w, (ay + t * dy) / h};
}

// Goes through the geometry's own setCenter and so, unlike the other moves, does not require a
// line.
void LineGeometryController::moveCenterPoint(LocalAdjustmentID id, QPointF center, bool withInking)
{
    const QPointF normalized = navigator->mapPreviewToNormalized(center, true);
    owner->updateAdjustmentGeometry(
        id, withInking,
        [this, normalized](LocalAdjustment& adjustment) {
            // Kept in a local so that it always runs; written after the || below, it would be
            // skipped whenever the center moved.
            const bool viewChanged = owner->updateViewGeometry(adjustment);
            const bool moved = adjustment.geometry && adjustment.geometry->setCenter(normalized);
            return moved || viewChanged;
        },
        CommandID::CP_POSITION);
}

void LineGeometryController::moveOuterPoint(LocalAdjustmentID id, QPointF outerPoint, bool withInking)
{
    const QPointF normalized = navigator->mapPreviewToNormalized(outerPoint, false);
    owner->updateAdjustmentGeometry(
        id, withInking,
        [this, normalized](LocalAdjustment& adjustment) {
            LineGeometry* line = lineOf(adjustment, "outer point");
            if (!line)
                return false;
            const bool viewChanged = owner->updateViewGeometry(adjustment);
            // The store stands first for the same reason: behind viewChanged it would be skipped
            // when the view had changed, and the drag would be lost.
            return store(line->noCorrectionPoint, normalized) || viewChanged;
        },
        CommandID::CP_ROTATION);
}

// Slides fullCorrectionPoint along the axis while noCorrectionPoint stays. With the latter at
// (0.5, 0.2), the former at (0.5, 0.6) and the mouse at (0.9, 0.8), the new point is (0.5, 0.8).
void LineGeometryController::moveCenterLine(LocalAdjustmentID id, QPointF mousePosition, bool withInking)
{
    const QPointF normalized = navigator->mapPreviewToNormalized(mousePosition, false);
    owner->updateAdjustmentGeometry(
        id, withInking,
        [this, normalized](LocalAdjustment& adjustment) {
            LineGeometry* line = lineOf(adjustment, "center line");
            if (!line)
                return false;
            const QPointF projected = projectOnAxis(line->noCorrectionPoint, line->fullCorrectionPoint, normalized);
            // A projection outside the image is refused, not clamped, so the line stays at its
            // last accepted place. The test comes before updateViewGeometry, which leaves the
            // adjustment wholly unchanged.
            if (!insideUnitSquare(projected))
                return false;
            const bool viewChanged = owner->updateViewGeometry(adjustment);
            return store(line->fullCorrectionPoint, projected) || viewChanged;
        },
        CommandID::LA_CHANGE_SIZE);
}

void LineGeometryController::moveOuterLine(LocalAdjustmentID id, QPointF mousePosition, bool withInking)
{
    const QPointF normalized = navigator->mapPreviewToNormalized(mousePosition, false);
    owner->updateAdjustmentGeometry(
        id, withInking,
        [this, normalized](LocalAdjustment& adjustment) {
            LineGeometry* line = lineOf(adjustment, "outer line");
            if (!line)
                return false;
            // The roles are swapped here: noCorrectionPoint moves and fullCorrectionPoint stays.
            // There is no unit square test, so the outer line may be dragged outside the image,
            // for instance to (0.5, -0.1).
            const QPointF projected = projectOnAxis(line->noCorrectionPoint, line->fullCorrectionPoint, normalized);
            const bool viewChanged = owner->updateViewGeometry(adjustment);
            return store(line->noCorrectionPoint, projected) || viewChanged;
        },
        CommandID::CP_OUTER_LINE_POSITION);
}

} // namespace ui::controlPoint
