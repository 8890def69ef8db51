/*
 * Holds the reference colour chart and works out, once, the linear signal that the camera curve
 * turns into each patch's encoded colour. Callers share one read-only array in the order of the
 * value table.
 */
#include "samplegen/ColorChart.h"

#include "samplegen/CameraResponse.h"

namespace samplegen {

namespace {

struct PatchValue {
    const char* name;
    std::array<std::uint8_t, 3> encoded;
};

// The usual 24-patch chart layout and its commonly published sRGB values.
constexpr std::array<PatchValue, kChartColumns * kChartRows> kValues{{
    {"dark skin", {115, 82, 68}},      {"light skin", {194, 150, 130}},  {"blue sky", {98, 122, 157}},
    {"foliage", {87, 108, 67}},        {"blue flower", {133, 128, 177}}, {"bluish green", {103, 189, 170}},
    {"orange", {214, 126, 44}},        {"purplish blue", {80, 91, 166}}, {"moderate red", {193, 90, 99}},
    {"purple", {94, 60, 108}},         {"yellow green", {157, 188, 64}}, {"orange yellow", {224, 163, 46}},
    {"blue", {56, 61, 150}},           {"green", {70, 148, 73}},         {"red", {175, 54, 60}},
    {"yellow", {231, 199, 31}},        {"magenta", {187, 86, 149}},      {"cyan", {8, 133, 161}},
    {"white", {243, 243, 242}},        {"neutral 8", {200, 200, 200}},   {"neutral 6.5", {160, 160, 160}},
    {"neutral 5", {122, 122, 121}},    {"neutral 3.5", {85, 85, 85}},    {"black", {52, 52, 52}},
}};

std::array<ChartPatch, kChartColumns * kChartRows> makePatches()
{
    std::array<ChartPatch, kChartColumns * kChartRows> patches{};
    for (std::size_t i = 0; i < kValues.size(); ++i) {
        patches[i].name = kValues[i].name;
        patches[i].encoded = kValues[i].encoded;
        // Goes through the camera's own inverse curve, not plain sRGB, so a patch recorded at this
        // signal encodes back to its table value. The 243 of white enters as 243 / 255, about
        // 0.953.
        for (int c = 0; c < 3; ++c)
            patches[i].linear[c] = CameraResponse::decode(kValues[i].encoded[c] / 255.0f);
    }
    return patches;
}

} // namespace

const std::array<ChartPatch, kChartColumns * kChartRows>& chartPatches()
{
    // Built on the first call; the language makes other threads wait meanwhile.
    static const auto patches = makePatches();
    return patches;
}

} // namespace samplegen
