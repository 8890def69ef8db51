#pragma once

#include "render/SourceImage.h"

#include <functional>
#include <vector>

namespace Orv::render {

// Mean luminance of an image, encoded (sRGB curve, 0..1), at its statistics level.
float averageBrightness(const SourceImage& image);

// The shift (dx, dy) that best lays `image` onto `reference`: reference
// pixel (x, y) shows what image pixel (x + dx, y + dy) shows. Median
// threshold bitmaps compared coarse to fine, so that differently exposed
// frames align; at most maxShift pixels each way.
void alignTranslation(const SourceImage& reference, const SourceImage& image, int maxShift, int& dx, int& dy);

// Exposure of `image` relative to `reference` (a linear factor) from the
// pixels both show well exposed.
double relativeExposure(const SourceImage& reference, const SourceImage& image, int dx, int dy);

struct MergeInput {
    const SourceImage* image = nullptr;
    double exposure = 1.0; // linear factor relative to the reference
    int dx = 0;
    int dy = 0;
};

// Merges the inputs into linear working RGB of the reference's size
// (interleaved, 3 floats a pixel), scaled to the reference's exposure: each
// input's pixels are weighted by how well exposed they are; where the
// reference is well exposed, inputs that disagree with it (moving things)
// lose weight as ghostReduction (0..1) grows. False when poll stopped it.
bool mergeExposures(const std::vector<MergeInput>& inputs, int reference, float ghostReduction,
                    std::vector<float>& out, const std::function<bool(double)>& poll);

} // namespace Orv::render
