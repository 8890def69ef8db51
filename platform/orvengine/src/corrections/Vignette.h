#pragma once

#include "corrections/CorrectionGroup.h"

namespace Orv::render {

struct VignetteParams {
    float strength = 0.0f; // -1 darkens the edges, +1 lightens them
    float size = 0.5f;     // 0..1: radius of the untouched middle
    float shape = 2.0f;    // superellipse exponent: 2 round ... 4.5 nearly rectangular
    float centerX = 0.5f;  // normalised input coordinates
    float centerY = 0.5f;
    bool active() const { return strength != 0.0f; }
};
void applyVignette(FloatImage& image, const BandGeometry& geometry, const VignetteParams& params);

const CorrectionGroup& vignetteGroup();

} // namespace Orv::render
