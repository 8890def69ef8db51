#pragma once

#include "render/Corrections.h"
#include "render/analog/Spiral.h"
#include "render/analog/Texture.h"

#include <memory>
#include <string>

namespace Orv::render::analog {

// "DoubleExposure": a second image exposed over the first, in the frame its
// decoration draws: its middle at the centre, (scaleFactor - 1) / 6 + 0.3 of
// the output's width and height, turned counter-clockwise on the screen by
// the angle. It may have a zoom-and-rotate blur of its own about its second
// point.
struct DoubleExposureParams {
    enum class Blend { Screen, Lighten, Darken, Multiply, Normal };
    std::shared_ptr<const Texture> image; // linear working RGB
    float centerX = 0.5f, centerY = 0.5f; // normalised input coordinates
    float scaleFactor = 1.0f;             // 1..4
    float angle = 0.0f;                   // degrees
    float opacity = 0.0f;                 // 0..1
    Blend blend = Blend::Screen;
    SpiralParams blur;
    bool active() const { return image && opacity > 0.0f; }
};

// The blend mode of an engine value; Screen for any other text.
DoubleExposureParams::Blend blendMode(const std::string& name);

void applyDoubleExposure(FloatImage& band, const BandGeometry& geometry, const DoubleExposureParams& params);

} // namespace Orv::render::analog
