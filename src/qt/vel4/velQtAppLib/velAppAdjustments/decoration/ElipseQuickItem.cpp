/*
 * Draws two ellipses and their turning axes over the photograph and converts drags on them into
 * controller calls. A press picks the element under the pointer and notes the matching history
 * command; the first move opens it, and moves then send either a rotation or a pointer position
 * relative to the centre. Radii and handle offsets are fractions of the half diagonal, so that
 * size has to be set before anything can be hit or resized. Axes are tested before outlines
 * throughout, which decides who wins where they cross.
 */
#include "decoration/ElipseQuickItem.h"

#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <cmath>
#include <numbers>

namespace ui::filter::decoration {

namespace {
constexpr const char* kName = "ElipseQuickItem";

double degreesOf(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}
} // namespace

ElipseQuickItem::ElipseQuickItem(QQuickItem* parent) : CenterDecorationQuickItem(parent) {}

void ElipseQuickItem::setHandle(QQmlComponent* value)
{
    if (handleSet.setComponent(value))
        Q_EMIT handleChanged(value);
}

void ElipseQuickItem::setController(EllipseDecorationController* value)
{
    if (setControllerValue(value))
        Q_EMIT controllerChanged();
}

void ElipseQuickItem::setHandleSize(int value)
{
    if (handleSet.setSide(value))
        Q_EMIT handleSizeChanged(value);
}

void ElipseQuickItem::setImgHalfDiagonal(double value)
{
    if (halfDiagonal == value)
        return;
    halfDiagonal = value;
    Q_EMIT imgHalfDiagonalChanged(value);
}

// The even and odd split agrees with the controller's moveHandler(), where handles 0 and 2 set the
// horizontal radius and 1 and 3 the vertical one.
void ElipseQuickItem::componentComplete()
{
    // Even handles drag along the horizontal axis, odd ones along the vertical.
    handleSet.create(this, 4, [](QQuickItem* item, int number) { item->setProperty("dragAxis", number % 2 == 0 ? 1 : 2); });
    CenterDecorationQuickItem::componentComplete();
}

// The ends are item coordinates turned about the centre, far enough out to pass the view's edges
// at any angle. With a half diagonal of 250 and a 400 x 300 item, reach is 2 * 500 = 1000. The
// controller is used unchecked: axisAt() and paint() test for it first.
ElipseQuickItem::Axis ElipseQuickItem::horizontalAxis() const
{
    const QPointF c = centerPosition();
    const double reach = 2.0 * std::max(2.0 * halfDiagonal, std::hypot(width(), height()));
    const float rho = controller->rotation();
    return {rotatePoint({-reach, c.y()}, c, rho), rotatePoint({reach, c.y()}, c, rho)};
}

ElipseQuickItem::Axis ElipseQuickItem::verticalAxis() const
{
    const QPointF c = centerPosition();
    const double reach = 2.0 * std::max(2.0 * halfDiagonal, std::hypot(width(), height()));
    const float rho = controller->rotation();
    return {rotatePoint({c.x(), -reach}, c, rho), rotatePoint({c.x(), reach}, c, rho)};
}

// Near the centre, where both axes are close, the horizontal one is found first and wins.
ElipseQuickItem::DragElementType ElipseQuickItem::axisAt(QPointF point) const
{
    if (!hasController(kName))
        return NoElement;
    const Axis horizontal = horizontalAxis();
    if (isPointOnAxis(point, horizontal.start, horizontal.end))
        return HorizontalAxis;
    const Axis vertical = verticalAxis();
    if (isPointOnAxis(point, vertical.start, vertical.end))
        return VerticalAxis;
    return NoElement;
}

// The pointer is taken relative to the centre and the radii are converted to pixels, so both sides
// of the test share one unit.
bool ElipseQuickItem::onOutline(QPointF point, LineType line) const
{
    if (!hasController(kName))
        return false;
    const QPointF q = point - centerPosition();
    return isOnEllipse(q, static_cast<float>(controller->radiusX(line) * halfDiagonal),
                       static_cast<float>(controller->radiusY(line) * halfDiagonal), controller->rotation());
}

bool ElipseQuickItem::contains(const QPointF& point) const
{
    // A running drag keeps the item hit even when the pointer leaves the line or the photograph.
    if (dragElement != NoElement)
        return true;
    // Drawn on the photograph only, the lines take presses there only.
    if (!controller || halfDiagonal <= 0 || !imageRect().contains(point))
        return false;
    return axisAt(point) != NoElement || onOutline(point, LineType::InnerLine) ||
           onOutline(point, LineType::OuterLine);
}

void ElipseQuickItem::updateHover(QPointF point)
{
    if (!controller)
        return;
    const int sector = directionSector(point - centerPosition(), 0);
    const DragElementType axis = axisAt(point);
    const bool axisDragged = dragElement == HorizontalAxis || dragElement == VerticalAxis;
    DragElementType hovered;
    // A dragged axis keeps the turning cursor wherever the pointer goes. A dragged ellipse keeps
    // the resize cursor, even when the pointer crosses an axis.
    if ((axis != NoElement && dragElement == NoElement) || axisDragged) {
        applyRotateCursor(sector);
        hovered = axis;
    } else {
        applyCursor(resizeCursorShape(sector));
        // The outer ellipse is the fallback without a test of its own: with no drag running,
        // contains() lets only points on a line through. During a drag the result does not matter
        // for drawing, as paint() prefers dragElement.
        hovered = onOutline(point, LineType::InnerLine) ? InnerEllipse : OuterEllipse;
    }
    if (hovered != hoverElement) {
        hoverElement = hovered;
        update();
    }
}

void ElipseQuickItem::hoverMoveEvent(QHoverEvent* event)
{
    updateHover(event->position());
}

void ElipseQuickItem::hoverLeaveEvent(QHoverEvent*)
{
    hoverElement = NoElement;
    // Leaving the item in the middle of a drag must not take the drag's cursor away.
    if (dragElement == NoElement)
        applyCursor(Qt::ArrowCursor);
    update();
}

void ElipseQuickItem::mousePressEvent(QMouseEvent* event)
{
    grabMouse();
    forceActiveFocus();
    event->accept();
    if (!controller)
        return;
    const QPointF point = event->position();
    const QPointF q = point - centerPosition();
    // Same order as in the hover code, so the element that was highlighted is the one that gets
    // dragged.
    if (const DragElementType axis = axisAt(point); axis != NoElement) {
        pressAngle = std::trunc(degreesOf(std::atan2(q.y(), q.x())));
        pressRotation = controller->rotation();
        dragElement = axis;
        // Only noted here; mouseMoveEvent() opens it, so a click without movement leaves no
        // command from this item.
        pendingCommand = CommandID::ROTATION;
    } else if (onOutline(point, LineType::InnerLine)) {
        dragElement = InnerEllipse;
        controller->showProtectCenterTooltip();
        pendingCommand = CommandID::PROTECT_CENTER;
    } else if (onOutline(point, LineType::OuterLine)) {
        dragElement = OuterEllipse;
        controller->showTransitionTooltip();
        pendingCommand = CommandID::TRANSITION;
    }
}

void ElipseQuickItem::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (dragElement == NoElement || !controller)
        return;
    openGestureCommand(pendingCommand);
    const QPointF c = centerPosition();
    if (dragElement == HorizontalAxis || dragElement == VerticalAxis) {
        const QPointF g = event->globalPosition();
        const QPointF k = mapToGlobal(c);
        const double angle = degreesOf(std::atan2(g.y() - k.y(), g.x() - k.x()));
        // atan2 gives -180 to 180, so with a rotation of 0 or more the sum is at least -180 + 720
        // - 180 = 360 and the remainder never negative. Pressed at 170 with rotation 30 and now at
        // -170: -170 + 30 + 720 - 170 = 410, which gives 50.
        const int turned = static_cast<int>(angle + pressRotation + 720.0 - pressAngle) % 360;
        // The guard also protects the division by the half diagonal below.
        controller->setRotation(static_cast<float>(turned));
    } else if (halfDiagonal > 0) {
        // Position in half diagonals, the unit of the controller's radii.
        const QPointF r = (event->position() - c) * (1.0 / halfDiagonal);
        // False means that the pointer is still on the line and nothing was changed, so no repaint
        // is needed.
        if (controller->moveEllipse(r, dragElement == InnerEllipse ? LineType::InnerLine : LineType::OuterLine))
            update();
    }
    updateHover(event->position());
}

