/*
 * Draws a tilted band as a dashed axis with two pairs of parallel lines, and lets the pointer turn
 * the axis or move either pair. bandLine supplies the geometry for both painting and hit tests, so
 * what is drawn and what can be grabbed stay in step. A press chooses dragElement and notes a
 * command, moves open that command and pass the change to the controller, and release or
 * cancellation clears the choice. Radii are in units of halfDiagonal, measured from the centre.
 */
#include "decoration/BokehTiltQuickItem.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace ui::filter::decoration {

namespace {
constexpr const char* kName = "BokehTiltQuickItem";
} // namespace

BokehTiltQuickItem::BokehTiltQuickItem(QQuickItem* parent) : CenterDecorationQuickItem(parent) {}

void BokehTiltQuickItem::setImgHalfDiagonal(double value)
{
    if (halfDiagonal == value)
        return;
    halfDiagonal = value;
    Q_EMIT imgHalfDiagonalChanged(value);
}

QLineF BokehTiltQuickItem::bandLine(double offset) const
{
    // Builds a horizontal line at the given offset from the centre, then turns it about the
    // centre. For a 200 by 100 item with half diagonal 100, reach is 2 * 223.6 = 447.2, long
    // enough to cross the item at any angle. The controller is used unchecked, so callers must
    // test it first.
    const QPointF c = centerPosition();
    const double reach = 2.0 * std::max(2.0 * halfDiagonal, std::hypot(width(), height()));
    const float rho = controller->rotation();
    return {rotatePoint({-reach, c.y() + offset}, c, rho), rotatePoint({reach, c.y() + offset}, c, rho)};
}

bool BokehTiltQuickItem::onAxis(QPointF point) const
{
    if (!hasController(kName))
        return false;
    const QLineF axis = bandLine(0);
    return isPointOnAxis(point, axis.p1(), axis.p2());
}

bool BokehTiltQuickItem::onLines(QPointF point, LineType line) const
{
    if (!hasController(kName))
        return false;
    const double e = controller->radius(line) * halfDiagonal;
    const QLineF first = bandLine(-e);
    const QLineF second = bandLine(e);
    return isPointOnAxis(point, first.p1(), first.p2()) || isPointOnAxis(point, second.p1(), second.p2());
}

bool BokehTiltQuickItem::contains(const QPointF& point) const
{
    // During a drag every point counts as inside, so the pointer may leave the lines and the
    // photograph.
    if (dragElement != NoElement)
        return true;
    // Drawn on the photograph only, the lines take presses there only.
    if (!hasController(kName) || !imageRect().contains(point))
        return false;
    return onAxis(point) || onLines(point, LineType::InnerLine) || onLines(point, LineType::OuterLine);
}

void BokehTiltQuickItem::paint(QPainter* painter)
{
    if (!hasController(kName))
        return;
    // The dragged element outranks the hovered one, so the highlight stays put when the pointer
    // crosses another line.
    const DragElementType highlighted = dragElement != NoElement ? dragElement : hoverElement;
    const auto band = [this](float e) {
        const QLineF first = bandLine(-e);
        const QLineF second = bandLine(e);
        QPainterPath path(first.p1());
        path.lineTo(first.p2());
        // Starts a second subpath, so the two lines aren't joined by a stroke.
        path.moveTo(second.p1());
        path.lineTo(second.p2());
        return path;
    };
    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    // The lines reach beyond any view: they end at the photograph's edges.
    painter->setClipRect(imageRect());
    painter->strokePath(band(static_cast<float>(controller->lowerRadius() * halfDiagonal)),
                        makeSolidPen(decorationColor, highlighted == ProtectLines));
    painter->strokePath(band(static_cast<float>(controller->upperRadius() * halfDiagonal)),
                        makeSolidPen(decorationColor, highlighted == TransitionLines));
    const QLineF axis = bandLine(0);
    QPainterPath axisPath(axis.p1());
    axisPath.lineTo(axis.p2());
    painter->strokePath(axisPath, makeDashedPen(decorationColor, highlighted == TiltAxis));
}

