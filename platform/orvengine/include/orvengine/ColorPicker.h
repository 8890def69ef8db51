#pragma once

#include <orv/ColorSpace.h>
#include <orv/Value.h>

namespace Orv {

// The local slider values that turn the color `from` into `to` as closely as
// they can: "TamberBrightness", "TamberSaturation", "TamberHue",
// "TamberRed", "TamberGreen" and "TamberBlue" (doubles within their ranges),
// for a local adjustment whose reference color is `from`. The colors are
// read in their own color spaces (sRGB when they have none).
Dictionary ConvertTamberColorPickerParameter(const Color& from, const Color& to);

} // namespace Orv
