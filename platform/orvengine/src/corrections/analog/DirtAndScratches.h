#pragma once

#include "corrections/CorrectionGroup.h"
#include "corrections/analog/TexturePlacement.h"

#include <memory>

namespace Orv::render::analog {

// "FerrikTextureDirt": dust, scratches and fibres from one of the engine's
// dirt masks, drawn towards dark (dirt on a print) or light (on a negative).
struct DirtParams {
    std::shared_ptr<const Texture> texture; // mask
    TexturePlacement placement;
    float strength = 0.0f;  // 0..1
    float lightness = 1.0f; // -1 dark .. 1 light
    bool active() const { return texture && strength > 0.0f; }
};

void applyDirt(FloatImage& band, const BandGeometry& geometry, const DirtParams& params);

const CorrectionGroup& dirtGroup();

} // namespace Orv::render::analog
