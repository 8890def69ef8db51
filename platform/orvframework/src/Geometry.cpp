/*
 * Does the rectangle arithmetic in 64 bits and clamps the results back to 32, so that an edge such
 * as x + width cannot wrap near the limits of the coordinates. A rectangle holds its left and top
 * edges but not its right and bottom ones, and an intersection that covers nothing becomes the
 * default rectangle. The rest turns sizes, rectangles and radius units into text, and unit names
 * back into units.
 */
#include "orv/Geometry.h"

#include <algorithm>
#include <limits>
#include <ostream>

namespace Orv {

namespace {

std::int32_t Clamp32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

bool Rect::Contains(const VecBase2D_T<std::int32_t>& point) const
{
    if (Empty())
        return false;
    const std::int64_t px = point.x;
    const std::int64_t py = point.y;
    return px >= x && py >= y && px < std::int64_t{x} + width && py < std::int64_t{y} + height;
}

Rect& Rect::Inflate(std::int32_t dx, std::int32_t dy)
{
    // Each side moves out by dx or dy, so the size grows by twice that: x 10, width 20 and dx 3
    // give x 7, width 26. Negative amounts shrink, and the size may drop below zero, as nothing
    // here stops it there.
    const std::int64_t left = std::int64_t{x} - dx;
    const std::int64_t top = std::int64_t{y} - dy;
    const std::int64_t w = std::int64_t{width} + 2 * std::int64_t{dx};
    const std::int64_t h = std::int64_t{height} + 2 * std::int64_t{dy};
    x = Clamp32(left);
    y = Clamp32(top);
    width = Clamp32(w);
    height = Clamp32(h);
    return *this;
}

Rect& Rect::Intersect(const Rect& other)
{
    if (Empty() || other.Empty()) {
        *this = Rect();
        return *this;
    }
    const std::int64_t left = std::max<std::int64_t>(x, other.x);
    const std::int64_t top = std::max<std::int64_t>(y, other.y);
    const std::int64_t right = std::min(std::int64_t{x} + width, std::int64_t{other.x} + other.width);
    const std::int64_t bottom = std::min(std::int64_t{y} + height, std::int64_t{other.y} + other.height);
    if (right <= left || bottom <= top) {
        *this = Rect();
        return *this;
    }
    *this = Rect(Clamp32(left), Clamp32(top), Clamp32(right - left), Clamp32(bottom - top));
    return *this;
}

std::ostream& operator<<(std::ostream& stream, const Size& size)
{
    return stream << size.width << 'x' << size.height;
}

std::ostream& operator<<(std::ostream& stream, const Rect& rect)
{
    return stream << '(' << rect.x << ", " << rect.y << ", " << rect.width << 'x' << rect.height << ')';
}

std::string Radius::ToString(Unit unit)
{
    return unit == kRelative ? "Relative" : "Pixels";
}

std::optional<Radius::Unit> Radius::FromString(const std::string& text)
{
    if (text == "Pixels")
        return kPixels;
    if (text == "Relative")
        return kRelative;
    return std::nullopt;
}

} // namespace Orv
