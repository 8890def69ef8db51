#pragma once

#include "samplegen/Render.h"

#include <span>
#include <vector>

namespace samplegen {

struct BracketFrame {
    double ev = 0.0;
    int shiftX = 0; // as RenderOptions::shiftX
    int shiftY = 0;
    double rotation = 0.0; // as RenderOptions::rotation
    double scale = 1.0;
    SceneObject object; // where this frame shows the moving object
    ExifData exif;
    RgbImage image;
};

// How the camera and the scene move between the frames of a series.
struct BracketMotion {
    // Every frame but the one closest to 0 EV is displaced by up to maxShift
    // pixels in x and y (deterministic from the seed), as a hand-held series
    // would be.
    int maxShift = 0;
    // One frame (an index into the EV offsets; -1 none) is also turned by
    // `rotation` degrees and scaled by `scale` about its centre.
    int turnedFrame = -1;
    double rotation = 0.0;
    double scale = 1.0;
    // An object that moves while the series is shot: frame i shows it at
    // its place + i * step (scene pixels).
    SceneObject object;
    float objectStepX = 0.0f;
    float objectStepY = 0.0f;
};

// Renders one frame per EV offset, in the order given, from the same scene
// and camera: base.ev is ignored, each frame gets its own noise (seeded from
// base.seed and its index). Throws std::invalid_argument for an empty series,
// a shift outside 0..1000, a turned frame that is not in the series, or
// options no frame can be rendered with.
std::vector<BracketFrame> renderBracket(const RenderOptions& base, std::span<const double> evs,
                                        const BracketMotion& motion);
// The same with shifts only.
std::vector<BracketFrame> renderBracket(const RenderOptions& base, std::span<const double> evs, int maxShift = 0);

} // namespace samplegen
