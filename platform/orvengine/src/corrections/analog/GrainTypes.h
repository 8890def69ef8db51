#pragma once

#include "corrections/Grain.h"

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
// The grain with the character applied.
GrainParams withCharacter(GrainParams grain, const GrainCharacter& character);

} // namespace Orv::render::analog
