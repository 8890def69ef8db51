#pragma once

#include "corrections/CorrectionGroup.h"

#include <array>

namespace Orv::render {

// Haze removal by the dark channel: where even the darkest channel of a
// neighbourhood is bright, haze of the airlight's color veils the scene; the
// veil's transmission is estimated from that, smoothed, and taken out.
struct HazeParams {
    float strength = 0.0f;              // 0..1
    float radius = 0.0f;                // of the neighbourhood, full-resolution pixels
    std::array<float, 3> airlight{1.0f, 1.0f, 1.0f}; // p-domain, of the whole image
    int levelRadius = 0;                // pixels of the level
    bool active() const { return strength > 0.0f && levelRadius > 0; }
};

const CorrectionGroup& hazeRemovalGroup();

} // namespace Orv::render
