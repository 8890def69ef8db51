/*
 * Draws the two circles and four spiral arms of the zoom-and-rotate blur and lets the pointer drag
 * either circle. contains limits the pointer to the circle lines, a press picks the circle, moves
 * pass the radius to the controller, and release or double click ends the drag. The controller
 * works in half diagonals, so pixel distances are divided by halfDiagonal on the way in and radii
 * multiplied by it on the way out. Painting also places the handle items, which keeps them in step
 * with the circles.
 */
#include "decoration/ZoomAndRotateBlurQuickItem.h"

#include <QPainter>
#include <QQmlEngine>
#include <cmath>
#include <numbers>

namespace ui::filter::decoration {

namespace {
constexpr const char* kName = "ZoomAndRotateBlurQuickItem";
}

ZoomAndRotateBlurQuickItem::ZoomAndRotateBlurQuickItem(QQuickItem* parent) : CenterDecorationQuickItem(parent) {}

void ZoomAndRotateBlurQuickItem::setHandle(QQmlComponent* value)
{
    if (handleSet.setComponent(value))
        Q_EMIT handleChanged(value);
}

void ZoomAndRotateBlurQuickItem::setController(ZoomAndRotateBlurDecorationController* value)
{
    if (setControllerValue(value))
        Q_EMIT controllerChanged();
}

void ZoomAndRotateBlurQuickItem::setHandleSize(int value)
{
    if (handleSet.setSide(value))
        Q_EMIT handleSizeChanged(value);
}

void ZoomAndRotateBlurQuickItem::setImgHalfDiagonal(double value)
{
    if (halfDiagonal == value)
        return;
    halfDiagonal = value;
    Q_EMIT imgHalfDiagonalChanged(value);
}

void ZoomAndRotateBlurQuickItem::componentComplete()
{
    // The handle items are created before the base class completes, so they already exist when its
    // completion code runs.
    handleSet.create(this, static_cast<std::size_t>(ZoomAndRotateBlurDecorationController::kHandleCount));
    CenterDecorationQuickItem::componentComplete();
}

// Angles are in degrees, counter-clockwise. Radius and angle both grow linearly from (r0, a) to
// (r1, e), and equal angles give a straight radial line.
QPainterPath ZoomAndRotateBlurQuickItem::getSpiralPath(QPointF c, double r0, double a, double r1, double e)
{
    const double delta = e - a;
    // An even number of steps, at least 2, since each curve below uses two. A turn of 90 degrees
    // gives floor(15) / 2 + 1 = 8.5, rounded to 9, so 18 steps of 5 degrees.
    const int n = 2 * static_cast<int>(std::lround(std::floor(std::abs(delta) / 6.0) / 2.0 + 1.0));
    const auto point = [&](int i) {
        // The sign is flipped because y points down in the item while the angles count
        // counter-clockwise.
        const double theta = -(a + i * delta / n) * std::numbers::pi / 180.0;
        const double radius = r0 + i * (r1 - r0) / n;
        return c + QPointF(radius * std::cos(theta), radius * std::sin(theta));
    };
    QPainterPath path(point(0));
    // The odd points are control points, so the path passes through the even ones and is only
    // drawn towards the others.
    for (int k = 0; k < n / 2; ++k)
        path.quadTo(point(2 * k + 1), point(2 * k + 2));
    return path;
}

bool ZoomAndRotateBlurQuickItem::nearCircle(QPointF point, double radius) const
{
    const float r = static_cast<float>(radius);
    return isOnEllipse(point - centerPosition(), r, r, 0.0f);
}

bool ZoomAndRotateBlurQuickItem::contains(const QPointF& point) const
{
    // During a drag the whole plane belongs to the item, so the pointer may leave the circle line.
    // Otherwise only points near a line count, and the area between the circles stays free for
    // items below.
    if (drag != Idle)
        return true;
    if (!controller || halfDiagonal <= 0)
        return false;
    return nearCircle(point, controller->getProtectCenterRadius() * halfDiagonal) ||
           nearCircle(point, controller->getZoomRadius() * halfDiagonal);
}

void ZoomAndRotateBlurQuickItem::invalidateHandlePositions()
{
    if (!hasController(kName))
        return;
    const QPointF c = centerPosition();
    // x and y are an item's upper-left corner, so half a side is subtracted to centre it on the
    // handle position. The half is rounded to whole pixels, 7.5 becoming 8.
    const int half = static_cast<int>(std::lround(handleSet.side() * 0.5));
    for (std::size_t i = 0; i < handleSet.items().size(); ++i) {
        const QPointF p = controller->getHandlePosition(static_cast<int>(i));
        handleSet.items()[i]->setProperty("x", p.x() * halfDiagonal + c.x() - half);
        handleSet.items()[i]->setProperty("y", p.y() * halfDiagonal + c.y() - half);
    }
}

void ZoomAndRotateBlurQuickItem::paint(QPainter* painter)
{
    if (!hasController(kName))
        return;
    // The dragged circle stays highlighted even when the pointer is nearer to the other one.
    const int highlighted = drag != Idle ? drag : hover;
    invalidateHandlePositions();
    const QPointF c = centerPosition();
    const double inner = controller->getProtectCenterRadius() * halfDiagonal;
    const double outer = controller->getZoomRadius() * halfDiagonal;
    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    painter->setBrush(Qt::NoBrush);
    painter->setPen(makeSolidPen(decorationColor, highlighted == InnerCircle));
    painter->drawEllipse(c, inner, inner);
    painter->setPen(makeSolidPen(decorationColor, highlighted == OuterCircle));
    painter->drawEllipse(c, outer, outer);
    // One arm is computed, from handle 0's unturned angle on the inner circle to its turned angle
    // on the outer one. As the base angles lie 90 degrees apart, the quarter turns below make the
    // other arms end at the other handles.
    const QPainterPath arm =
        getSpiralPath(c, inner, controller->getHandleAngleOffset(0), outer, controller->getHandleAngle(0));
    painter->setPen(makeSolidPen(decorationColor, false));
    for (int quarter = 0; quarter < 4; ++quarter) {
        painter->save();
        // The two translations make the turn go round c instead of the item's origin; save and
        // restore keep the turns from adding up.
        painter->translate(c);
        painter->rotate(90.0 * quarter);
        painter->translate(-c);
        painter->drawPath(arm);
        painter->restore();
    }
}

void ZoomAndRotateBlurQuickItem::updateCursor(QPointF point)
{
    if (!controller)
        return;
    applyCursor(resizeCursorShape(directionSector(point - centerPosition(), 0)));
    // Anything not near the inner circle counts as the outer one, which fits hovering because
    // contains admits only points near a circle. Where both are near, the inner one wins, as in
    // mousePressEvent.
    const int hovered = nearCircle(point, controller->getProtectCenterRadius() * halfDiagonal) ? InnerCircle
                                                                                                : OuterCircle;
    if (hovered != hover) {
        hover = hovered;
        update();
    }
}

void ZoomAndRotateBlurQuickItem::hoverMoveEvent(QHoverEvent* event)
{
    updateCursor(event->position());
}

void ZoomAndRotateBlurQuickItem::hoverLeaveEvent(QHoverEvent*)
{
    hover = Idle;
    // While dragging the resize cursor is kept although the pointer has left.
    if (drag == Idle)
        applyCursor(Qt::ArrowCursor);
    update();
}

void ZoomAndRotateBlurQuickItem::mousePressEvent(QMouseEvent* event)
{
    grabMouse();
    forceActiveFocus();
    event->accept();
    // The press is already grabbed and accepted here, but no drag starts; this also keeps a zero
    // halfDiagonal out of the division in mouseMoveEvent.
    if (!controller || halfDiagonal <= 0)
        return;
    const QPointF point = event->position();
    if (nearCircle(point, controller->getProtectCenterRadius() * halfDiagonal)) {
        drag = InnerCircle;
        // Only remembered here; the history command is opened by the first move, so the press
        // itself opens none.
        commandId = CommandID::PROTECT_CENTER;
        controller->showProtectCenterTooltip();
    } else if (nearCircle(point, controller->getZoomRadius() * halfDiagonal)) {
        drag = OuterCircle;
        commandId = CommandID::ZOOM_STRENGTH;
        controller->showZoomStrengthTooltip();
    }
}

void ZoomAndRotateBlurQuickItem::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (drag == Idle || !controller)
        return;
    openGestureCommand(commandId);
    // Only the distance counts, not the direction: 150 pixels from the centre at a half diagonal
    // of 500 give 0.3, which sets the protect slider to about 27.8.
    const double r = distance(event->position(), centerPosition()) / halfDiagonal;
    const bool changed = drag == InnerCircle ? controller->setProtectCenterRadius(r) : controller->setZoomRadius(r);
    if (changed)
        update();
    updateCursor(event->position());
}

void ZoomAndRotateBlurQuickItem::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before the base class finishes the gesture, so the item is idle by then.
    drag = Idle;
    hover = Idle;
    releaseGesture(event);
}

void ZoomAndRotateBlurQuickItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (!hasController(kName))
        return;
    // A double click follows a press, and that press has set drag to the circle under the pointer.
    // The command is opened before the reset changes the value.
    if (drag == InnerCircle) {
        openGestureCommand(CommandID::RESET_PROTECT_CENTER);
        controller->resetProtectCenter();
    } else if (drag == OuterCircle) {
        openGestureCommand(CommandID::RESET_ZOOM_STRENGTH);
        controller->resetZoomStrength();
    } else {
        qWarning() << "Incorrect drag element";
    }
    // Ends the drag at once, so a move before the button is released cannot overwrite the value
    // just reset.
    drag = Idle;
}

} // namespace ui::filter::decoration
