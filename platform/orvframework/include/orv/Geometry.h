#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace Orv {

// Width and height in pixels. Printed as "<width>x<height>".
struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;

    constexpr Size() = default;
    constexpr Size(std::int32_t w, std::int32_t h) : width(w), height(h) {}
    bool operator==(const Size&) const = default;
};

template <typename T>
struct VecBase2D_T {
    T x{};
    T y{};

    constexpr VecBase2D_T() = default;
    constexpr VecBase2D_T(T px, T py) : x(px), y(py) {}
    bool operator==(const VecBase2D_T&) const = default;
};

// A pixel rectangle {x, y, width, height}; empty (and containing nothing)
// when width or height is not positive. Default-constructed it is empty.
// Printed as "(<x>, <y>, <width>x<height>)".
struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    constexpr Rect() = default;
    constexpr Rect(std::int32_t px, std::int32_t py, std::int32_t w, std::int32_t h)
        : x(px), y(py), width(w), height(h) {}
    static constexpr Rect FromSize(const Size& size) { return Rect(0, 0, size.width, size.height); }

    bool Empty() const { return width <= 0 || height <= 0; }
    Orv::Size GetSize() const { return Orv::Size(width, height); }
    VecBase2D_T<std::int32_t> GetTopLeftPoint() const { return {x, y}; }
    // The last pixel inside: (x + width - 1, y + height - 1).
    VecBase2D_T<std::int32_t> GetBottomRightPoint() const { return {x + width - 1, y + height - 1}; }
    bool Contains(const VecBase2D_T<std::int32_t>& point) const;

    // Both change this rectangle and return it. Inflate(d) grows every side by
    // d ({25,25,100,75} -> {23,23,104,79} for 2); Inflate(dx, dy) grows the
    // left and right sides by dx and the top and bottom by dy.
    Rect& Inflate(std::int32_t d) { return Inflate(d, d); }
    Rect& Inflate(std::int32_t dx, std::int32_t dy);
    // Keeps the common part; no overlap leaves the empty Rect().
    Rect& Intersect(const Rect& other);

    bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Size& size);
std::ostream& operator<<(std::ostream& stream, const Rect& rect);

// Units of radii stored in geometry parameters.
struct Radius {
    enum Unit : std::int32_t {
        kPixels = 0,   // image pixels at full resolution
        kRelative = 1, // a fraction of the image's longer side
    };
    // "Pixels" and "Relative".
    static std::string ToString(Unit unit);
    static std::optional<Unit> FromString(const std::string& text);
};

} // namespace Orv
