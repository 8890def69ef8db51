#pragma once

#include "merge/AnalysisPlanes.h"
#include "merge/Similarity.h"

#include <memory>

namespace Orv::merge {

struct Alignment {
    Similarity transform; // full-resolution coordinates
    // 0..1: the share of the detailed areas that agree with the transform,
    // times how well they match; low when the image has too little detail
    // or the frames disagree.
    double confidence = 0.0;
};

// Below this the merge warns that a frame may be misplaced.
inline constexpr double kLowAlignmentConfidence = 0.5;

// Finds where frames lie on the reference, as similarity transforms at
// sub-pixel precision. Works on the logarithm of the luminance, so that exposure and a
// camera's tone curve do not matter: median-threshold bitmaps of a coarse
// level find the shift (up to maxShift full-resolution pixels), then, from
// coarse to fine, tiles with detail are matched by Lucas-Kanade on locally
// normalised values and the transform is fitted to their shifts, tiles that
// disagree (moving things) weighed down. The reference's pyramid is made
// once for all frames; every frame must have the reference's size.
class Aligner {
public:
    Aligner(const AnalysisPlanes& reference, int width, int height);
    Alignment align(const AnalysisPlanes& frame, double maxShift) const;

private:
    struct Pyramid;
    std::shared_ptr<const Pyramid> m_reference;
    int m_width, m_height, m_base;
};

} // namespace Orv::merge
