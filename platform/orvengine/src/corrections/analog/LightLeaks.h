#pragma once

#include "corrections/CorrectionGroup.h"
#include "corrections/analog/TexturePlacement.h"

#include <memory>

namespace Orv::render::analog {

// "FerrikTextureLightLeak": colored light added as light fogs film (linear
// light, before the film's tone), from one of the engine's light-leak
// textures over the whole output, its hues turned by an angle.
struct LightLeakParams {
    std::shared_ptr<const Texture> texture; // RGB light
    TexturePlacement placement;
    float strength = 0.0f; // 0..1
    float hue = 0.0f;      // degrees
    bool active() const { return texture && strength > 0.0f; }
};

void applyLightLeak(FloatImage& band, const BandGeometry& geometry, const LightLeakParams& params);

const CorrectionGroup& lightLeakGroup();

} // namespace Orv::render::analog
