#pragma once

#include <array>
#include <cstdint>

namespace samplegen {

// One patch of the scene's color chart. `encoded` is the exact 8-bit value the
// patch has in a noise-free 0 EV frame without vignetting; `linear` is the
// scene radiance that the camera response turns into that value.
struct ChartPatch {
    const char* name;
    std::array<std::uint8_t, 3> encoded;
    std::array<float, 3> linear;
};

inline constexpr int kChartColumns = 6;
inline constexpr int kChartRows = 4;

// The 24 patches, row by row from the top left: chromatic patches first, the
// bottom row a neutral scale from white to black.
const std::array<ChartPatch, kChartColumns * kChartRows>& chartPatches();

} // namespace samplegen
