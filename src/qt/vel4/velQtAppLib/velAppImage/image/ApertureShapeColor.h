#pragma once

#include <orv/ColorSpace.h>

namespace ui::image {

// The colour in which the engine draws the bokeh decoration's aperture
// shape: a mid grey in sRGB.
extern const Orv::Color kApertureShapeColor;

} // namespace ui::image
