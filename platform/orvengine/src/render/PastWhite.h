#pragma once

namespace Orv::render {

// An output of bounded range (8 or 16 bits) cannot hold a color beyond
// white. Clipping each channel on its own would turn it into another hue
// (an orange highlight yellow, a pale sky cyan) and then stop it short of
// white; instead such a color goes towards white as itself: at constant
// luminance towards the gray of its luminance, just far enough that its
// brightest channel is white, and white where the luminance itself is.
// Colors within white are left exactly as they are. p-domain planes.

// Whether any of the n pixels has a channel beyond white (or one that is
// not a number, which the encoding's clipping takes care of).
bool anyBeyondWhite(const float* r, const float* g, const float* b, int n);

// The n pixels with every color beyond white brought to white's side as
// above, into the out planes (which may be the in planes).
void bringTowardsWhite(const float* r, const float* g, const float* b, float* outR, float* outG, float* outB,
                       int n);

} // namespace Orv::render
