#pragma once

#include "render/Corrections.h"

#include <orvengine/Aperture.h>

namespace Orv::render::analog {

// "FerrikBokehEllipse": the image out of focus outside a sharp zone, each
// point of light spread over the shape of the lens's aperture. The zone is
// an ellipse about the centre ("BokehSwitcher" 0) or a band through it (any
// other value), shaped as the filter's decorations draw them; radii are
// fractions of half the output's diagonal, as the decorations give them.
struct BokehParams {
    bool tilt = false;
    float centerX = 0.5f, centerY = 0.5f; // normalised input coordinates
    float innerRadiusX = 0.2f, innerRadiusY = 0.2f; // 0..1: radius = value * 0.98 + 0.02
    float outerRadiusFactor = 2.0f;                 // 1.5..5
    float alpha = 0.0f;                             // degrees, counter-clockwise on the screen
    float lowerPositive = 0.15f, lowerNegative = 0.15f; // tilt: sharp half-widths, value * 0.96 + 0.02
    float upperPositive = 0.35f, upperNegative = 0.35f; //       and with the transition, value * 0.96 + 0.04
    VelBokehApertureParams aperture;
    float radius = 0.0f;     // of the blur, a fraction of the full diagonal
    float brightness = 0.0f; // 0..1: how much more the highlights weigh
    bool active() const { return radius > 0.0f; }
    // Pixels of a level the blur reads around a pixel.
    int reach(int inputWidth, int inputHeight, int level) const;
};

inline constexpr float kMaxBokehRadius = 0.02f;

void applyBokeh(FloatImage& band, const BandGeometry& geometry, const BokehParams& params);

} // namespace Orv::render::analog
