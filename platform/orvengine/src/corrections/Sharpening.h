#pragma once

#include "corrections/CorrectionGroup.h"

#include <memory>

namespace Orv::render {

struct LocalAdjustment;

// Unsharp mask on the luminance: radius is the Gaussian sigma, amount the
// gain of the detail (1 = 100 %), threshold the smallest detail (in 0..1 of
// the encoded range) that is sharpened.
struct SharpenParams {
    float radius = 0.0f;
    float amount = 0.0f;
    float threshold = 0.0f;
    // The shares of the amount that the output sharpening and the
    // pre-sharpening set, which color ranges replace by their own per pixel.
    float outputAmount = 0.0f;
    float preAmount = 0.0f;
    // The control points that set the pre-sharpening's opacity in their
    // areas, over the global opacity `preBase`, of a pre-sharpening of gain
    // `preStrength`; null without such points.
    std::shared_ptr<const std::vector<LocalAdjustment>> prePoints;
    float preStrength = 0.0f;
    float preBase = 1.0f;
    // 0..1: less sharpening of the faintest detail (noise, flat areas).
    float adaptive = 0.0f;
    // -1..1: toward the flat areas (negative) or the edges (positive).
    float edgeBalance = 0.0f;
    bool active() const { return amount > 0.0f && radius > 0.0f; }
    bool perPixel() const { return adaptive > 0.0f || edgeBalance != 0.0f; }
    int reach() const;
};

// How much of the unsharp-mask detail d a pixel gets, relative to the
// amount: the adaptive and edge-balance weights.
float sharpenWeight(const SharpenParams& params, float detail);

const CorrectionGroup& sharpeningGroup();

} // namespace Orv::render
