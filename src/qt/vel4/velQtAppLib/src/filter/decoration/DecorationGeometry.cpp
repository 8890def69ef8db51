/*
 * Hit tests and shape checks for the decorations, computed without any shared state. The ellipse
 * and sector tests stand alone, while the polygon check builds on the segment test, which in turn
 * uses the plain distance.
 */
#include "filter/decoration/DecorationGeometry.h"

#include <cmath>
#include <numbers>

namespace ui::filter::decoration {

bool isOnEllipse(QPointF point, float a, float b, float angle)
{
    const float theta = angle * 0.017453292f;
    const float s = std::sin(theta);
    const float k = std::cos(theta);
    const float x = static_cast<float>(point.x());
    const float y = static_cast<float>(point.y());
    // The point is turned into the ellipse's own axes, so a and b must not be zero. The sign of v
    // does not matter because it is squared. With a = 10 and angle 0, the point (10.4, 0) gives
    // 1.08 and is on the outline, while (10.5, 0) gives 1.10 and is just off it.
    const float u = (k * x + s * y) / a;
    const float v = (s * x - k * y) / b;
    return std::abs(u * u + v * v - 1.0f) < 0.1f;
}

int directionSector(QPointF direction, double rotation)
{
    const double turned = std::atan2(direction.y(), direction.x()) + rotation * std::numbers::pi / 180.0;
    // Eighths of a turn run from -4 to 4; adding 4.5 shifts them up and makes the cast round to
    // the nearest sector. Unrotated, up (0, -1) gives -2 + 4.5 = 2.5, so 2; west gives 8.5, so 8,
    // which the mask wraps to 0.
    return static_cast<int>(turned * 4.0 / std::numbers::pi + 4.5) & 7;
}

} // namespace ui::filter::decoration

namespace ui::filter::decoration {

bool isPointNearSegment(const QLineF& segment, QPointF point, double tolerance)
{
    // The tolerance bounds the detour through the point, not its distance from the line: for a
    // segment of length 10, a point 1 beside its middle makes a detour of only about 0.2.
    return tolerance > std::abs(segment.length() - distance(point, segment.p1()) - distance(point, segment.p2()));
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

bool hasSelfIntersection(const QPolygonF& polygon)
{
    const qsizetype n = polygon.size();
    if (n <= 2)
        return false;
    constexpr double kOnSegment = 1e-6;
    // The modulo joins the last point to the first, which closes the polygon.
    const auto edge = [&](qsizetype i) { return QLineF(polygon[i], polygon[(i + 1) % n]); };
    for (qsizetype i = 0; i < n; ++i) {
        const QLineF first = edge(i);
        for (qsizetype j = 0; j < n; ++j) {
            const QLineF second = edge(j);
            // Parallel edges, including an edge compared with itself, have no bounded intersection
            // and drop out here.
            if (first.intersects(second, nullptr) != QLineF::BoundedIntersection)
                continue;
            // Neighbouring edges always meet at their common corner; without this test every
            // polygon would count as crossing itself.
            if (isPointNearSegment(second, first.p1(), kOnSegment) || isPointNearSegment(second, first.p2(), kOnSegment))
                continue;
            return true;
        }
    }
    return false;
}

} // namespace ui::filter::decoration
