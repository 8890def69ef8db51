/*
 * Draws the active cell's frame and turns mouse gestures around it into scale and rotation calls
 * on the controller. It holds no size or angle of its own but asks the controller for them on
 * painting, hit testing and dragging. A press beyond the frame starts a rotation and a press on
 * its border a scaling; moves then feed the controller until release, cancellation or a double
 * click ends the drag. Painting also puts the corner handles back in place, so a repaint is enough
 * to follow a change in the controller.
 */
#include "decoration/MultilensQuickItem.h"

#include <QPainter>
#include <cmath>

namespace ui::filter::decoration {

namespace {
constexpr const char* kName = "MultilensQuickItem";
// Half the width of the border zone, as a share of the frame's size: a frame reaching 200 pixels
// from its centre is grabbed between 190 and 210.
constexpr double kBand = 0.05;
} // namespace

MultilensQuickItem::MultilensQuickItem(QQuickItem* parent) : CenterDecorationQuickItem(parent) {}

void MultilensQuickItem::setHandle(QQmlComponent* value)
{
    if (handleSet.setComponent(value))
        Q_EMIT handleChanged(value);
}

bool MultilensQuickItem::setImageSide(double& side, double value)
{
    if (side == value)
        return false;
    side = value;
    // The half diagonal, width and height share this signal; it carries the new value of whichever
    // one changed.
    Q_EMIT imgHalfDiagonalChanged(value);
    return true;
}

void MultilensQuickItem::setImgHalfDiagonal(double value)
{
    setImageSide(halfDiagonal, value);
}

void MultilensQuickItem::setImgWidth(double value)
{
    setImageSide(imageWidth, value);
}

void MultilensQuickItem::setImgHeight(double value)
{
    setImageSide(imageHeight, value);
}

void MultilensQuickItem::componentComplete()
{
    CenterDecorationQuickItem::componentComplete();
    if (!controller)
        return;
    const QVector<QPointF> offsets = controller->handleOffsets();
    const float rotation = controller->currentRotation().value_or(0.0f);
    handleSet.create(this, 4, [&](QQuickItem* item, int number) {
        // Four handles are requested even with no active cell. The offsets are then empty, and the
        // handles get their place later from invalidateHandlePositions.
        if (number < offsets.size())
            placeHandle(item, offsets[number], rotation);
    });
}

QPainterPath MultilensQuickItem::getRectanglePath(double f) const
{
    if (!hasController(kName))
        return {};
    const auto size = controller->relativeSize();
    const auto rotation = controller->currentRotation();
    if (!size || !rotation)
        return {};
    // f enlarges or shrinks the frame about its centre, which gives the limits of the border zone.
    // A size of 0.25 on an image 1000 wide makes hw 125 and the frame 250 wide at f = 1.
    const float r = *size * float(f);
    const float hw = r * float(imageWidth) * 0.5f;
    const float hh = r * float(imageHeight) * 0.5f;
    const QPointF m = centerPosition();
    const double x0 = m.x() - hw, y0 = m.y() - hh;
    const double w = 2.0 * std::trunc(hw), h = 2.0 * std::trunc(hh);
    QPainterPath path;
    // The corners are turned one by one about the centre, and the last line returns to the first
    // corner to close the outline. With no active cell the path is empty, which contains relies
    // on.
    path.moveTo(rotatePoint({x0, y0}, m, *rotation));
    path.lineTo(rotatePoint({x0 + w, y0}, m, *rotation));
    path.lineTo(rotatePoint({x0 + w, y0 + h}, m, *rotation));
    path.lineTo(rotatePoint({x0, y0 + h}, m, *rotation));
    path.lineTo(rotatePoint({x0, y0}, m, *rotation));
    return path;
}

bool MultilensQuickItem::isInBorderBand(QPointF point, double d) const
{
    return insideFrame(point, 1.0 + d) && !insideFrame(point, 1.0 - d);
}

bool MultilensQuickItem::contains(const QPointF& point) const
{
    // During a drag every point belongs to the item, so the gesture goes on when the pointer
    // crosses the frame's inside.
    if (dragMode != NoDrag)
        return true;
    // Without a frame there is nothing to turn: the preview keeps the pointer.
    const QPainterPath inner = getRectanglePath(1.0 - kBand);
    // The inside of the frame is left to the items below, while everything beyond it counts as
    // this item, since that is where rotation starts.
    return !inner.isEmpty() && !inner.contains(point);
}

int MultilensQuickItem::pointerAngle(QPointF point) const
{
    return int(directionFromCenter(point));
}

void MultilensQuickItem::updateCursor(QPointF point)
{
    const int sector = directionSector(point - centerPosition(), 0);
    // A running drag decides before the position does, so the cursor keeps its kind when the
    // pointer leaves the zone where the drag began.
    if (dragMode == Rotating)
        applyRotateCursor(sector);
    else if (dragMode == Scaling)
        applyCursor(resizeCursorShape(sector));
    else if (insideFrame(point, 1.0 + kBand))
        applyCursor(isInBorderBand(point, kBand) ? resizeCursorShape(sector) : Qt::ArrowCursor);
    else
        applyRotateCursor(sector);
}

void MultilensQuickItem::mousePressEvent(QMouseEvent* event)
{
    grabMouse();
    forceActiveFocus();
    event->accept();
    if (!hasController(kName))
        return;
    const auto rotation = controller->currentRotation();
    if (!rotation)
        return;
    const QPointF point = event->position();
    // Angle and rotation at the press are the fixed reference for the whole drag. Each move is
    // measured from them, so rounding doesn't add up.
    pressAngle = pointerAngle(event->position());
    pressRotation = *rotation;
    if (!insideFrame(point, 1.0 + kBand)) {
        dragMode = Rotating;
        // Writes the present rotation back, which leaves the angle as it was but brings up the
        // tooltip at once.
        controller->setRotation(pressRotation);
    } else if (isInBorderBand(point, kBand)) {
        dragMode = Scaling;
        controller->pressHandler();
    }
}

void MultilensQuickItem::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (dragMode == NoDrag || !controller)
        return;
    const QPointF point = event->position();
    if (dragMode == Rotating) {
        // Opened from the move and not from the press, so a click without movement opens no
        // gesture command.
        openGestureCommand(CommandID::SUBIMAGE_ROTATION);
        // Pressed at 350 with a rotation of 30 and moved to 10: 10 + 30 - 350 + 360 = 50, so
        // passing zero turns the frame by 20 and doesn't make it jump.
        const int turned = int(pointerAngle(event->position()) + pressRotation - pressAngle + 360.0);
        controller->setRotation(((turned % 360) + 360) % 360);
    } else {
        openGestureCommand(CommandID::SCALE_SUBIMAGE);
        const QPointF c = centerPosition();
        // Turns the pointer back by the frame's rotation, so that its distances can be compared
        // with the image's unrotated sides.
        const QPointF d = rotatePoint(point, c, 360.0f - controller->currentRotation().value_or(0.0f)) - c;
        // The larger share wins, so the edge follows the pointer on either axis. At (150, 60) from
        // the centre of a 1000 by 600 image the shares are 0.3 and 0.2, and 0.3 is used.
        controller->setScaleFromRatio(
            std::max(std::abs(2.0 * d.x() / imageWidth), std::abs(2.0 * d.y() / imageHeight)));
    }
    updateCursor(point);
    update();
}

