/*
 * Draws a rounded outline whose size and shape come from the controller, and lets the user drag
 * that outline. Hit testing, hovering, pressing and dragging all measure the pointer against the
 * same path, built at slightly different factors. A press on the band starts a drag; each move
 * then searches for the factor whose outline meets the pointer and hands it to the controller, and
 * release or a double click ends the drag. The size itself lives in the controller, so the path is
 * rebuilt from it each time.
 */
#include "decoration/LensVignetteQuickItem.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ui::filter::decoration {

namespace {
constexpr const char* kName = "LensVignetteQuickItem";
// A fraction of the outline's size, not pixels: with a half extent of 500 the band runs from 490
// to 510.
constexpr float kBand = 0.02f;
// Moves this close to the outline change nothing.
constexpr float kFineBand = 0.005f;
} // namespace

LensVignetteQuickItem::LensVignetteQuickItem(QQuickItem* parent) : CenterDecorationQuickItem(parent) {}

void LensVignetteQuickItem::setController(LensVignetteController* value)
{
    if (setControllerValue(value))
        Q_EMIT controllerChanged();
}

void LensVignetteQuickItem::setImgHalfDiagonal(double value)
{
    if (halfDiagonal == value)
        return;
    halfDiagonal = value;
    Q_EMIT imgHalfDiagonalChanged(value);
}

void LensVignetteQuickItem::setImgWidth(double value)
{
    if (width_ == value)
        return;
    width_ = value;
    Q_EMIT imgWidthChanged();
}

void LensVignetteQuickItem::setImgHeight(double value)
{
    if (height_ == value)
        return;
    height_ = value;
    Q_EMIT imgHeightChanged();
}

QPainterPath LensVignetteQuickItem::getRoundedPath(float factor) const
{
    if (!hasController(kName))
        return {};
    const float k = controller->getVignetteScale() * factor;
    const double shape = controller->getVignetteShape();
    // The shape draws in the half extent along the image's shorter side. For 800 by 600 with half
    // diagonal 500 and scale 1, shape 0 gives 500 by 500 with radius 500, a circle. Shape 100
    // gives 500 by 400 with radius 200, so the half extents then differ by 100, as the image's own
    // do.
    const float hx = static_cast<float>((halfDiagonal - shape * std::max(height_ - width_, 0.0) * 0.005) * k);
    const float hy = static_cast<float>((halfDiagonal - shape * std::max(width_ - height_, 0.0) * 0.005) * k);
    const int a = static_cast<int>(hx);
    const int b = static_cast<int>(hy);
    const QPointF c = centerPosition();
    const float radius = static_cast<float>((200.0 - shape) * std::min(hx, hy) * 0.005);
    QPainterPath path;
    path.addRoundedRect(QRectF(c.x() - a, c.y() - b, 2.0 * a, 2.0 * b), radius, radius, Qt::AbsoluteSize);
    return path;
}

bool LensVignetteQuickItem::isDecorationContains(QPointF point, float tolerance) const
{
    if (!hasController(kName))
        return false;
    // Inside the larger outline but outside the smaller one leaves just the ring between them, so
    // the area within the vignette is not a hit.
    return getRoundedPath(1.0f + tolerance).contains(point) && !getRoundedPath(1.0f - tolerance).contains(point);
}

bool LensVignetteQuickItem::contains(const QPointF& point) const
{
    // During a drag each point counts as a hit, since the pointer may run ahead of the outline and
    // leave the band.
    if (isDragging)
        return true;
    return isDecorationContains(point, kBand);
}

void LensVignetteQuickItem::paint(QPainter* painter)
{
    if (!hasController(kName))
        return;
    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    painter->setBrush(Qt::NoBrush);
    painter->setPen(makeSolidPen(decorationColor, isDragging || hovered));
    painter->drawPath(getRoundedPath(1.0f));
}

float LensVignetteQuickItem::factorAt(QPointF point) const
{
    // The search starts at the current outline and moves in 1% steps, so the result is relative to
    // the present scale. A pointer at 90% of the outline ends at about 0.895, after 11 steps.
    float e = 1.0f;
    if (getRoundedPath(1.0f).contains(point)) {
        while (getRoundedPath(e).contains(point)) {
            e = static_cast<float>(e * 0.99);
            // Reaching the limit yields 1, which leaves the size as it is instead of jumping to an
            // extreme.
            if (e <= 0.5f)
                return 1.0f;
        }
        return e;
    }
    while (!getRoundedPath(e).contains(point)) {
        e = static_cast<float>(e * 1.01);
        // This limit also ends the loop when there is no controller: the path is then empty and
        // never contains the point.
        if (e >= 1.5f)
            return 1.0f;
    }
    return e;
}

void LensVignetteQuickItem::updateCursor(QPointF point)
{
    if (!controller)
        return;
    // The cursor follows the direction from the centre, so it turns as the pointer travels round
    // the outline.
    if (isDragging || isDecorationContains(point, kBand))
        applyCursor(resizeCursorShape(directionSector(point - centerPosition(), 0)));
    else
        applyCursor(Qt::ArrowCursor);
}

void LensVignetteQuickItem::hoverMoveEvent(QHoverEvent* event)
{
    hovered = true;
    updateCursor(event->position());
    update();
}

void LensVignetteQuickItem::hoverLeaveEvent(QHoverEvent*)
{
    hovered = false;
    update();
}

void LensVignetteQuickItem::mousePressEvent(QMouseEvent* event)
{
    grabMouse();
    forceActiveFocus();
    event->accept();
    // The press is already accepted and the mouse grabbed; off the band no drag starts, and later
    // moves change nothing.
    if (!controller || !isDecorationContains(event->position(), kBand))
        return;
    isDragging = true;
    controller->showSizeTooltip();
}

void LensVignetteQuickItem::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!isDragging || !controller)
        return;
    // Opened on a move and not on the press, so a click without movement opens no resize command.
    // It comes before the slider is changed.
    openGestureCommand(CommandID::LENS_VIGNETTE_SIZE);
    const QPointF point = event->position();
    // The search returns at least one 1% step even for a pointer on the outline, so without the
    // fine band the size would jitter under a still hand.
    if (!isDecorationContains(point, kFineBand) && controller->scaleSize(factorAt(point)))
        update();
    updateCursor(point);
}

void LensVignetteQuickItem::mouseReleaseEvent(QMouseEvent* event)
{
    isDragging = false;
    releaseGesture(event);
}

void LensVignetteQuickItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (!hasController(kName))
        return;
    openGestureCommand(CommandID::RESET_LENS_VIGNETTE_SIZE);
    controller->resetSize();
    // With the drag ended, moves made before the button is let go cannot resize the outline that
    // was just reset.
    isDragging = false;
}

} // namespace ui::filter::decoration
