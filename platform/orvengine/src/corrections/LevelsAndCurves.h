#pragma once

#include "corrections/CorrectionGroup.h"

#include <array>
#include <string>
#include <vector>

namespace Orv::render {

// Levels and curves: the curve editor's channels (low and high point,
// middle points in curve coordinates and a midtone value, as the image
// framework's ComputeLAC draws them) on the p-domain values, 0..1 being the
// editor's axes. Each set of curves is the red, green and blue curves, each
// on its channel, then the RGB curve, which keeps each pixel's hue (its
// brightest and darkest channel go through it, the third keeps its place
// between them); after all sets, the luminosity curve scales the three
// channels by what it does to the luminance, so colors keep their ratios.
struct CurvesParams {
    struct Set {
        std::array<std::vector<float>, 3> channels; // kTableSize + 1 samples over p in [0, 2]; empty: none
        std::vector<float> rgb;
    };
    std::vector<Set> sets;
    bool luminosityActive = false;
    std::vector<float> luminosity;
    bool active() const { return !sets.empty() || luminosityActive; }

    static constexpr int kTableSize = 8192;
};

// The groups of one set of curves: the red, green, blue, RGB and luminosity
// channels' keys (empty for a channel the set does not have).
struct CurveChannels {
    std::string red, green, blue, rgb, luminosity;
};
// The dynamic filters' and the HDR application's channels ("lacdataR" ...).
CurveChannels filterCurveChannels();

// The keys of one channel's group (lowNodeX ... gamma, points), and every
// channel of a set at a place, to declare where a set is held.
std::vector<KeySpec> curveChannelKeys();
std::vector<Key> curveKeysAt(const std::string& place, const CurveChannels& channels);
// Adds the set of curves at the reader's place to `curves` (after what it
// already holds).
void readCurves(const KeyReader& at, const CurveChannels& channels, CurvesParams& curves);
void applyCurves(FloatImage& image, const CurvesParams& curves);

const CorrectionGroup& levelsAndCurvesGroup();

} // namespace Orv::render
