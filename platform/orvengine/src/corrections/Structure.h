#pragma once

#include "corrections/CorrectionGroup.h"

#include <cmath>

namespace Orv::render {

// Local contrast: the difference to a wide blur of the luminance, amplified
// (amount > 0) or damped (< 0), with separate weights for highlights,
// midtones and shadows added to the global amount.
struct StructureParams {
    float amount = 0.0f;
    float highlights = 0.0f;
    float midtones = 0.0f;
    float shadows = 0.0f;
    float sigma = 8.0f; // pixels of the level
    bool active() const { return amount != 0.0f || highlights != 0.0f || midtones != 0.0f || shadows != 0.0f; }
    int reach() const;
};

// What the structure adds to each channel for one detail value (luminance
// minus its blur): soft-limited, so strong edges do not ring.
inline float structureDelta(float amount, float detail)
{
    return 1.5f * amount * detail / (1.0f + 6.0f * std::abs(detail));
}

// Adds the structure of the image's luminance and its blur (planes of the
// image's stride) to every channel.
void addStructure(FloatImage& image, const float* luma, const float* blur, const StructureParams& params);

const CorrectionGroup& structureGroup();

} // namespace Orv::render