void ElipseQuickItem::mouseReleaseEvent(QMouseEvent* event)
{
    dragElement = NoElement;
    hoverElement = NoElement;
    releaseGesture(event);
}

// Resets the element that the preceding press stored in dragElement; the position is not tested
// again. Each command is opened before its reset, because resetInnerRadii() and resetTransition()
// also set the history command's value.
void ElipseQuickItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (!hasController(kName))
        return;
    switch (dragElement) {
    case HorizontalAxis:
    case VerticalAxis:
        openGestureCommand(CommandID::RESET_ROTATION);
        controller->resetRotation();
        break;
    case InnerEllipse:
        openGestureCommand(CommandID::RESET_PROTECT_CENTER);
        controller->resetInnerRadii();
        break;
    case OuterEllipse:
        openGestureCommand(CommandID::RESET_TRANSITION);
        controller->resetTransition();
        break;
    default:
        qWarning() << "Incorrect drag element";
    }
    dragElement = NoElement;
}

void ElipseQuickItem::gestureCancelled()
{
    dragElement = NoElement;
    hoverElement = NoElement;
}

// Offsets are scaled to pixels first and then turned about the centre with the ellipse. Half the
// handle's side is subtracted to centre it on the point; a side of 15 gives 8.
void ElipseQuickItem::placeHandles()
{
    if (!hasController(kName))
        return;
    const QPointF c = centerPosition();
    const float rho = controller->rotation();
    const int half = static_cast<int>(std::lround(handleSet.side() * 0.5));
    const QVector<QPointF> offsets = controller->handleOffsets();
    for (std::size_t i = 0; i < handleSet.items().size() && i < std::size_t(offsets.size()); ++i) {
        const QPointF p = rotatePoint(c + halfDiagonal * offsets[qsizetype(i)], c, rho);
        handleSet.items()[i]->setProperty("x", p.x() - half);
        handleSet.items()[i]->setProperty("y", p.y() - half);
        handleSet.items()[i]->setProperty("rotation", rho);
    }
}

