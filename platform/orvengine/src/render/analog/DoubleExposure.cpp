/*
 * Lays a second picture over a band as a turned, feathered rectangle. For each output pixel,
 * applyDoubleExposure finds its place in the picture's 0..1 square, skips it if outside, and
 * otherwise takes one sample, or the mean along a spiral path when the blur is active. The mix is
 * done on fromP values and stored back through toP.
 */
#include "render/analog/DoubleExposure.h"

#include "render/ColorManagement.h"
#include "render/analog/Common.h"

#include <numbers>

namespace Orv::render::analog {

DoubleExposureParams::Blend blendMode(const std::string& name)
{
    using Blend = DoubleExposureParams::Blend;
    if (name == "Lighten")
        return Blend::Lighten;
    if (name == "Darken")
        return Blend::Darken;
    if (name == "Multiply")
        return Blend::Multiply;
    if (name == "Normal")
        return Blend::Normal;
    // The match is exact and case-sensitive, so any other name, an empty one included, gives
    // Screen.
    return Blend::Screen;
}

namespace {

float blend(DoubleExposureParams::Blend mode, float a, float b)
{
    using Blend = DoubleExposureParams::Blend;
    switch (mode) {
    case Blend::Lighten: return std::max(a, b);
    case Blend::Darken: return std::min(a, b);
    case Blend::Multiply: return a * b;
    case Blend::Normal: return b;
    // Without the clamp, a base above 1 would be darkened: a = 1.5 and b = 0.5 stay at 1.5 instead
    // of falling to 1.25.
    default: return a + b * (1.0f - std::clamp(a, 0.0f, 1.0f));
    }
}

} // namespace

void applyDoubleExposure(FloatImage& band, const BandGeometry& geometry, const DoubleExposureParams& p)
{
    if (!p.active())
        return;
    const OutputFrame frame(geometry);
    float cx, cy;
    frame.fromInput(p.centerX, p.centerY, cx, cy);
    // Factor 1 covers 0.3 of each output side, factor 4 covers 0.8; the rectangle thus takes the
    // output's proportions, not the picture's.
    const float share = (std::clamp(p.scaleFactor, 1.0f, 4.0f) - 1.0f) * 0.16666667f + 0.3f;
    const float width = share * frame.width, height = share * frame.height;
    // The frame turns clockwise on the screen by 360 - angle: points of
    // the screen turn back by as much.
    const float r = (360.0f - p.angle) * std::numbers::pi_v<float> / 180.0f;
    const float cr = std::cos(r), sr = std::sin(r);
    const Texture& image = *p.image;
    const FloatImage& pixels = image.level(image.levelFor(float(image.width()) / width * frame.scale));
    const bool blurred = p.blur.active();
    const Spiral spiral(p.blur, frame);
    const float feather = 0.015f;
    float xs[kMaxSpiralSamples], ys[kMaxSpiralSamples];
    auto place = [&](float ox, float oy, float& u, float& v) {
        const float dx = ox - cx, dy = oy - cy;
        u = 0.5f + (dx * cr + dy * sr) / width;
        v = 0.5f + (-dx * sr + dy * cr) / height;
    };
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x) {
            const float ox = frame.x(x), oy = frame.y(y);
            float u, v;
            place(ox, oy, u, v);
            // Distance to the nearest side in picture fractions, zero or negative outside; opacity
            // ramps up over the first 0.015 of it.
            const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
            if (edge <= 0.0f)
                continue;
            const float o = p.opacity * smooth01(edge / feather);
            float second[3] = {0, 0, 0};
            int n = 1;
            if (blurred) {
                float spacing;
                n = spiral.path(ox, oy, frame.scale, xs, ys, spacing);
            } else {
                xs[0] = ox;
                ys[0] = oy;
            }
            for (int i = 0; i < n; ++i) {
                float su, sv, rgb[3];
                place(xs[i], ys[i], su, sv);
                // Only the pixel itself was tested, so path points may lie outside the rectangle;
                // clamping gives them the border's colour.
                image.sampleRgb(pixels, std::clamp(su, 0.0f, 1.0f), std::clamp(sv, 0.0f, 1.0f), rgb);
                second[0] += rgb[0];
                second[1] += rgb[1];
                second[2] += rgb[2];
            }
            for (int c = 0; c < 3; ++c) {
                float& value = band.at(c, x, y);
                const float a = fromP(value), b = second[c] / float(n);
                value = toP(a + o * (blend(p.blend, a, b) - a));
            }
        }
}

} // namespace Orv::render::analog
