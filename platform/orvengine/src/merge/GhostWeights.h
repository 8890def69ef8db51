#pragma once

#include "merge/AnalysisPlanes.h"
#include "merge/Similarity.h"

#include <vector>

namespace Orv::merge {

struct GhostFrame {
    const AnalysisPlanes* planes = nullptr;
    Similarity toFrame;    // full resolution; the identity when not aligned
    double exposure = 1.0; // linear, relative to the reference
};

// Per frame, on the cells of the ghost level, how much of its light the
// merge takes: 1 where it agrees with the frame that decides there, falling
// smoothly to 0 over a region where it shows something else (a thing that
// moved); and where it is the frame that decides.
struct GhostWeights {
    int level = 0;
    std::vector<render::FloatImage> agree;  // one channel, 0..1
    std::vector<render::FloatImage> decide; // one channel, 0..1

    // Bilinear values of a plane along full-resolution row y, for the
    // pixels x0 .. x0 + count - 1.
    void sampleRow(const render::FloatImage& plane, int y, int x0, int count, float* out) const;
    // Whether a plane has one value over the cells that a full-resolution
    // rectangle samples; that value then.
    bool constantOver(const render::FloatImage& plane, int x, int y, int width, int height, float& value) const;
};

// Decides, cell by cell and in linear radiance scaled by each frame's
// exposure, which frames agree with the reference. Where the reference is
// clipped (or black) the nearest darker (brighter) frame that is consistent
// with what the reference still tells decides instead, and the others are
// compared with it. Differences are measured after the tone-dependent bias
// between each frame and the reference (a camera's tone curve) is taken
// out; a disagreement is widened over the region it belongs to and
// feathered. strength 0..1: 0 takes every frame everywhere, higher values
// reject smaller differences.
GhostWeights ghostWeights(const std::vector<GhostFrame>& frames, int reference, float strength);

} // namespace Orv::merge