void ElipseQuickItem::paint(QPainter* painter)
{
    if (!hasController(kName))
        return;
    // Truncates to whole pixels: 0.51 of a half diagonal of 250 is 127.5 and becomes 127.
    const auto whole = [this](float radius) { return static_cast<int>(static_cast<float>(radius * halfDiagonal)); };
    const int a0 = whole(controller->radiusX(LineType::InnerLine));
    const int b0 = whole(controller->radiusY(LineType::InnerLine));
    const int a1 = whole(controller->radiusX(LineType::OuterLine));
    const int b1 = whole(controller->radiusY(LineType::OuterLine));
    // A drag outranks the hover, so the dragged element stays highlighted while the pointer passes
    // over others.
    const DragElementType highlighted = dragElement != NoElement ? dragElement : hoverElement;
    placeHandles();

    const QPointF c = centerPosition();
    const float rho = controller->rotation();
    const auto turned = [&](QPointF p) { return rotatePoint(p, c, rho); };
    // Two cubic curves, from the top down the right side and back up the left; w and h are full
    // sizes. Control points lie 2w/3 out because a cubic reaches three quarters of that midway:
    // for w = 200 that is 133.3 * 0.75 = 100, exactly half the width. Each point is turned
    // separately, so the painter itself needs no transform.
    const auto ellipse = [&](double w, double h) {
        QPainterPath path;
        const QPointF start = turned({c.x(), c.y() - h / 2});
        path.moveTo(start);
        path.cubicTo(turned({c.x() + 2 * w / 3, c.y() - h / 2}), turned({c.x() + 2 * w / 3, c.y() + h / 2}),
                     turned({c.x(), c.y() + h / 2}));
        path.cubicTo(turned({c.x() - 2 * w / 3, c.y() + h / 2}), turned({c.x() - 2 * w / 3, c.y() - h / 2}), start);
        return path;
    };
    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    // The axes reach beyond any view: they, and the ellipses, end at the photograph's edges.
    painter->setClipRect(imageRect());
    painter->strokePath(ellipse(2.0 * a0, 2.0 * b0), makeSolidPen(decorationColor, highlighted == InnerEllipse));
    painter->strokePath(ellipse(2.0 * a1, 2.0 * b1), makeSolidPen(decorationColor, highlighted == OuterEllipse));
    const auto line = [](const Axis& axis) {
        QPainterPath path(axis.start);
        path.lineTo(axis.end);
        return path;
    };
    painter->strokePath(line(horizontalAxis()), makeDashedPen(decorationColor, highlighted == HorizontalAxis));
    painter->strokePath(line(verticalAxis()), makeDashedPen(decorationColor, highlighted == VerticalAxis));
}

} // namespace ui::filter::decoration
