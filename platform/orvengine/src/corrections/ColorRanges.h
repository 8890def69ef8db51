#pragma once

#include "corrections/CorrectionGroup.h"

#include <array>
#include <vector>

namespace Orv::render {

// Color ranges: the noise reduction, the output sharpening and the
// pre-sharpening tuned by the colors of the image. Each range has a color
// and its own strengths; every pixel takes the strengths of the ranges
// whose colors it is like (a soft partition of the colors, in luminance and
// chroma), so a range changes only the pixels of its colors. The group
// computes, for each band, a plane per strength that the noise reduction
// and the sharpening read.
struct ColorRange {
    std::array<float, 3> color{}; // p-domain
    std::array<float, 2> strength{}; // 0..2 (the sliders / 100)
    float luma = 0.0f;               // of the color
};
struct ColorRangeSet {
    bool active = false;
    std::vector<ColorRange> ranges;
    int strengths = 1;
    float largest(int which) const;
};
struct ColorRangesParams {
    ColorRangeSet noise;            // "QuellColorRangeParams": luminance and color noise
    ColorRangeSet outputSharpening; // "OutputRazodivazColorRangeParams": its strength
    ColorRangeSet preSharpening;    // "VorUduzorariColorRangeParams": its opacity
    bool active() const { return noise.active || outputSharpening.active || preSharpening.active; }
};

// The planes the group fills (BandPlanes::filled): strengths per pixel.
inline constexpr int kNoiseLuminanceStrengthSlot = 0xC0100;
inline constexpr int kNoiseColorStrengthSlot = 0xC0101;
inline constexpr int kOutputSharpeningStrengthSlot = 0xC0102;
inline constexpr int kPreSharpeningOpacitySlot = 0xC0103;

// The strengths of a set at a pixel of p-domain color (r, g, b).
void rangeStrengths(const ColorRangeSet& set, float r, float g, float b, float* strengths);

const CorrectionGroup& colorRangesGroup();

} // namespace Orv::render
