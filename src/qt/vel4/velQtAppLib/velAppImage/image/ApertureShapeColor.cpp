/*
 * Defines the shared colour once; equal components make it neutral.
 */
#include "image/ApertureShapeColor.h"

namespace ui::image {

const Orv::Color kApertureShapeColor(Orv::ColorSpace::sRGBColorSpace(), 0.592f, 0.592f, 0.592f);

} // namespace ui::image
