#pragma once

#include "corrections/CorrectionGroup.h"
#include "corrections/analog/Spiral.h"
#include "corrections/analog/Texture.h"

#include <memory>
#include <string>

namespace Orv::render::analog {

// "DoubleExposure": a second image exposed over the first, in the frame its
// decoration draws: its middle at the centre, (scaleFactor - 1) / 6 + 0.3 of
// the output's width and height, turned counter-clockwise on the screen by
// the angle. It may have a zoom-and-rotate blur of its own about its second
// point. While no file is named, the engine's own sky of clouds is the
// second exposure.
struct DoubleExposureParams {
    enum class Blend { Screen, Lighten, Darken, Multiply, Normal };
    std::shared_ptr<const Texture> image; // linear working RGB
    float centerX = 0.5f, centerY = 0.5f; // normalised input coordinates
    float scaleFactor = 4.0f;             // 1..4
    float angle = 0.0f;                   // degrees
    float opacity = 0.0f;                 // 0..1
    Blend blend = Blend::Screen;
    SpiralParams blur;
    bool active() const { return image && opacity > 0.0f; }
};

// On linear light.
void applyDoubleExposure(FloatImage& band, const BandGeometry& geometry, const DoubleExposureParams& params);

const CorrectionGroup& doubleExposureGroup();

} // namespace Orv::render::analog
