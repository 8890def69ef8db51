#pragma once

#include "corrections/CorrectionGroup.h"

#include <cstdint>

namespace Orv::render::analog {

// Borders around the picture ("borderType" 1..14; 0 none): black and white
// frames, rounded, torn and deckled edges, keylines, an instant print, a
// film rebate and a light-struck edge. Sizes are fractions of the output's
// shorter side, so a frame looks the same at every level.
struct FramesParams {
    int type = 0;
    float size = 0.0f;      // -1..1: half .. twice the type's width
    float spread = 0.0f;    // -1..1: a sharper .. a softer edge
    float roughness = 0.0f; // -1 clean .. 1 rough
    std::uint32_t seed = 0; // "borderRandom": another pattern of the rough edge
    bool active() const { return type > 0; }
};

inline constexpr int kFrameTypeCount = 14;

void applyFrames(FloatImage& band, const BandGeometry& geometry, const FramesParams& params);

// "FerrikFrames" and the black-and-white application's borders
// ("DuvuroLumoParams"/"FinishingAdjustments").
const CorrectionGroup& framesGroup();

} // namespace Orv::render::analog
