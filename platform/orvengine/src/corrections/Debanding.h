#pragma once

#include "corrections/CorrectionGroup.h"

namespace Orv::render {

// Banding (rows or columns a little brighter or darker than their
// neighbours, as sensor read-out leaves them) taken out: what is left of
// each pixel after the mean of its neighbours across the bands, limited to
// faint values and averaged along the band, is what the band adds there.
struct DebandingParams {
    float strength = 0.0f;  // 0..1 of the banding taken out
    bool vertical = false;  // the bands run down the image (columns)
    int along = 0, across = 0; // window radii, pixels of the level
    bool active() const { return strength > 0.0f; }
};

const CorrectionGroup& debandingGroup();

} // namespace Orv::render
