/*
 * Adapts the ring's mouse handling to an ellipse centred in the item. The inherited press handler
 * calls the contains defined here, so a drag starts on the ellipse's outline, while moves report a
 * scale factor instead of a diameter.
 */
#include "customTypes/EllipseMouseArea.h"

#include "customTypes/DecorationGeometry.h"

#include <QMouseEvent>
#include <cmath>

namespace ui::velControls {

EllipseMouseArea::EllipseMouseArea(QQuickItem* parent) : RingMouseArea(parent) {}

void EllipseMouseArea::setMajorRadius(double radius)
{
    m_majorRadius = radius;
}

void EllipseMouseArea::setMinorRadius(double radius)
{
    m_minorRadius = radius;
}

void EllipseMouseArea::setAngle(double angle)
{
    m_angle = angle;
}

QPointF EllipseMouseArea::fromCentre(const QPointF& point) const
{
    return point - QPointF(width() * 0.5, height() * 0.5);
}

bool EllipseMouseArea::contains(const QPointF& point) const
{
    return filter::decoration::isOnEllipse(fromCentre(point), static_cast<float>(m_majorRadius),
                                           static_cast<float>(m_minorRadius), 0.0f);
}

void EllipseMouseArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF d = fromCentre(event->position());
    // With radii 100 and 50, a pointer at (120, 80) from the centre gives sqrt(1.44 + 2.56) = 2,
    // so the ellipse would have to double.
    const double r = std::sqrt(std::pow(d.x() / m_majorRadius, 2) + std::pow(d.y() / m_minorRadius, 2));
    // Changes under one percent are not reported.
    if (std::abs(r - 1) >= 0.01)
        Q_EMIT resizeEllipse(r);
}

void EllipseMouseArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (contains(event->position()))
        Q_EMIT resetSize();
}

void EllipseMouseArea::updateResizeCursor(QPointF position)
{
    static constexpr Qt::CursorShape kShapes[] = {Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                  Qt::SizeBDiagCursor};
    // To the right of the centre with an angle of 90, the sector is 6 and the cursor vertical.
    changeCursorShape(kShapes[filter::decoration::directionSector(fromCentre(position), m_angle) % 4]);
}

} // namespace ui::velControls