void MultilensQuickItem::mouseReleaseEvent(QMouseEvent* event)
{
    releaseGesture(event);
    dragMode = NoDrag;
    update();
}

void MultilensQuickItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (!hasController(kName))
        return;
    if (insideFrame(event->position(), 1.0 + kBand))
        controller->resetSize();
    else
        controller->resetRotation();
    // Drops a drag that the press may have begun, so moving on with the button held doesn't undo
    // the reset.
    dragMode = NoDrag;
}

void MultilensQuickItem::gestureCancelled()
{
    // Without this, contains would go on claiming every point and later moves would still turn or
    // scale the frame.
    dragMode = NoDrag;
}

void MultilensQuickItem::hoverMoveEvent(QHoverEvent* event)
{
    // Ignored so that the hover can also reach other items; the controller's signal hands on the
    // same event. Receivers must use it during the call, as it doesn't outlive its delivery.
    event->ignore();
    if (!controller)
        return;
    const QPointF point = event->position();
    hoverMode = insideFrame(point, 1.0 + kBand) ? InsideFrame : OutsideFrame;
    updateCursor(point);
    update();
    Q_EMIT controller->repostHoverEvent(event);
}

void MultilensQuickItem::hoverLeaveEvent(QHoverEvent* event)
{
    hoverMode = NotHovering;
    update();
    event->ignore();
}

void MultilensQuickItem::placeHandle(QQuickItem* item, QPointF offset, float rotation)
{
    const QPointF c = centerPosition();
    // Half the item's size, rounded to whole pixels: a width of 15 gives 8.
    const double halfW = double(std::lround(int(item->property("width").toDouble()) / 2.0));
    const double halfH = double(std::lround(int(item->property("height").toDouble()) / 2.0));
    // The offset is subtracted, so (-a, -a) lands to the right of and below the centre. The factor
    // 0.5 turns the full relative size into the distance from the centre.
    const QPointF corner = c - QPointF(std::trunc(offset.x() * imageWidth * 0.5), std::trunc(offset.y() * imageHeight * 0.5));
    // The corner is rotated first and the half size taken off afterwards, so the item's middle
    // sits on the corner and its own rotation turns it in place.
    const QPointF at = rotatePoint(corner, c, rotation) - QPointF(halfW, halfH);
    item->setProperty("x", at.x());
    item->setProperty("y", at.y());
    item->setProperty("rotation", rotation);
    item->setProperty("handleShape", int(resizeCursorShape(directionSector(at - c, 0))));
}

void MultilensQuickItem::invalidateHandlePositions()
{
    if (!hasController(kName))
        return;
    const QVector<QPointF> offsets = controller->handleOffsets();
    const float rotation = controller->currentRotation().value_or(0.0f);
    const auto& handles = handleSet.items();
    // Bounded by both lists: without an active cell there are no offsets and the handles stay
    // where they are, and fewer handles than offsets do no harm.
    for (int i = 0; i < offsets.size() && std::size_t(i) < handles.size(); ++i)
        placeHandle(handles[std::size_t(i)], offsets[i], rotation);
}

void MultilensQuickItem::paint(QPainter* painter)
{
    if (!hasController(kName))
        return;
    painter->setPen(makeSolidPen(decorationColor, dragMode != NoDrag || hoverMode != NotHovering));
    invalidateHandlePositions();
    painter->drawPath(getRectanglePath(1.0));
}

} // namespace ui::filter::decoration
