#pragma once

#include "corrections/CorrectionGroup.h"

namespace Orv::render {

// Split toning of the shadows and the highlights.
struct ToningParams {
    float strength = 0.0f; // 0..1, overall
    float lowHue = 30.0f;
    float lowStrength = 0.0f;
    float highHue = 50.0f;
    float highStrength = 0.0f;
    float balance = 0.0f;  // -1..1: where shadows end and highlights begin
    bool active() const { return strength > 0.0f && (lowStrength > 0.0f || highStrength > 0.0f); }
};
void applyToning(FloatImage& image, const ToningParams& params);

const CorrectionGroup& toningGroup();

} // namespace Orv::render
