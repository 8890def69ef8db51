#pragma once

#include <QPointF>

namespace ui::filter::decoration {

// Whether a point (relative to the centre) lies on the outline of an ellipse
// of semi-axes a and b turned by angle degrees: within 0.1 of 1 in (u/a)² + (v/b)².
bool isOnEllipse(QPointF point, float a, float b, float angle);

// The sector (0 west, 2 north, 4 east, 6 south, odd ones between) of a
// direction on the screen, after turning it by rotation degrees.
int directionSector(QPointF direction, double rotation);

} // namespace ui::filter::decoration
