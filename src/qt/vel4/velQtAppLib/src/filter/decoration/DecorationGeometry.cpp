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
    const float u = (k * x + s * y) / a;
    const float v = (s * x - k * y) / b;
    return std::abs(u * u + v * v - 1.0f) < 0.1f;
}

int directionSector(QPointF direction, double rotation)
{
    const double turned = std::atan2(direction.y(), direction.x()) + rotation * std::numbers::pi / 180.0;
    return static_cast<int>(turned * 4.0 / std::numbers::pi + 4.5) & 7;
}

} // namespace ui::filter::decoration
