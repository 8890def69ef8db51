/*
 * Turns mouse input on a circular band into diameters. A press on the band starts a drag, moves
 * report the diameter, and a release or a lost grab ends it through endPress. Subclasses change
 * the shape by overriding contains and updateResizeCursor, which the handlers here call.
 */
#include "customTypes/RingMouseArea.h"

#include <QCursor>
#include <QMouseEvent>
#include <cmath>

namespace ui::velControls {

RingMouseArea::RingMouseArea(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setCursor(Qt::SizeBDiagCursor);
}

void RingMouseArea::setThickness(double thickness)
{
    if (thickness == m_thickness)
        return;
    m_thickness = thickness;
    Q_EMIT thicknessChanged(thickness);
}

QPointF RingMouseArea::ringCentre() const
{
    return {std::trunc(width() * 0.5), std::trunc(height() * 0.5)};
}

double RingMouseArea::distanceFromCentre(const QPointF& point) const
{
    const QPointF d = point - ringCentre();
    return std::sqrt(d.x() * d.x() + d.y() * d.y());
}

bool RingMouseArea::contains(const QPointF& point) const
{
    // The radius comes from the width alone, so the ring fits a square item. A width of 100 and a
    // thickness of 5 accept distances between 45 and 55, limits excluded.
    return std::abs(distanceFromCentre(point) - width() * 0.5) < m_thickness;
}

void RingMouseArea::mousePressEvent(QMouseEvent* event)
{
    if (!contains(event->position()))
        return;
    m_pressed = true;
    Q_EMIT pressed(2 * distanceFromCentre(event->position()));
}

void RingMouseArea::mouseMoveEvent(QMouseEvent* event)
{
    // The band is not checked here, since a drag has to leave it to change the size.
    Q_EMIT newDiameter(2 * distanceFromCentre(event->position()));
}

void RingMouseArea::mouseReleaseEvent(QMouseEvent*)
{
    endPress();
}

void RingMouseArea::mouseUngrabEvent()
{
    endPress();
}

void RingMouseArea::endPress()
{
    if (!m_pressed)
        return;
    // Cleared before the signal, so a handler that causes the grab to be lost does not trigger a
    // second released().
    m_pressed = false;
    Q_EMIT released();
}

void RingMouseArea::hoverMoveEvent(QHoverEvent* event)
{
    updateResizeCursor(event->position());
}

void RingMouseArea::updateResizeCursor(QPointF position)
{
    const QPointF d = position - ringCentre();
    // The centre itself has no direction.
    if (d.x() == 0 && d.y() == 0)
        return;
    // atan gives opposite directions the same angle, which suits double-headed cursors. The sum
    // lies between 0.5 and 4.5, and the modulo joins 4 to 0, both vertical. An offset of (10, 10)
    // gives 3.5, sector 3; a zero d.x gives an infinite quotient and thus a vertical cursor.
    const int sector = static_cast<int>(std::atan(d.y() / d.x()) * 1.2732395447351628 + 2.5) % 4;
    static constexpr Qt::CursorShape kShapes[] = {Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                                  Qt::SizeFDiagCursor};
    if (sector >= 0)
        changeCursorShape(kShapes[sector]);
}

void RingMouseArea::changeCursorShape(Qt::CursorShape shape)
{
    if (cursor().shape() != shape)
        setCursor(shape);
}

} // namespace ui::velControls
