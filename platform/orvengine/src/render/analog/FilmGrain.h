#pragma once

#include "render/Corrections.h"

#include <string>

namespace Orv::render::analog {

// What a grain type ("GrainType", the engine's grain identifiers) does to
// the value-noise grain: the size and strength of its grains and how hard
// they are. "Original" and unknown names change nothing.
struct GrainCharacter {
    float size = 1.0f;      // times the grain size
    float intensity = 1.0f; // times the strength
    float softness = 0.0f;  // added to the softness, -1 hard .. 1 soft
};
GrainCharacter grainCharacter(const std::string& grainType);

// The grain of a film: the film-type filter's "GrainIntensity" (0..200),
// "GrainSize" (1..10 px) and "GrainType", with a seed of its own so that it
// does not repeat the grain of the top level.
GrainParams filmGrain(float intensity, float size, const std::string& grainType);

// The black-and-white film's grain: "grainSliderStrength" grains per pixel
// (1 coarse .. 500 so fine that none shows) and "grainSliderSoftness"
// (-100 soft .. 100 hard).
GrainParams grainPerPixel(float grainsPerPixel, float hardness);

} // namespace Orv::render::analog
