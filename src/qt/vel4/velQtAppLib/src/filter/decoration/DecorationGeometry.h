#pragma once

#include <QLineF>
#include <QPointF>
#include <QPolygonF>

namespace ui::filter::decoration {

// Whether a point (relative to the centre) lies on the outline of an ellipse
// of semi-axes a and b turned by angle degrees: within 0.1 of 1 in (u/a)² + (v/b)².
bool isOnEllipse(QPointF point, float a, float b, float angle);

// The sector (0 west, 2 north, 4 east, 6 south, odd ones between) of a
// direction on the screen, after turning it by rotation degrees.
int directionSector(QPointF direction, double rotation);

// Whether the closed polygon has two edges that cross; edges that only meet
// at their ends do not count. False for two points or fewer.
bool hasSelfIntersection(const QPolygonF& polygon);

// Whether the point lies on the segment: the two distances to its ends add
// up to its length within the tolerance.
bool isPointNearSegment(const QLineF& segment, QPointF point, double tolerance);

double distance(QPointF a, QPointF b);

} // namespace ui::filter::decoration
