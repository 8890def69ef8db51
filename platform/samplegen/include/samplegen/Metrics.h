#pragma once

// How far an 8-bit frame is from a reference frame of the same scene: what
// noise-reduction tests and benchmarks measure. Samples are read as sRGB.
#include "samplegen/RgbImage.h"

#include <cstdint>

namespace samplegen {

// Adds Gaussian noise of `sigma` code values to every sample of an 8-bit
// frame, independent per channel, rounded and clipped; the same seed gives
// the same noise.
void addGaussianNoise(RgbImage& image, double sigma, std::uint64_t seed);

// Peak signal-to-noise ratio in dB over all samples (infinite for equal frames).
double psnr(const RgbImage& reference, const RgbImage& image);
double psnr(const RgbImage& reference, const RgbImage& image, const Rect& area);

// Structural similarity (11 x 11 Gaussian window of sigma 1.5), the mean of
// the three channels; over an area, the mean of the windows centred in it,
// each as it is in the whole frame.
double ssim(const RgbImage& reference, const RgbImage& image);
double ssim(const RgbImage& reference, const RgbImage& image, const Rect& area);

// CIELAB chroma C*ab (D65) of the mean color of an area.
double chroma(const RgbImage& image, const Rect& area);

} // namespace samplegen
