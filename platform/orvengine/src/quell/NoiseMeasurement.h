#pragma once

#include "render/SourceImage.h"

#include <orv/Value.h>

// What a render with "QuellActive" tells of the image's noise, besides the
// rendered area's figures: the noise data of the image ("QuellEstimationProfile")
// and the areas measured ("QuellMeasureRectangles", normalised {"x", "y",
// "width", "height"}). "QuellMeasureMethod" "Manual" measures inside the
// "QuellMeasureManualRectangles"; anything else measures the whole image.
namespace Orv::quell {

void addNoiseMeasurement(const render::SourceImage& source, const IReadableDictionary& parameters, Dictionary& out);

// A rectangle of full-resolution pixels as the measurement's rectangles
// give it: {"x", "y", "width", "height"}, normalised to the image.
Value normalisedRectangle(const render::PixelRect& r, int width, int height);

} // namespace Orv::quell
