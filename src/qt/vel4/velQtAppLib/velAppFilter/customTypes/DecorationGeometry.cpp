/*
 * Stateless helpers for hit tests, direction-dependent cursors, pens and polygon checks.
 * Directions are reduced to one of eight 45-degree sectors, which the cursor functions take as
 * input. Both polygon checks run the same search over pairs of edges and differ in which edges
 * they let start it.
 */
#include "customTypes/DecorationGeometry.h"

#include <QIcon>
#include <QPixmap>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace ui::filter::decoration {

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
}

QPointF rotatePoint(QPointF p, QPointF c, float angle)
{
    const float theta = angle * kDegreesToRadians;
    const double s = std::sin(theta);
    const double k = std::cos(theta);
    return {k * (p.x() - c.x()) - s * (p.y() - c.y()) + c.x(), k * (p.y() - c.y()) + s * (p.x() - c.x()) + c.y()};
}

bool isPointOnAxis(QPointF p, QPointF a, QPointF b)
{
    // Along a vertical line only x is compared, so a point far beyond a or b still counts;
    // horizontal lines do the same with y.
    if (std::abs(b.x() - a.x()) < 0.01)
        return std::abs(p.x() - a.x()) < 10.0;
    if (std::abs(b.y() - a.y()) < 0.01)
        return std::abs(p.y() - a.y()) < 10.0;
    // The detour through p may be at most 0.1 longer than the segment. On a segment of 100 pixels,
    // a point 2 pixels off the middle adds about 0.08 and passes, one 3 pixels off adds about 0.18
    // and fails.
    return std::abs(distance(a, b) - (distance(p, a) + distance(p, b))) < 0.1;
}

bool isOnEllipse(QPointF point, float a, float b, float angle)
{
    const float theta = angle * kDegreesToRadians;
    const float s = std::sin(theta);
    const float k = std::cos(theta);
    const float x = static_cast<float>(point.x());
    const float y = static_cast<float>(point.y());
    // u and v are the point in the ellipse's own axes, with the turn undone. The sign of v is
    // reversed, which the squaring below cancels.
    const float u = (k * x + s * y) / a;
    const float v = (s * x - k * y) / b;
    // The band scales with the ellipse: on a semi-axis of 100 it runs from about 95 to 105 pixels.
    return std::abs(u * u + v * v - 1.0f) < 0.1f;
}

int directionSector(QPointF direction, double rotation)
{
    const double turned = std::atan2(direction.y(), direction.x()) + rotation * std::numbers::pi / 180.0;
    // Without rotation the sum lies between 0.5 and 8.5, and the mask folds 8 back to 0, so west
    // is one sector on both sides of atan2's jump. Straight up is -2 + 4.5 = 2.5, sector 2.
    return static_cast<int>(turned * 4.0 / std::numbers::pi + 4.5) & 7;
}

int directionSectorFromAngle(double angle)
{
    // The mask closes the circle: 350 degrees gives 8.28, cut to 8, which becomes 0.
    return static_cast<int>(angle / 45.0 + 0.5) & 7;
}

Qt::CursorShape resizeCursorShape(int sector)
{
    static constexpr Qt::CursorShape kShapes[] = {Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                  Qt::SizeBDiagCursor};
    // Opposite sectors share a double-headed cursor, so 2 and 6 both get the vertical one.
    return kShapes[sector & 3];
}

QCursor makeRotateCursor(int sector)
{
    const QPixmap icon = QIcon(QStringLiteral(":/app/res/images/cursor-rotate.svg")).pixmap(16, 16);
    QTransform turn;
    // QTransform applies the last call first: the icon's centre moves to the origin, is turned
    // there and moves back.
    turn.translate(8, 8).rotate((sector & 7) * 45.0).translate(-8, -8);
    const QPixmap turned = icon.transformed(turn, Qt::FastTransformation);
    // A 45-degree turn enlarges the pixmap's bounding box, so the hot spot comes from the turned
    // size, not from 16.
    return QCursor(turned, turned.width() / 2, turned.height() / 2);
}

QPen makeSolidPen(const QColor& color, bool highlighted)
{
    return QPen(QBrush(color), highlighted ? 2 : 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QPen makeDashedPen(const QColor& color, bool highlighted)
{
    QPen pen = makeSolidPen(color, highlighted);
    const double width = pen.widthF();
    // QPen counts dashes in pen widths, so the pixel lengths are divided by the width: a pen of 2
    // gets 5 and 3.5.
    pen.setDashPattern({10.0 / width, 7.0 / width});
    return pen;
}

} // namespace ui::filter::decoration

namespace ui::filter::decoration {

bool isPointNearSegment(const QLineF& segment, QPointF point, double tolerance)
{
    return tolerance > std::abs(segment.length() - distance(point, segment.p1()) - distance(point, segment.p2()));
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

namespace {

// Whether an edge that the filter lets through crosses another edge away
// from its own ends.
template <typename EdgeFilter>
bool crossesAnEdge(const QPolygonF& polygon, EdgeFilter&& wanted)
{
    const qsizetype n = polygon.size();
    if (n <= 2)
        return false;
    constexpr double kOnSegment = 1e-6;
    // The modulo closes the polygon with an edge from the last vertex to the first.
    const auto edge = [&](qsizetype i) { return QLineF(polygon[i], polygon[(i + 1) % n]); };
    for (qsizetype i = 0; i < n; ++i) {
        const QLineF first = edge(i);
        if (!wanted(first))
            continue;
        for (qsizetype j = 0; j < n; ++j) {
            const QLineF second = edge(j);
            // An edge paired with itself is parallel and yields no bounded intersection, so i == j
            // needs no check of its own.
            if (first.intersects(second, nullptr) != QLineF::BoundedIntersection)
                continue;
            // Neighbouring edges share a corner, which puts an end of first on second; without
            // this skip each polygon would count as crossing itself.
            if (isPointNearSegment(second, first.p1(), kOnSegment) || isPointNearSegment(second, first.p2(), kOnSegment))
                continue;
            return true;
        }
    }
    return false;
}

} // namespace

bool hasSelfIntersection(const QPolygonF& polygon)
{
    return crossesAnEdge(polygon, [](const QLineF&) { return true; });
}

bool hasSelfIntersectionAt(const QPolygonF& polygon, QPointF vertex)
{
    return crossesAnEdge(polygon, [vertex](const QLineF& edge) {
        return edge.p1() == vertex || edge.p2() == vertex; // fuzzy, as QPointF compares
    });
}

} // namespace ui::filter::decoration
