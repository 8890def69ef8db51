#pragma once

#include "merge/Similarity.h"
#include "render/FloatImage.h"
#include "render/SourceImage.h"

#include <functional>

namespace Orv::merge {

// What the analysis of one frame reads of it, made in a single pass over its
// stored pixels: the linear luminance at the alignment level and linear RGB
// at the coarser ghost level, each pixel the mean of the full-resolution
// pixels it covers. No full-resolution copy is made.
struct AnalysisPlanes {
    int alignLevel = 0;
    int ghostLevel = 0;
    render::FloatImage luma; // one channel
    render::FloatImage rgb;  // three channels
};

// The levels the analysis works at for an image size: alignment at the
// finest level of at most 8 megapixels, ghosts at the finest level (at least
// 1) whose longer side is at most 1024.
int alignmentLevel(int width, int height);
int ghostLevel(int width, int height);

// Decodes the image once, on all cores. False when poll (called with the
// share done) stopped it.
bool makeAnalysisPlanes(const render::SourceImage& image, AnalysisPlanes& planes,
                        const std::function<bool(double)>& poll = {});

// Mean luminance of the planes, encoded with the sRGB curve (0..1).
float averageBrightness(const AnalysisPlanes& planes);

// The exposure of a frame relative to the reference (a linear factor): the
// median ratio of their luminance where both show it well, the frame laid
// onto the reference through its transform. 1 when too little overlaps.
double relativeExposure(const AnalysisPlanes& reference, const AnalysisPlanes& frame, const Similarity& toFrame);

} // namespace Orv::merge
