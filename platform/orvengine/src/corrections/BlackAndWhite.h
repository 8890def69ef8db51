#pragma once

#include "corrections/CorrectionGroup.h"

#include <array>

namespace Orv::render {

// Black and white: a color filter in front of the film and the film's
// sensitivity by hue.
struct MonoParams {
    bool active = false;
    float filterHue = 0.0f;      // degrees
    float filterStrength = 0.0f; // 0..2
    // Sensitivities of red, yellow, green, cyan, blue, magenta, -1..1.
    std::array<float, 6> sensitivity{};
};
void applyBlackAndWhite(FloatImage& image, const MonoParams& params);

const CorrectionGroup& blackAndWhiteGroup();

} // namespace Orv::render
