#pragma once

#include "render/FloatImage.h"
#include "render/SourceImage.h"

namespace Orv::render {

// Global tone mapping of high-dynamic-range input, keyed to the image's own
// exposure (for a merge, the reference frame's): luminance up to a knee is
// kept as it is, so mid-tones keep their lightness and chroma, and the
// highlights above it are rolled off so that the brightest part of the image
// (its 99.9th percentile) lands on white. Colors keep their ratios, then the
// ones the output cannot hold are desaturated at constant luminance into the
// gamut before anything clips.
struct ToneMapParams {
    bool active = false;
    float exposure = 0.0f;     // EV, before compression
    float compression = 0.5f;  // 0 none (highlights clip) .. 1 strongest (knee at 0.2)
    float saturation = 0.0f;   // -1..1, after compression
    // -1..1: the luminance's range around the image's log average pulled
    // in (positive, an exponent down to 0.5) or spread (negative, up to 1.5).
    float rangeCompression = 0.0f;
};

class ToneMapper {
public:
    ToneMapper(const ToneMapParams& params, const SourceImage::Statistics& statistics);

    // The tone curve on linear luminance.
    float curve(float luminance) const;
    // Linear working RGB in, linear working RGB out, inside the unit cube
    // but for luminance above white.
    void apply(float& r, float& g, float& b) const;
    void apply(FloatImage& band) const;

private:
    float ranged(float exposed) const;
    // The roll-off above the knee, on a value after the range compression,
    // and its slope there.
    float shoulder(float x) const;
    float shoulderSlope(float x) const;
    float m_gain = 1.0f;
    float m_knee = 1.0f;
    float m_white = 1.0f; // in units above the knee
    float m_saturation = 1.0f;
    float m_anchor = 1.0f;   // the log average, exposed
    float m_exponent = 1.0f; // of the range compression
};

} // namespace Orv::render
