// The aperture picture: a polygon (or circle) of blades, drawn by coverage
// with supersampled edges. Everything it uses is its own, so it may run on
// any thread.
#include <orvengine/Aperture.h>

#include "aperture/ApertureOutline.h"
#include "engine/EngineLog.h"

#include <orv/ColorTransform.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Orv {

namespace {

// How much of a sample lies inside: a step, or a ramp `softness` pixels wide.
double inside(double edge, double distance, double softness)
{
    // The step also keeps a softness of 0 out of the division below.
    if (softness <= 0.0)
        return distance <= edge ? 1.0 : 0.0;
    // The ramp is centred on the edge: with an edge of 100 and a softness of 4, a distance of 98
    // gives 1, 100 gives 0.5 and 102 gives 0.
    return std::clamp((edge - distance) / softness + 0.5, 0.0, 1.0);
}

// Gives the colour as three sRGB floats in 0..1. The components are taken as they stand when the
// colour has no space, when its space equals sRGB or has no profile, or when the transform is not
// valid.
std::array<float, 3> srgbComponents(const Color& color)
{
    std::array<float, 3> c = color.GetRGB();
    const ColorSpace* space = color.GetColorSpace();
    const ColorSpace& srgb = *ColorSpace::sRGBColorSpace();
    if (space && space != &srgb && space->IsProfileCreated() && !space->Equals(srgb)) {
        const bool gray = space->GetProfileType() == ColorSpace::kProfileTypeGray;
        const ColorTransform transform(*space, kSampleTypeFloat32, gray ? kSampleLayoutGray : kSampleLayoutRGB, srgb,
                                       kSampleTypeFloat32, kSampleLayoutRGB);
        if (transform.IsValid()) {
            // The transform writes into c, so it reads from a copy.
            const std::array<float, 3> in = c;
            transform.Apply(in.data(), c.data(), 1);
        }
    }
    // Keeps the later product with alpha within 0..255, so that it fits a byte; NaN and infinity
    // become 0.
    for (float& v : c)
        v = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    return c;
}

} // namespace

std::unique_ptr<PixelData> VelGetApertureImage(const VelBokehApertureParams& params, std::int32_t radius,
                                               std::int32_t margin, std::int32_t quality, const Color& color,
                                               float softness)
{
    // Summed in 64 bits, so that a large radius and margin cannot overflow before the limit is
    // checked. Radius 100 and margin 10 give a side of 220 with the centre at 110.
    const std::int64_t side = 2 * (std::int64_t{radius} + margin);
    // The negated comparison refuses a NaN softness as well as a negative one.
    if (params.type < 0 || params.type >= kApertureTypeCount || radius < 1 || margin < 0 ||
        side > kMaxAperturePictureSide || !(softness >= 0.0f) || !std::isfinite(params.rotation) ||
        !std::isfinite(params.parameter)) {
        ORVENGINE_LOG(engine::kLogWarning, "No aperture picture of type %d, radius %d, margin %d, softness %g",
                      params.type, radius, margin, double(softness));
        return nullptr;
    }
    auto picture = std::make_unique<PixelData>(kSampleTypeUInt8, kSampleLayoutRGBA, std::int32_t(side),
                                               std::int32_t(side), "aperture");
    if (!picture->IsValid())
        return nullptr;
    const aperture::Outline outline(params);
    // Samples along each side of an edge pixel: quality 0 takes one at the pixel's centre, 10 and
    // above take 11 x 11.
    const int grid = std::clamp(quality, 0, 10) + 1;
    const double r = radius, soft = softness, centre = double(side) / 2.0;
    const std::array<float, 3> rgb = srgbComponents(color);
    // A pixel farther than this from the edge is wholly in or out.
    const double reach = soft / 2.0 + 1.5;
    for (std::int32_t y = 0; y < side; ++y) {
        std::uint8_t* row = picture->Row<std::uint8_t>(y);
        for (std::int32_t x = 0; x < side; ++x) {
            const double cx = x + 0.5 - centre, cy = y + 0.5 - centre;
            const double distance = std::hypot(cx, cy);
            // Rows grow downwards, so atan2 gives the clockwise angle that the outline expects.
            const double edge = r * outline(std::atan2(cy, cx));
            double coverage;
            // The reach is half the ramp plus 1.5 pixels, more than the 0.71 from a pixel's centre
            // to its corner, so only pixels near the edge pay for the sample grid.
            if (distance < edge - reach) {
                coverage = 1.0;
            } else if (distance > edge + reach) {
                coverage = 0.0;
            } else {
                coverage = 0.0;
                for (int j = 0; j < grid; ++j)
                    for (int i = 0; i < grid; ++i) {
                        const double sx = x + (i + 0.5) / grid - centre, sy = y + (j + 0.5) / grid - centre;
                        coverage += inside(r * outline(std::atan2(sy, sx)), std::hypot(sx, sy), soft);
                    }
                coverage /= double(grid * grid);
            }
            // Alpha is rounded first and the colour multiplied by the rounded value, so no channel
            // exceeds alpha: coverage 0.5 gives alpha 128, and a component of 0.5 then gives 64.
            const double alpha = std::round(coverage * 255.0);
            std::uint8_t* px = row + 4 * std::size_t(x);
            for (int c = 0; c < 3; ++c)
                px[c] = std::uint8_t(std::lround(double(rgb[std::size_t(c)]) * alpha));
            px[3] = std::uint8_t(alpha);
        }
    }
    return picture;
}

} // namespace Orv
