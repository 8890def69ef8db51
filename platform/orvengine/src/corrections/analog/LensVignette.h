#pragma once

#include "corrections/CorrectionGroup.h"

namespace Orv::render::analog {

// "FerrikLensVignette": light falls off outside a rounded outline about a
// centre, the outline the filter's decoration draws: half sizes
// (D - shape * max(H - W, 0) / 200) * S and (D - shape * max(W - H, 0) / 200)
// * S, D the half diagonal and S = 1 - size / 200, corners rounded by
// (1 - shape / 200) of the smaller half size; outside it the light changes
// over a width set by the transition.
struct LensVignetteParams {
    float strength = 0.0f;   // -1 darkens outside the outline .. 1 lightens
    float size = 0.0f;       // vigSize 0..100
    float shape = 0.0f;      // vigShape 0 round .. 100 nearly rectangular
    float transition = 0.5f; // 0..1
    float centerX = 0.5f, centerY = 0.5f; // normalised input coordinates
    bool active() const { return strength != 0.0f; }
};

// On linear light.
void applyLensVignette(FloatImage& band, const BandGeometry& geometry, const LensVignetteParams& params);

const CorrectionGroup& lensVignetteGroup();

} // namespace Orv::render::analog
