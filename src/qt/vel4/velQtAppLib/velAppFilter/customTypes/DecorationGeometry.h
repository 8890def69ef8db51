#pragma once

#include <QColor>
#include <QCursor>
#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QPolygonF>

namespace ui::filter::decoration {

// p turned about c by angle degrees, clockwise on the screen (y grows
// downwards); the angle's sine and cosine in single precision.
QPointF rotatePoint(QPointF p, QPointF c, float angle);

// Whether p lies on the line through a and b: a 10-pixel band for vertical
// and horizontal lines, otherwise within 0.1 of the segment.
bool isPointOnAxis(QPointF p, QPointF a, QPointF b);

// Whether a point (relative to the centre) lies on the outline of an ellipse
// of semi-axes a and b turned by angle degrees: within 0.1 of 1 in (u/a)² + (v/b)².
bool isOnEllipse(QPointF point, float a, float b, float angle);

// The sector (0 west, 2 north, 4 east, 6 south, odd ones between) of a
// direction on the screen, after turning it by rotation degrees.
int directionSector(QPointF direction, double rotation);
// The nearest 45-degree step of an angle, 0 to 7.
int directionSectorFromAngle(double angle);
// The resize cursor that crosses a direction of that sector.
Qt::CursorShape resizeCursorShape(int sector);
// The rotate cursor at 16 x 16 pixels turned by the sector's 45-degree
// steps, its hot spot in the middle.
QCursor makeRotateCursor(int sector);

// The decorations' lines: 2 pixels wide when highlighted, else 1; dashes of
// 10 and gaps of 7 pixels at either width.
QPen makeSolidPen(const QColor& color, bool highlighted);
QPen makeDashedPen(const QColor& color, bool highlighted);

// Whether the closed polygon has two edges that cross; edges that only meet
// at their ends do not count. False for two points or fewer.
bool hasSelfIntersection(const QPolygonF& polygon);
// The same, only for the edges that start or end at the vertex.
bool hasSelfIntersectionAt(const QPolygonF& polygon, QPointF vertex);

// Whether the point lies on the segment: the two distances to its ends add
// up to its length within the tolerance.
bool isPointNearSegment(const QLineF& segment, QPointF point, double tolerance);

double distance(QPointF a, QPointF b);

} // namespace ui::filter::decoration
