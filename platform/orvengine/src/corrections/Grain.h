/*
 * Declares the grain settings, the pass that applies them to an image and the accessor of the
 * correction group; zero intensity means no grain.
 */
#pragma once

#include "corrections/CorrectionGroup.h"

#include <cstdint>

namespace Orv::render {

struct GrainParams {
    float intensity = 0.0f; // 0..2
    float size = 1.0f;      // full-resolution pixels per grain
    float softness = 0.0f;  // -1 hard .. 1 soft
    std::uint32_t seed = 0;
    bool active() const { return intensity > 0.0f; }
};
void applyGrain(FloatImage& image, const BandGeometry& geometry, const GrainParams& params);

const CorrectionGroup& grainGroup();

} // namespace Orv::render
