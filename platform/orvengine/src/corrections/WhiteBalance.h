#pragma once

#include "corrections/CorrectionGroup.h"

#include <array>

namespace Orv::render {

// White balance: gains in linear light that make a picked color neutral
// gray, or that move the light from a color temperature to 5200 K; the
// luminance of gray stays as it is.
struct WhiteBalanceParams {
    std::array<float, 3> gain{1.0f, 1.0f, 1.0f}; // linear light
    bool active() const { return gain[0] != 1.0f || gain[1] != 1.0f || gain[2] != 1.0f; }
};

// The keys of a white balance ("WhiteBalanceRGBTemperature",
// "WhiteBalanceRGBColor"), to declare wherever one is held; the
// application's own switch "WhiteBalanceRGBActive" lies at the top.
std::vector<KeySpec> whiteBalanceKeys();
// The white balance that the keys at the reader's place ask for.
WhiteBalanceParams readWhiteBalance(const KeyReader& keys);
// The gains of a color temperature in kelvin (linear light, relative to 5200 K).
std::array<float, 3> temperatureGains(double kelvin);
void applyWhiteBalance(FloatImage& image, const WhiteBalanceParams& params);

const CorrectionGroup& whiteBalanceGroup();

} // namespace Orv::render
