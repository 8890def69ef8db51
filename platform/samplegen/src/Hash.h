#pragma once

// Counter-based random numbers: every value is a pure function of a key and
// an index, so results do not depend on how rows are shared among threads.
#include <cmath>
#include <cstdint>

namespace samplegen::detail {

inline std::uint64_t mix64(std::uint64_t z)
{
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// An approximately normal deviate with exactly unit variance: the sum of the
// four 16-bit parts of one hash (Irwin-Hall), centred and scaled.
inline float gaussianFromHash(std::uint64_t h)
{
    const std::uint32_t sum = static_cast<std::uint32_t>(h & 0xFFFF) + static_cast<std::uint32_t>((h >> 16) & 0xFFFF) +
                              static_cast<std::uint32_t>((h >> 32) & 0xFFFF) + static_cast<std::uint32_t>(h >> 48);
    // Each part is uniform on 0..65535 (variance (65536^2 - 1) / 12).
    constexpr float kMean = 4.0f * 32767.5f;
    constexpr float kInvSigma = 1.0f / 37837.2f; // 1 / sqrt((65536^2 - 1) / 3)
    return (static_cast<float>(sum) - kMean) * kInvSigma;
}

// A uniform value in [0, 1) from a hash.
inline float unitFromHash(std::uint64_t h) { return static_cast<float>(h >> 40) * (1.0f / 16777216.0f); }

inline std::uint64_t latticeKey(std::uint64_t key, std::int64_t x, std::int64_t y)
{
    return mix64(key ^ (static_cast<std::uint64_t>(x) * 0x632BE59BD9B4E019ULL) ^
                 (static_cast<std::uint64_t>(y) * 0x8CB92BA72F3D8DD7ULL));
}

inline float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Smoothly interpolated lattice noise in [0, 1).
inline float valueNoise(std::uint64_t key, float x, float y)
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto iy = static_cast<std::int64_t>(fy);
    const float tx = smooth(x - fx);
    const float ty = smooth(y - fy);
    const float a = unitFromHash(latticeKey(key, ix, iy));
    const float b = unitFromHash(latticeKey(key, ix + 1, iy));
    const float c = unitFromHash(latticeKey(key, ix, iy + 1));
    const float d = unitFromHash(latticeKey(key, ix + 1, iy + 1));
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

} // namespace samplegen::detail
