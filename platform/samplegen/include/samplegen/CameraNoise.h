#pragma once

#include "samplegen/NoiseModel.h"

#include <array>

namespace samplegen {

// How the camera makes colour pixels from its one-colour sensor samples.
enum class Demosaic {
    None,              // every pixel records all three channels, each with its own noise
    Bilinear,          // a missing channel is the mean of its nearest samples
    GradientCorrected, // the same, corrected by the local gradient of the sampled channel
};

// A camera's noise as it reaches the picture: the frame's linear signal,
// divided by the white-balance gains, is sampled through an RGGB Bayer
// pattern (red at even rows and columns, blue at odd ones); every sensor
// sample gets its own shot and read noise (NoiseModel::sigma of the raw
// signal); the mosaic is demosaicked and multiplied by the gains again. The
// noise is therefore signal-dependent, differs per channel (the channel with
// the largest gain is the noisiest) and is spatially correlated (each sample's
// noise spreads over the pixels interpolated from it).
struct CameraPipeline {
    Demosaic demosaic = Demosaic::None;
    // Daylight gains of a typical sensor, whose green is the most sensitive.
    std::array<float, 3> whiteBalance{1.9f, 1.0f, 2.3f};

    bool mosaicked() const { return demosaic != Demosaic::None; }
};

// The demosaicking filters: for output channel c at a pixel of Bayer phase
// p = 2 * (y & 1) + (x & 1), the weights of the 5 x 5 raw samples around it
// (row-major, the pixel in the middle).
using DemosaicKernel = std::array<float, 25>;
const DemosaicKernel& demosaicKernel(Demosaic method, int channel, int phase);
// The colour a raw sample at phase p records: 0 red, 1 green, 2 blue.
inline int bayerChannel(int phase) { return phase == 0 ? 0 : phase == 3 ? 2 : 1; }

// The standard deviation of channel c's noise in a flat area of the given
// linear colour (after white balance), as the pipeline makes it: the root
// mean square over the four Bayer phases, the raw samples' variances weighted
// by the squares of the demosaicking filter's taps. With Demosaic::None it is
// the model's sigma of that channel's signal.
float cameraNoiseSigma(const NoiseModel& noise, const CameraPipeline& camera, int channel,
                       const std::array<float, 3>& linear);

} // namespace samplegen
