#pragma once

#include "corrections/CorrectionGroup.h"

#include <array>

namespace Orv::render::analog {

// Burned edges, as a printer darkens a print's borders under the enlarger:
// for each side of the output (left, top, right, bottom) a strength, the
// width of the burned band (size, 0..1 of half the image) and how softly it
// fades out (transition, 0 a hard edge .. 1 a long fade).
struct BurnEdgesParams {
    struct Side {
        float strength = 0.0f, size = 0.0f, transition = 0.0f;
    };
    std::array<Side, 4> sides{};
    bool active() const
    {
        for (const Side& s : sides)
            if (s.strength > 0.0f && s.size > 0.0f)
                return true;
        return false;
    }
};

void applyBurnEdges(FloatImage& band, const BandGeometry& geometry, const BurnEdgesParams& params);

// "FerrikBurnEdges" and the black-and-white application's burned edges
// ("DuvuroLumoParams"/"FinishingAdjustments").
const CorrectionGroup& burnEdgesGroup();

} // namespace Orv::render::analog
