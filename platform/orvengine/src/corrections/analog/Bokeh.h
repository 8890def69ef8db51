#pragma once

#include "corrections/CorrectionGroup.h"
#include "corrections/analog/Zones.h"

#include <orvengine/Aperture.h>

namespace Orv::render::analog {

// "FerrikBokehEllipse": the image out of focus outside a sharp zone, each
// point of light spread over the shape of the lens's aperture (the shape of
// the aperture picture). The zone is an ellipse about the centre
// ("BokehSwitcher" 0) or a band through it (any other value), shaped as the
// filter's decorations draw them, in fractions of half the output's
// diagonal.
struct BokehParams {
    bool tilt = false;
    float centerX = 0.5f, centerY = 0.5f; // normalised input coordinates
    EllipseParams zone;                   // the ellipse; its angle also turns the band
    float lowerPositive = 0.15f, lowerNegative = 0.15f; // band: sharp half-widths, value * 0.96 + 0.02
    float upperPositive = 0.35f, upperNegative = 0.35f; //       with the transition, value * 0.96 + 0.04
    VelBokehApertureParams aperture;
    float radius = 0.0f;      // of the blur, a fraction of the full diagonal
    float brightness = 0.0f;  // 0..1: how much more the highlights weigh
    float levelRadius = 0.0f; // pixels of the level being rendered
    bool active() const { return levelRadius >= 0.5f; }
    int reach() const;
};

inline constexpr float kMaxBokehRadius = 0.02f;

// On linear light.
void applyBokeh(FloatImage& band, const BandGeometry& geometry, const BokehParams& params);

const CorrectionGroup& bokehGroup();

} // namespace Orv::render::analog
