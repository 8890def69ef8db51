/*
 * Turns drags on a control line into edits that the owner applies to the adjustment. Each public
 * move first maps the preview position to normalized image coordinates, then passes the owner a
 * function to run on the adjustment, with a command id naming the gesture for the history. The
 * outer-point and line drags go through editLine, which turns away other geometry kinds, while the
 * whole-line drag uses the shared centerMove edit. An edit reports true when a stored point or a
 * preview value changed.
 */
#include "controlPoint/LineGeometryController.h"

#include "controlPoint/GeometryEdits.h"
#include "image/NavigatorUIController.h"

#include <QDebug>
#include <cmath>

namespace ui::controlPoint {

namespace {

using CommandID = ILocalAdjustmentsController::CommandID;

bool insideUnitSquare(const QPointF& point)
{
    return point.x() >= 0 && point.x() <= 1 && point.y() >= 0 && point.y() <= 1;
}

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

QPointF LineGeometryController::projectOnAxis(QPointF axisStart, QPointF axisEnd, QPointF point) const
{
    // Right angles hold in pixels, not in normalized units, unless the image is square. On a
    // 200x100 image with the axis from (0,0) to (1,1), the point (1,0) gives t = 200*200/50000 =
    // 0.8 and the result (0.8, 0.8); normalized units would have given 0.5.
    const QSize size = navigator->originalImageSize();
    const float w = static_cast<float>(size.width());
    const float h = static_cast<float>(size.height());
    const float ax = w * static_cast<float>(axisStart.x()), ay = h * static_cast<float>(axisStart.y());
    const float bx = w * static_cast<float>(axisEnd.x()), by = h * static_cast<float>(axisEnd.y());
    const float px = w * static_cast<float>(point.x()), py = h * static_cast<float>(point.y());
    const float dx = bx - ax, dy = by - ay;
    const float d = std::hypot(dx, dy);
    // Coinciding ends define no direction and would divide by zero below, so the line simply goes
    // to the pointer.
    if (d == 0)
        return point;
    // t is not limited to 0..1, so the foot may lie beyond either end of the axis.
    const float t = ((px - ax) * dx + (py - ay) * dy) / (d * d);
    return {(ax + t * dx) / w, (ay + t * dy) / h};
}

void LineGeometryController::moveCenterPoint(LocalAdjustmentID id, QPointF center, bool withInking)
{
    const QPointF normalized = navigator->mapPreviewToNormalized(center, true);
    owner->updateAdjustmentGeometry(id, withInking, centerMove(owner, normalized, true), CommandID::CP_POSITION);
}

void LineGeometryController::editLine(LocalAdjustmentID id, bool withInking, const char* gesture, int commandId,
                                      const LineEdit& edit)
{
    owner->updateAdjustmentGeometry(
        id, withInking,
        [this, gesture, edit](LocalAdjustment& adjustment) {
            // For another kind lineOf has logged and returned null; the edit then reports no
            // change.
            LineGeometry* line = lineOf(adjustment, gesture);
            return line && edit(*line, adjustment);
        },
        static_cast<CommandID>(commandId));
}

void LineGeometryController::moveOuterPoint(LocalAdjustmentID id, QPointF outerPoint, bool withInking)
{
    const QPointF normalized = navigator->mapPreviewToNormalized(outerPoint, false);
    editLine(id, withInking, "outer point", CommandID::CP_ROTATION, [this, normalized](LineGeometry& line, LocalAdjustment& la) {
        const bool stored = storeIfDifferent(line.noCorrectionPoint, normalized);
        // The refresh stands left of the || so that it runs even when the point was stored;
        // swapped, a stored change would skip it and leave the preview values old.
        return owner->updateViewGeometry(la) || stored;
    });
}

void LineGeometryController::moveCenterLine(LocalAdjustmentID id, QPointF mousePosition, bool withInking)
{
    slideAlongAxis(id, mousePosition, withInking, true);
}

void LineGeometryController::moveOuterLine(LocalAdjustmentID id, QPointF mousePosition, bool withInking)
{
    slideAlongAxis(id, mousePosition, withInking, false);
}

void LineGeometryController::slideAlongAxis(LocalAdjustmentID id, QPointF mousePosition, bool withInking,
                                            bool centerLine)
{
    const QPointF normalized = navigator->mapPreviewToNormalized(mousePosition, false);
    editLine(id, withInking, centerLine ? "center line" : "outer line",
             centerLine ? CommandID::LA_CHANGE_SIZE : CommandID::CP_OUTER_LINE_POSITION,
             [this, normalized, centerLine](LineGeometry& line, LocalAdjustment& la) {
                 const QPointF projected = projectOnAxis(line.noCorrectionPoint, line.fullCorrectionPoint, normalized);
                 // The centre line stays on the image; the outer one may leave it.
                 if (centerLine && !insideUnitSquare(projected))
                     return false;
                 // Only one end moves, and it moves along the axis, so the line keeps its tilt
                 // while the distance between its centre and outer lines changes.
                 QPointF& moved = centerLine ? line.fullCorrectionPoint : line.noCorrectionPoint;
                 const bool stored = storeIfDifferent(moved, projected);
                 return owner->updateViewGeometry(la) || stored;
             });
}

} // namespace ui::controlPoint
