/*
 * Looks up a film's grain character by name and applies it to grain parameters: strength and size
 * are multiplied, softness is shifted.
 */
#include "corrections/analog/GrainTypes.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Orv::render::analog {

GrainCharacter grainCharacter(const std::string& grainType)
{
    // Slow films have fine, soft grain; fast films coarse, hard grain;
    // slides are finer than negatives, instant film soft and large.
    static const std::map<std::string, GrainCharacter> types{
        {"Color Negative 100", {0.8f, 0.7f, 0.3f}},  {"Color Negative 200", {1.0f, 0.85f, 0.2f}},
        {"Color Negative 400", {1.25f, 1.0f, 0.1f}}, {"Color Negative 800", {1.6f, 1.25f, 0.0f}},
        {"Slide 50", {0.6f, 0.55f, 0.35f}},          {"Slide 100", {0.75f, 0.7f, 0.3f}},
        {"Instant", {2.0f, 0.8f, 0.6f}},             {"Ortho 25", {0.6f, 0.6f, -0.2f}},
        {"Pan 25", {0.6f, 0.6f, 0.1f}},              {"Pan 50", {0.7f, 0.7f, 0.1f}},
        {"Pan 100", {0.9f, 0.85f, 0.0f}},            {"Pan 125", {1.0f, 0.9f, 0.0f}},
        {"Pan 200", {1.15f, 1.0f, -0.1f}},           {"Pan 400", {1.4f, 1.15f, -0.2f}},
        {"Pan 800", {1.8f, 1.35f, -0.3f}},           {"Pan 1600", {2.3f, 1.6f, -0.4f}},
        {"Infrared 200", {1.5f, 1.2f, 0.2f}},
    };
    // The match is exact, including case and spaces. A miss returns the neutral character of 1, 1
    // and 0.
    const auto it = types.find(grainType);
    return it == types.end() ? GrainCharacter{} : it->second;
}

GrainParams withCharacter(GrainParams g, const GrainCharacter& c)
{
    g.intensity *= c.intensity;
    // Half a pixel is the floor, so size 0.6 with "Slide 50" gives 0.5 rather than 0.36.
    g.size = std::max(0.5f, g.size * c.size);
    // The sum can leave the range: softness 0.7 with "Instant" would be 1.3 and is held at 1.
    g.softness = std::clamp(g.softness + c.softness, -1.0f, 1.0f);
    return g;
}

} // namespace Orv::render::analog
