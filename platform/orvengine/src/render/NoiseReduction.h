#pragma once

#include "render/FloatImage.h"
#include "render/NoiseProfile.h"

#include <functional>

namespace Orv::render {

// Noise reduction by patch similarity: every pixel becomes a weighted mean
// of the pixels around it whose 3 x 3 neighbourhoods look like its own,
// judged in units of the measured noise of their brightness. Luminance and
// color get weights of their own strength from the same comparison, which
// sees all three channels: a small saturated detail or a colored edge
// matches nothing across it and keeps its color.
struct NoiseParams {
    // 0 none, 1 the recommended strength, 2 the strongest.
    float luminance = 0.0f;
    float chrominance = 0.0f;
    // The factor the edge preservation put on the luminance strength.
    float edgePreservation = 1.0f;
    // The noise of the level being rendered.
    NoiseProfile profile;
    // Candidates within (2 r + 1)^2.
    int searchRadius = 3;
    // 2: the band and its half, where the half stands in for the lowest
    // frequencies; 3: also its quarter, for noise spread over neighbouring
    // pixels; 1: the band alone.
    int scales = 2;
    // The second pass that gives fine texture back (render/NoiseReductionWiener.h).
    bool keepTexture = true;

    bool active() const { return luminance > 0.0f || chrominance > 0.0f; }
    // How far a pixel's result reads: the search window and the patch, and
    // the coarser scale's cells.
    int reach() const;
    // These strengths at a scale level, with the image's full-resolution
    // noise. From level 2 on, where the noise is a quarter or less and
    // texture of a few pixels is averaged away, the band alone in a 5 x 5
    // window without the second pass, which keeps previews quick.
    NoiseParams atLevel(const NoiseProfile& fullResolution, int level) const;
};

// `needed` (image coordinates; empty: the whole image) bounds the pixels
// whose result is used. They come out as when the whole image is filtered;
// the others come out finite but otherwise unspecified, and no work goes
// into them beyond what the needed pixels read.
void applyNoiseReduction(FloatImage& image, int originX, int originY, const NoiseParams& params,
                         const PixelRect& needed = {});

// The profile measured on an image of width x height pixels, with a weaker
// luminance where the reduction at the recommended strength would take off
// texture that looks like the noise (moss or grass throughout, under strong
// noise). `fetch` fills an image with the p-domain RGB of a rectangle.
NoiseProfile sparingNoiseLikeTexture(const NoiseProfile& profile, int width, int height,
                                     const std::function<void(const PixelRect&, FloatImage&)>& fetch);

} // namespace Orv::render
