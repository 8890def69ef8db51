#pragma once

#include "corrections/CorrectionGroup.h"

namespace Orv::render {

// Unsharp mask on the luminance: radius is the Gaussian sigma, amount the
// gain of the detail (1 = 100 %), threshold the smallest detail (in 0..1 of
// the encoded range) that is sharpened.
struct SharpenParams {
    float radius = 0.0f;
    float amount = 0.0f;
    float threshold = 0.0f;
    bool active() const { return amount > 0.0f && radius > 0.0f; }
    int reach() const;
};

const CorrectionGroup& sharpeningGroup();

} // namespace Orv::render
