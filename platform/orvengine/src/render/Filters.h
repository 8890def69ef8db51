#pragma once

#include <vector>

namespace Orv::render {

// Spatial filters on one float plane of `width` x `height` with row stride
// `stride`. Pixels beyond the plane repeat the edge pixel. Source and
// destination may be the same plane. Scratch space comes from per-thread
// buffers that only grow, so steady-state calls do not allocate.

// Mean over a (2r+1) x (2r+1) box.
void boxBlur(const float* src, float* dst, int width, int height, int stride, int radius);

// Three box passes: close to a Gaussian with sigma = sqrt(r (r + 1)).
void smoothBlur(const float* src, float* dst, int width, int height, int stride, int radius);
// The box radius whose three passes come closest to a Gaussian of sigma.
int boxRadiusForSigma(float sigma);

// The least value over a (2r+1) x (2r+1) box (an erosion), in constant time
// per pixel whatever the radius.
void minFilter(const float* src, float* dst, int width, int height, int stride, int radius);

// A true Gaussian with an explicit kernel; for the small radii of sharpening.
void gaussianBlur(const float* src, float* dst, int width, int height, int stride, float sigma);
// How far (in pixels) gaussianBlur reads around a pixel.
int gaussianReach(float sigma);

} // namespace Orv::render
