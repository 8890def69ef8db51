#pragma once

#include "corrections/CorrectionGroup.h"
#include "corrections/analog/TexturePlacement.h"

#include <memory>

namespace Orv::render::analog {

// "FerrikTextures": the relief of a paper, canvas or plate (the engine's
// surfaces) modulating the image; papers and canvases in tiles, plates and
// film over the whole output.
struct SurfaceParams {
    std::shared_ptr<const Texture> texture; // relief around 0
    TexturePlacement placement;
    float strength = 0.0f; // 0..1
    bool active() const { return texture && strength > 0.0f; }
};

void applySurface(FloatImage& band, const BandGeometry& geometry, const SurfaceParams& params);

const CorrectionGroup& surfaceGroup();

} // namespace Orv::render::analog