void BokehTiltQuickItem::updateHover(QPointF point)
{
    if (!controller)
        return;
    DragElementType hovered;
    // The axis is tested only while nothing is dragged: a line dragged across it keeps the resize
    // cursor.
    if ((dragElement == NoElement && onAxis(point)) || dragElement == TiltAxis) {
        applyRotateCursor(directionSector(point - centerPosition(), 0));
        hovered = TiltAxis;
    } else {
        // The arrow crosses the lines: the resize cursor of the band's
        // normal, two sectors on from its angle's.
        applyCursor(resizeCursorShape(directionSectorFromAngle(controller->rotation()) + 2));
        // Whatever isn't the inner pair is taken as the outer one. When nothing is dragged this
        // relies on contains having admitted only points on a line.
        hovered = onLines(point, LineType::InnerLine) ? ProtectLines : TransitionLines;
    }
    if (hovered != hoverElement) {
        hoverElement = hovered;
        update();
    }
}

void BokehTiltQuickItem::hoverMoveEvent(QHoverEvent* event)
{
    updateHover(event->position());
}

void BokehTiltQuickItem::hoverLeaveEvent(QHoverEvent*)
{
    hoverElement = NoElement;
    // A drag keeps its cursor even if the hover ends.
    if (dragElement == NoElement)
        applyCursor(Qt::ArrowCursor);
    update();
}

void BokehTiltQuickItem::mousePressEvent(QMouseEvent* event)
{
    grabMouse();
    forceActiveFocus();
    event->accept();
    if (!controller)
        return;
    const QPointF point = event->position();
    // The axis is tested first, then the inner lines, so where their grab areas overlap the axis
    // wins.
    if (onAxis(point)) {
        dragElement = TiltAxis;
        pressAngle = std::trunc(directionFromCenter(point));
        pressRotation = controller->rotation();
        // Only noted here; mouseMoveEvent opens it, so a plain click doesn't open this command.
        pendingCommand = CommandID::ROTATION;
    } else if (onLines(point, LineType::InnerLine)) {
        dragElement = ProtectLines;
        controller->showProtectLineTooltip();
        pendingCommand = CommandID::PROTECT_CENTER;
    } else if (onLines(point, LineType::OuterLine)) {
        dragElement = TransitionLines;
        controller->showTransitionLineTooltip();
        pendingCommand = CommandID::TRANSITION;
    }
}

void BokehTiltQuickItem::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (dragElement == NoElement || !controller)
        return;
    openGestureCommand(pendingCommand);
    if (dragElement == TiltAxis) {
        const double angle = directionFromCenter(event->position());
        // Adds the angle turned since the press to the rotation at the press, in whole degrees.
        // Pressing at 350 with rotation 10 and moving to 5 gives 5 + 10 + 720 - 350 = 385, so 25.
        // Without the 720 the sum would be -335, and % would keep it negative.
        const int turned = static_cast<int>(angle + pressRotation + 720.0 - pressAngle) % 360;
        controller->setRotation(static_cast<float>(turned));
        return;
    }
    // Guards the division below, which brings the pointer's offset into radius units: 100 pixels
    // at half diagonal 500 become 0.2.
    if (halfDiagonal > 0) {
        const QPointF r = (event->position() - centerPosition()) * (1.0 / halfDiagonal);
        if (controller->moveLine(r, dragElement == ProtectLines ? LineType::InnerLine : LineType::OuterLine))
            update();
    }
    updateHover(event->position());
}

void BokehTiltQuickItem::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before releaseGesture, so contains is back to testing the lines by the time that
    // runs.
    dragElement = NoElement;
    hoverElement = NoElement;
    releaseGesture(event);
}

void BokehTiltQuickItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (!hasController(kName))
        return;
    // Acts on the element chosen by the latest press, since a release clears dragElement.
    switch (dragElement) {
    case TiltAxis:
        openGestureCommand(CommandID::RESET_ROTATION);
        controller->resetRotation();
        break;
    case ProtectLines:
        openGestureCommand(CommandID::RESET_PROTECT_CENTER);
        controller->resetProtectLines();
        break;
    case TransitionLines:
        openGestureCommand(CommandID::RESET_TRANSITION);
        controller->resetTransitionLines();
        break;
    default:
        qWarning() << "Incorrect drag element";
    }
    // Ends the drag, so further moves before the next press don't change the value just reset.
    dragElement = NoElement;
}

void BokehTiltQuickItem::gestureCancelled()
{
    // Clears the same state as a release; a leftover dragElement would make contains claim every
    // point.
    dragElement = NoElement;
    hoverElement = NoElement;
}

} // namespace ui::filter::decoration
