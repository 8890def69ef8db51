#pragma once

#include "samplegen/Render.h"

#include <span>
#include <vector>

namespace samplegen {

struct BracketFrame {
    double ev = 0.0;
    int shiftX = 0; // as RenderOptions::shiftX
    int shiftY = 0;
    ExifData exif;
    RgbImage image;
};

// Renders one frame per EV offset, in the order given, from the same scene
// and camera: base.ev is ignored, each frame gets its own noise (seeded from
// base.seed and its index). With maxShift > 0 every frame but the one
// closest to 0 EV is displaced by up to maxShift pixels in x and y
// (deterministic from the seed), as a hand-held series would be.
std::vector<BracketFrame> renderBracket(const RenderOptions& base, std::span<const double> evs, int maxShift = 0);

} // namespace samplegen
