#pragma once

#include "render/FloatImage.h"
#include "render/NoiseProfile.h"

namespace Orv::render {

// The second pass of the noise reduction, which gives fine texture back. In
// 8 x 8 blocks of the cosine transform, every 4 pixels on the whole image's
// grid, each coefficient z of the noisy band keeps the share
// s / (s + beta sigma^2) of it, s being the power of the signal there as the
// first pass (at half the strength) shows it above the noise of the block's
// brightness: where the first pass kept texture the band's own detail
// passes, where it found noise alone the noise goes. The block's mean comes
// from the first pass. It adapts to the texture block by block:
// - where the band's own coefficients hold well more than noise (fur,
//   fabric, foliage), a coefficient far above the noise counts as signal
//   even where the first pass smoothed it away; where the first pass
//   flattened a block that holds more than noise (dark foliage under strong
//   noise), sooner;
// - where the full-strength luminance explains the block, the band less
//   that luminance being noise alone (an edge, a line), the block takes that
//   luminance, which averaged along the edge;
// - blocks that let more through count for less where they overlap.
struct WienerShrink {
    // Multiplies sigma^2 for Y and for U and V; 0 leaves that group as the
    // first pass made it.
    float beta[2] = {0.0f, 0.0f};
    // The first pass's own noise, as a share of sigma^2, taken off the power
    // its coefficients show.
    float residue[2] = {0.0f, 0.0f};

    bool active() const { return beta[0] > 0.0f || beta[1] > 0.0f; }
    // At the noise reduction's strengths (0 none, 1 recommended, 2 strongest).
    static WienerShrink atStrengths(float luminance, float chrominance);
};

// How far a pixel's result reads beyond the first pass's.
inline constexpr int kWienerReach = 7;
// How far it reads the first pass: down and across the blocks that cover
// it, and along the rows also their neighbours', whose noise follows the
// first pass's brightness.
inline constexpr int kWienerReachAcross = 7;
inline constexpr int kWienerReachAlong = 11;

// `noisy` and `pilot` (the first pass) are Y, U, V planes of one band whose
// first pixel is (originX, originY) in the image, `strongLuma` (one plane,
// or none) the full-strength luminance; `rgb` (three planes of the band's
// size) gets the result, back in RGB. A block is only used where it lies
// wholly inside the band, so no pixel depends on how the image was cut.
// Only the pixels of `needed` (empty: all) are sure to get the result; the
// others get one that is finite. `rgb` may be `noisy` itself: a row gets its
// result only once no block reads it any more.
void applyWienerShrink(const FloatImage& noisy, const FloatImage& pilot, const FloatImage* strongLuma, int originX,
                       int originY, const NoiseProfile& profile, const WienerShrink& shrink, FloatImage& rgb,
                       const PixelRect& needed = {});

} // namespace Orv::render
