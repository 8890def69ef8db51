#pragma once

#include "render/Corrections.h"
#include "render/analog/Texture.h"

#include <memory>

// The effects that lay one of the engine's textures over the image: light
// leaks (colored light added, as light fogs film), dirt and scratches (a
// mask drawn towards dark or light) and surfaces (paper, canvas, plates: a
// relief that modulates the image).
namespace Orv::render::analog {

// Where a texture lies: its middle at a point (normalised input
// coordinates), turned by an angle (degrees, clockwise on the screen),
// covering the output, or in tiles of a share of the output's longer side.
struct TexturePlacement {
    float centerX = 0.5f, centerY = 0.5f;
    float rotation = 0.0f;
    float tile = 0.0f; // 0: one texture over the whole output
};

struct LightLeakParams {
    std::shared_ptr<const Texture> texture; // RGB light
    TexturePlacement placement;
    float strength = 0.0f; // 0..1
    float hue = 0.0f;      // degrees the leak's colors turn
    bool active() const { return texture && strength > 0.0f; }
};
void applyLightLeak(FloatImage& band, const BandGeometry& geometry, const LightLeakParams& params);

struct DirtParams {
    std::shared_ptr<const Texture> texture; // mask
    TexturePlacement placement;
    float strength = 0.0f;  // 0..1
    float lightness = 1.0f; // -1 dark dirt (on a print) .. 1 light (on a negative)
    bool active() const { return texture && strength > 0.0f; }
};
void applyDirt(FloatImage& band, const BandGeometry& geometry, const DirtParams& params);

struct SurfaceParams {
    std::shared_ptr<const Texture> texture; // relief around 0
    TexturePlacement placement;
    float strength = 0.0f; // 0..1
    bool active() const { return texture && strength > 0.0f; }
};
void applySurface(FloatImage& band, const BandGeometry& geometry, const SurfaceParams& params);

} // namespace Orv::render::analog
