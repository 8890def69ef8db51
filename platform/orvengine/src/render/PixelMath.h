#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

// Small pieces of arithmetic that several corrections share.
namespace Orv::render {

// p-domain value of a middle gray (about 21 % linear).
inline constexpr float kPivot = 0.46f;

inline float bump(float p, float center, float width)
{
    const float t = (p - center) / width;
    return std::exp(-t * t);
}

inline float smoothstep(float e0, float e1, float x)
{
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// RGB (0..1) of a fully saturated hue.
inline std::array<float, 3> hueColor(float degrees)
{
    float h = std::fmod(degrees, 360.0f);
    if (h < 0)
        h += 360.0f;
    h /= 60.0f;
    const float x = 1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f);
    switch (int(h)) {
    case 0: return {1, x, 0};
    case 1: return {x, 1, 0};
    case 2: return {0, 1, x};
    case 3: return {0, x, 1};
    case 4: return {x, 0, 1};
    default: return {1, 0, x};
    }
}

// A tone curve that keeps each pixel's hue: the brightest and the darkest
// channel go through it and, in linear light, the third keeps its place
// between them, so the color stays a mix of its own pure hue and white (its
// chromaticity on the line to white's) and a color the curve lifts towards
// white (or lowers towards black) gets there as itself instead of turning
// into another hue on the way. p-domain values; the scalar reference of
// simd::toneCurveKeepingHue.
// A color the curve takes near white goes no further from white than it
// was, however steep the curve is below: from where its brightest channel
// comes out at kWhiteward (linear) to white, its darkest channel keeps at
// least its share of the brightest.
inline constexpr float kWhiteward = 0.6f;

template <class Curve> inline void curveKeepingHue(float& r, float& g, float& b, const Curve& curve)
{
    const auto square = [](float p) { return p * (p < 0.0f ? -p : p); };
    const auto root = [](float v) { return v < 0.0f ? -std::sqrt(-v) : std::sqrt(v); };
    const float top = std::max({r, g, b}), bottom = std::min({r, g, b});
    const float base = square(bottom), span = square(top) - base, high = square(curve(top));
    float low = square(curve(bottom));
    if (base > 0.0f)
        low = std::max(low, high * (base / square(top)) * smoothstep(kWhiteward, 1.0f, high));
    const float k = span > 0.0f ? (high - low) / span : 0.0f;
    r = root((square(r) - base) * k + low);
    g = root((square(g) - base) * k + low);
    b = root((square(b) - base) * k + low);
}

inline std::uint32_t hash32(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Uniform in [-1, 1] for a lattice point.
inline float latticeNoise(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    const std::uint32_t h = hash32(std::uint32_t(x) * 0x9E3779B1u ^ hash32(std::uint32_t(y) + seed));
    return float(h & 0xFFFFFF) / float(0x7FFFFF) - 1.0f;
}

} // namespace Orv::render
