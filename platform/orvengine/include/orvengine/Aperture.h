#pragma once

#include <orv/ColorSpace.h>
#include <orv/PixelData.h>

#include <cstdint>
#include <memory>

namespace Orv {

// The shape of a lens aperture. type 0 is round; types 1 to 6 have 3 to 8
// straight blades (type + 2); type 7 is a five-pointed star. rotation turns
// the shape clockwise, in degrees. parameter (0..1) bends the blades towards
// a circle (0 straight, 1 round) or, for the star, sets the depth of its
// points (0 a pentagon, 1 the deepest).
struct VelBokehApertureParams {
    std::int32_t type = 0;
    float rotation = 0.0f;
    float parameter = 0.0f;
};

inline constexpr std::int32_t kApertureTypeCount = 8;
// Pictures larger than this on a side are not drawn.
inline constexpr std::int32_t kMaxAperturePictureSide = 4096;

// A picture of the aperture: a square of 2 * (radius + margin) pixels, the
// shape of the given radius in its middle filled with the color (read as
// sRGB), transparent around it; 8-bit RGBA with premultiplied alpha
// (kSampleLayoutRGBA). quality 0..10 samples each pixel on a grid of
// (quality + 1)^2 points for smooth edges; softness widens the edge by that
// many pixels (0: only antialiased). Null for a type not listed, a radius
// below 1, a negative margin or softness, or a picture beyond the largest
// side. Safe to call from any thread.
std::unique_ptr<PixelData> VelGetApertureImage(const VelBokehApertureParams& params, std::int32_t radius,
                                               std::int32_t margin, std::int32_t quality, const Color& color,
                                               float softness);

} // namespace Orv
