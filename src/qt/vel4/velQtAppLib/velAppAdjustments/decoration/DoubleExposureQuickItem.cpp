/*
 * Draws the turned frame, places its corner handles and converts pointer drags into rotations.
 * Geometry is not cached: each paint and each hit test asks the controller for the scale and
 * rotation and builds the path anew. One path builder, given different factors, serves drawing,
 * hit testing and the cursor, so these stay in line. A press stores the starting angles, moves
 * compute the rotation from them, and release, cancel or double click ends the drag.
 */
#include "decoration/DoubleExposureQuickItem.h"

#include <QPainter>
#include <cmath>

namespace ui::filter::decoration {

namespace {
constexpr const char* kName = "DoubleExposureQuickItem";
// Inside this share of the frame a press is not the item's; beyond this
// one the pointer turns the frame.
constexpr float kInnerFactor = 0.98f;
constexpr float kOuterFactor = 1.05f;
} // namespace

DoubleExposureQuickItem::DoubleExposureQuickItem(QQuickItem* parent) : CenterDecorationQuickItem(parent) {}

void DoubleExposureQuickItem::setHandle(QQmlComponent* value)
{
    if (handleSet.setComponent(value))
        Q_EMIT handleChanged(value);
}

// The three size properties share one notify signal, so a change of width or height also emits
// imgHalfDiagonalChanged, carrying the value of the field that changed.
void DoubleExposureQuickItem::setSize(double& field, double value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT imgHalfDiagonalChanged(value);
}

void DoubleExposureQuickItem::setImgHalfDiagonal(double value)
{
    setSize(halfDiagonal, value);
}

void DoubleExposureQuickItem::setImgWidth(double value)
{
    setSize(width_, value);
}

void DoubleExposureQuickItem::setImgHeight(double value)
{
    setSize(height_, value);
}

void DoubleExposureQuickItem::componentComplete()
{
    // Four handles, one for each offset from getHandleOffsets().
    handleSet.create(this, 4);
    CenterDecorationQuickItem::componentComplete();
}

QPainterPath DoubleExposureQuickItem::getRectanglePath(float factor) const
{
    if (!hasController(kName))
        return {};
    const float k = controller->getScale() * factor;
    // The corner uses the exact half sizes, the sides twice the truncated ones. With scale 0.5 and
    // width 405, hw is 101.25 and w is 101: the frame starts 101.25 left of the centre and is 202
    // wide.
    const float hw = static_cast<float>(k * width_ * 0.5);
    const float hh = static_cast<float>(k * height_ * 0.5);
    const int w = static_cast<int>(hw);
    const int h = static_cast<int>(hh);
    const QPointF c = centerPosition();
    const float r = controller->getRotation();
    const QPointF topLeft(c.x() - hw, c.y() - hh);
    const auto turned = [&](QPointF p) { return rotatePoint(p, c, r); };
    QPainterPath path(turned(topLeft));
    path.lineTo(turned({topLeft.x() + 2 * w, topLeft.y()}));
    path.lineTo(turned({topLeft.x() + 2 * w, topLeft.y() + 2 * h}));
    path.lineTo(turned({topLeft.x(), topLeft.y() + 2 * h}));
    path.lineTo(turned(topLeft));
    return path;
}

// Runs from paint(), so the handles move when the item is repainted. The index stays within both
// the handles and the offsets.
void DoubleExposureQuickItem::invalidateHandlePositions()
{
    if (!hasController(kName))
        return;
    const QPointF c = centerPosition();
    const float r = controller->getRotation();
    const QVector<QPointF> offsets = controller->getHandleOffsets();
    for (std::size_t i = 0; i < handleSet.items().size() && i < std::size_t(offsets.size()); ++i) {
        QQuickItem* item = handleSet.items()[i];
        const QPointF o = offsets[qsizetype(i)];
        // Half the handle's size in whole pixels, halves rounded up: a side of 15 gives 8.
        const long halfHeight = std::lround(static_cast<int>(item->height()) * 0.5);
        const long halfWidth = std::lround(static_cast<int>(item->width()) * 0.5);
        const double fx = std::trunc(o.x() * width_ * 0.5);
        const double fy = std::trunc(height_ * o.y() * 0.5);
        // The offset is subtracted, so its sign is mirrored: {-s, -s} lands right of and below the
        // centre before the turn. With s 0.5 and width 400, fx is -100 and the handle sits at
        // c.x() + 100.
        const QPointF p = rotatePoint({c.x() - fx, c.y() - fy}, c, r);
        const QPointF corner(p.x() - halfWidth, p.y() - halfHeight);
        item->setProperty("x", corner.x());
        item->setProperty("y", corner.y());
        item->setProperty("rotation", r);
        item->setProperty("handleShape", int(resizeCursorShape(directionSector(corner - c, 0))));
    }
}

bool DoubleExposureQuickItem::contains(const QPointF& point) const
{
    // While a drag runs the item claims every point, so the pointer may cross the frame's inside
    // without losing it.
    if (drag != Idle)
        return true;
    if (!hasController(kName))
        return false;
    // The inside is left out of the item's shape, so presses there go to what lies below.
    return !getRectanglePath(kInnerFactor).contains(point);
}

void DoubleExposureQuickItem::paint(QPainter* painter)
{
    if (!hasController(kName))
        return;
    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    painter->setBrush(Qt::NoBrush);
    painter->setPen(makeSolidPen(decorationColor, drag != Idle || hover != NotHovered));
    invalidateHandlePositions();
    painter->drawPath(getRectanglePath(1.0f));
}

void DoubleExposureQuickItem::updateCursor(QPointF point)
{
    if (!controller)
        return;
    // During a drag the turning cursor stays, even over the frame. At rest it shows only beyond
    // the outer factor, although a press from the inner factor outwards already starts a turn.
    const bool turning = drag == Rotating || (drag == Idle && !getRectanglePath(kOuterFactor).contains(point));
    if (turning)
        applyRotateCursor(directionSector(point - centerPosition(), 0));
    else
        applyCursor(Qt::ArrowCursor);
}

void DoubleExposureQuickItem::hoverMoveEvent(QHoverEvent* event)
{
    // Ignored so that other items can also get the hover.
    event->ignore();
    if (!controller)
        return;
    hover = getRectanglePath(kOuterFactor).contains(event->position()) ? NearFrame : OutsideFrame;
    updateCursor(event->position());
    update();
}

void DoubleExposureQuickItem::hoverLeaveEvent(QHoverEvent* event)
{
    event->ignore();
    hover = NotHovered;
    update();
}

void DoubleExposureQuickItem::mousePressEvent(QMouseEvent* event)
{
    grabMouse();
    forceActiveFocus();
    event->accept();
    if (!controller)
        return;
    const QPointF point = event->position();
    // Both values stay fixed for the whole drag; each move is computed from them, so rounding to
    // whole degrees does not add up.
    pressAngle = static_cast<int>(directionFromCenter(point));
    pressRotation = controller->getRotation();
    if (!getRectanglePath(kInnerFactor).contains(point)) {
        drag = Rotating;
        // Sets the rotation it already has, which brings up the tooltip before the pointer moves.
        controller->setRotation(static_cast<float>(pressRotation));
    }
}

void DoubleExposureQuickItem::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (drag == Idle || !controller)
        return;
    // Opened on movement rather than on the press, so a plain click does not open a rotation
    // command.
    openGestureCommand(CommandID::EXPOSURE_ROTATION);
    const int a = static_cast<int>(directionFromCenter(event->position()));
    // Adding 360 keeps the sum from going negative when the direction passes zero. Pressed at 350
    // with rotation 30 and now at 10: 10 + 30 - 350 + 360 = 50, a turn of 20 degrees.
    const int turned = static_cast<int>(a + pressRotation - pressAngle + 360.0) % 360;
    controller->setRotation(static_cast<float>(turned));
    updateCursor(event->position());
}

void DoubleExposureQuickItem::mouseReleaseEvent(QMouseEvent* event)
{
    drag = Idle;
    releaseGesture(event);
}

void DoubleExposureQuickItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (!hasController(kName))
        return;
    if (!getRectanglePath(kOuterFactor).contains(event->position())) {
        // Opened first because resetRotation() creates no history command itself.
        openGestureCommand(CommandID::RESET_EXPOSURE_ROTATION);
        controller->resetRotation();
    }
    drag = Idle;
}

} // namespace ui::filter::decoration
