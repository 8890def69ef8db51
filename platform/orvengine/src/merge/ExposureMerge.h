#pragma once

#include "merge/GhostWeights.h"
#include "merge/Similarity.h"
#include "render/SourceImage.h"

#include <functional>
#include <memory>
#include <vector>

namespace Orv::merge {

struct MergeFrame {
    const render::SourceImage* image = nullptr;
    Similarity toFrame;    // full resolution
    bool warp = false;     // false: the frame lies on the reference as it is
    double exposure = 1.0; // linear, relative to the reference
};

// Merges the frames into linear working RGB of the reference's size
// (interleaved, 3 floats a pixel) at the reference's exposure. Each frame is
// laid onto the reference through its transform (bicubic), each pixel
// weighted by how well exposed it is and by the ghost weights; the frame
// that decides a region always has a say there. Where nothing is usable,
// bright pixels come from the darkest agreeing frame and dark ones from the
// brightest, into the caller's buffer of 3 x width x height floats. False
// when poll (called with the share done) stopped it.
bool mergeExposures(const std::vector<MergeFrame>& frames, int reference, const GhostWeights& ghosts, float* out,
                    const std::function<bool(double)>& poll);

// Interleaved samples of a frame laid onto the reference: the stored
// encoding is kept and interpolated (bicubic, clamped to the sample range);
// what lies outside the frame is black. For showing a pre-processed input.
void warpStoredPixels(const render::SourcePixels& source, const Similarity& toFrame, std::vector<std::uint8_t>& out);

} // namespace Orv::merge
