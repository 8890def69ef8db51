/*
 * Supplies the shared parts of the color filters: key descriptions for the sliders, picker colors
 * turned into gains, weights that vary over the image, curve tables, blurs and hue weights. A
 * filter lists its keys with the key helpers and reads the same names back through readColor,
 * Falloff::read or Gradient::read. Falloff and Gradient then turn a band's geometry into a Field,
 * which fieldRow samples one row at a time. The grid, the blurred copy and the scratch planes are
 * buffers kept per thread, so a later call on the same thread overwrites what an earlier one left
 * there.
 */
#include "corrections/colorfilters/FilterTools.h"

#include "render/ColorManagement.h"
#include "render/Filters.h"
#include "render/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Orv::render::colorfilters {

// Each level halves the radius: 8 pixels become 2 at level 2, and the 0.5 of level 4 is raised to
// 0.6.
float radiusAtLevel(float radius, int level)
{
    return std::max(0.6f, radius / float(1 << level));
}

int blurReach(float sigma)
{
    // Each of the three passes reaches one box radius further, so a radius of 5 gives 3 * 5 + 1 =
    // 16 pixels.
    return 3 * boxRadiusForSigma(sigma) + 1;
}

KeySpec percent(std::string name, double defaultValue, std::string effect)
{
    // The default is in slider units, 0..100; filters divide the value they read by 100.
    return {std::move(name), KeyKind::Number, 0, 100, defaultValue, std::move(effect)};
}

KeySpec signedSlider(std::string name, double defaultValue, std::string effect)
{
    return {std::move(name), KeyKind::Number, -100, 100, defaultValue, std::move(effect)};
}

KeySpec hueKey(std::string name, double defaultValue, std::string effect)
{
    return {std::move(name), KeyKind::Number, 0, 359, defaultValue, std::move(effect)};
}

std::vector<KeySpec> colorKeys(const std::string& prefix, std::array<double, 3> c, const std::string& what)
{
    return {{prefix + "R", KeyKind::Number, 0, 1, c[0], "red of " + what + " (sRGB)"},
            {prefix + "G", KeyKind::Number, 0, 1, c[1], "green of " + what + " (sRGB)"},
            {prefix + "B", KeyKind::Number, 0, 1, c[2], "blue of " + what + " (sRGB)"}};
}

// These names must stay the same as those Falloff::read asks for.
std::vector<KeySpec> falloffKeys(double defaultSize)
{
    return {percent("vigSize", defaultSize, "the untouched middle"),
            {"vigShape", KeyKind::Number, 2.0, 4.5, 2.0, "2.0 round .. 4.5 nearly rectangular"},
            {"vignetteCenterX", KeyKind::Number, 0, 1, 0.5, "centre, normalised input coordinates"},
            {"vignetteCenterY", KeyKind::Number, 0, 1, 0.5, "centre, normalised input coordinates"}};
}

std::vector<KeySpec> gradientKeys(double defaultBlend)
{
    return {percent("blend", defaultBlend, "width of the transition, 5 % .. 100 % of the height"),
            signedSlider("verticalShift", 0, "moves the middle line down (up when negative) by up to half the height"),
            {"rotation", KeyKind::Number, -90, 90, 0, "turns the gradient clockwise, degrees"}};
}

std::vector<KeySpec> join(std::vector<KeySpec> keys, const std::vector<KeySpec>& more)
{
    // The order is kept, `keys` first; `keys` is the function's own copy, so the caller's list
    // does not change.
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// ---------------------------------------------------------------------------

namespace {

float srgbToLinear(double v)
{
    // Clamped first, so a value outside 0..1 acts as the nearest end.
    const double c = std::clamp(v, 0.0, 1.0);
    return float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
}

} // namespace

PickedColor readColor(const KeyReader& values, const std::string& prefix)
{
    PickedColor c;
    const char* channels[3] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i)
        c.linear[i] = srgbToLinear(values.number(prefix + channels[i]));
    c.luma = kLumaR * c.linear[0] + kLumaG * c.linear[1] + kLumaB * c.linear[2];
    return c;
}

// The gains act on p-domain values, hence the square root of the linear ratio. Squared and
// weighted with the luma factors they add up to 1, which is what keeps the luminance; single gains
// may exceed 1. Black has no hue to give and would divide by zero, so it yields neutral gains.
std::array<float, 3> tintGains(const PickedColor& color)
{
    if (color.luma <= 1e-6f)
        return {1.0f, 1.0f, 1.0f};
    std::array<float, 3> gains;
    for (int c = 0; c < 3; ++c)
        gains[c] = std::sqrt(color.linear[c] / color.luma);
    return gains;
}

// Dividing by the strongest channel keeps every gain within 0..1: linear (1, 0.25, 0) gives (1,
// 0.5, 0). Black blocks all light here, whereas tintGains treats it as neutral.
std::array<float, 3> transmissionGains(const PickedColor& color)
{
    const float top = std::max({color.linear[0], color.linear[1], color.linear[2]});
    if (top <= 1e-6f)
        return {0.0f, 0.0f, 0.0f};
    std::array<float, 3> gains;
    for (int c = 0; c < 3; ++c)
        gains[c] = std::sqrt(color.linear[c] / top);
    return gains;
}

// ---------------------------------------------------------------------------

void fieldRow(const BandGeometry& geometry, int y, int width, const Field& field, float* out)
{
    constexpr int kStep = 4;
    thread_local std::vector<float> grid;
    // Grid points are whole-image columns divisible by 4, not band columns. With originX 6 and
    // width 5 the band covers columns 6..10 and the grid holds columns 4, 8 and 12.
    const int first = geometry.originX / kStep;
    // One point past the last column's cell, because the interpolation below reads the right
    // neighbour even where t is 0.
    const int last = (geometry.originX + width - 1) / kStep + 1;
    grid.resize(std::size_t(last - first + 1));
    for (int k = first; k <= last; ++k) {
        float nx, ny;
        // The first grid point may lie left of the band, so the x passed here can be negative,
        // down to -3.
        geometry.toInput(k * kStep - geometry.originX, y, nx, ny);
        grid[std::size_t(k - first)] = field(nx, ny);
    }
    for (int x = 0; x < width; ++x) {
        const int column = geometry.originX + x;
        // For column 6 in the example this gives k = 0 and t = 0.5, halfway between columns 4 and
        // 8.
        const int k = column / kStep - first;
        const float t = float(column % kStep) * (1.0f / kStep);
        out[x] = grid[std::size_t(k)] + t * (grid[std::size_t(k) + 1] - grid[std::size_t(k)]);
    }
}

Falloff Falloff::read(const KeyReader& values)
{
    Falloff f;
    f.size = float(values.number("vigSize") / 100.0);
    f.shape = float(values.number("vigShape"));
    f.centerX = float(values.number("vignetteCenterX"));
    f.centerY = float(values.number("vignetteCenterY"));
    return f;
}

Field Falloff::field(const BandGeometry& geometry) const
{
    // The vignette's own distance: a superellipse, 1 at the middle of the
    // farthest edge.
    const float aspect = float(geometry.inputWidth) / float(geometry.inputHeight);
    // `sa` spreads the aspect ratio over both axes and `norm` scales the longer one back to 1.
    // With an aspect of 4, sa is 2 and norm 0.5: a centred vignette has distance 1 at the middle
    // of the right edge and 0.25 at the middle of the top edge.
    const float sa = std::sqrt(aspect), norm = 1.0f / std::max(sa, 1.0f / sa);
    const float e = std::clamp(shape, 1.0f, 8.0f);
    // A size of 0.5 gives the range 0.5..1.2, so the weight is still below 1 at distance 1. The
    // cap of 0.98 keeps `outer` above `inner`, so the transition never has zero width.
    const float inner = std::clamp(size, 0.0f, 0.98f), outer = 1.0f + (1.0f - inner) * 0.4f;
    const float cx = centerX, cy = centerY;
    // Captures copies only, so the Field may outlive both this Falloff and the geometry.
    return [=](float nx, float ny) {
        const float dx = std::abs(nx - cx) * 2.0f * sa, dy = std::abs(ny - cy) * 2.0f / sa;
        // The round shape gets the same result from one square root instead of three powers.
        const float d = (e == 2.0f ? std::sqrt(dx * dx + dy * dy) : std::pow(std::pow(dx, e) + std::pow(dy, e), 1.0f / e)) * norm;
        return smoothstep(inner, outer, d);
    };
}

Gradient Gradient::read(const KeyReader& values)
{
    Gradient g;
    g.blend = float(values.number("blend") / 100.0);
    g.shift = values.slider("verticalShift");
    g.rotation = float(values.number("rotation"));
    return g;
}

Field Gradient::field(const BandGeometry& geometry) const
{
    // Distances in units of the image's height.
    const float aspect = float(geometry.inputWidth) / float(geometry.inputHeight);
    const float a = rotation * std::numbers::pi_v<float> / 180.0f;
    // The direction in which the weight grows. At 0 degrees it points down; at 90 degrees it
    // points left, and `shift` then has practically no effect because uy is about 0.
    const float ux = -std::sin(a) * aspect, uy = std::cos(a);
    const float middle = 0.5f + 0.5f * shift;
    // Half the transition's width: blend 0 gives 0.025, blend 1 gives 0.5. The 5 % floor keeps the
    // two smoothstep edges apart.
    const float half = 0.5f * (0.05f + 0.95f * std::clamp(blend, 0.0f, 1.0f));
    return [=](float nx, float ny) { return smoothstep(-half, half, (nx - 0.5f) * ux + (ny - middle) * uy); };
}

// ---------------------------------------------------------------------------

ChannelCurves::ChannelCurves(const Curve& curve)
{
    for (int c = 0; c < 3; ++c) {
        m_tables[c].resize(kSize + 1);
        for (int i = 0; i <= kSize; ++i)
            m_tables[c][i] = curve(c, float(i) / float(kSize));
    }
}

void ChannelCurves::apply(FloatImage& image) const
{
    for (int c = 0; c < 3; ++c) {
        const float* t = m_tables[c].data();
        for (int y = 0; y < image.height(); ++y) {
            float* p = image.row(c, y);
            for (int x = 0; x < image.width(); ++x) {
                const float v = p[x];
                // Stops just short of 1024, so that i is at most 1023 and t[i + 1] stays inside
                // the table. An input of 1.3 reads the curve's end and then gets 0.3 added.
                const float f = clampIndex(v * float(kSize), 0.0f, float(kSize) - 0.001f);
                const int i = int(f);
                // Outside 0..1 the curve goes on with slope 1.
                p[x] = t[i] + (t[i + 1] - t[i]) * (f - float(i)) + std::min(v, 0.0f) + std::max(v - 1.0f, 0.0f);
            }
        }
    }
}

float lumaP(float r, float g, float b)
{
    return kLumaR * r + kLumaG * g + kLumaB * b;
}

void hueSaturation(float r, float g, float b, float& hue, float& saturation)
{
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const float chroma = mx - mn;
    // Nearly gray or black pixels leave here, before the divisions by chroma and mx.
    if (chroma <= 1e-5f || mx <= 1e-5f) {
        hue = 0.0f;
        saturation = 0.0f;
        return;
    }
    float h;
    // Example: (0.2, 0.4, 0.8) has chroma 0.6 and blue on top, so h = -0.2 / 0.6 + 4 = 3.67, hue
    // 220 and saturation 0.75. The 6 added for reds that lean to blue keeps the hue from going
    // negative.
    if (mx == r)
        h = (g - b) / chroma + (g < b ? 6.0f : 0.0f);
    else if (mx == g)
        h = (b - r) / chroma + 2.0f;
    else
        h = (r - g) / chroma + 4.0f;
    hue = 60.0f * h;
    saturation = std::min(1.0f, chroma / mx);
}

float hueWeight(float hue, float center, float width)
{
    float d = std::fmod(std::abs(hue - center), 360.0f);
    // The shorter way round the circle: hues 350 and 10 are 20 degrees apart, not 340.
    d = std::min(d, 360.0f - d);
    // Also keeps a width of 0 from reaching the division.
    if (d >= width)
        return 0.0f;
    const float t = 1.0f - (d / width) * (d / width);
    return t * t;
}

// The reference points to one image per thread: it holds this result only until the next call on
// that thread, so a caller that needs two blurs must copy the first.
const FloatImage& blurredCopy(const FloatImage& image, float sigma)
{
    thread_local FloatImage copy;
    copy.resize(image.width(), image.height(), 3);
    const int radius = boxRadiusForSigma(sigma);
    for (int c = 0; c < 3; ++c)
        smoothBlur(image.plane(c), copy.plane(c), image.width(), image.height(), image.stride(), radius);
    return copy;
}

// The plane keeps whatever its last user wrote, so fill it before reading. It grows but never
// shrinks, and growing may move it: a pointer obtained earlier for the same slot is then invalid.
// `slot` is not checked.
float* scratchPlane(int slot, const FloatImage& image)
{
    thread_local std::vector<float> planes[4];
    std::vector<float>& p = planes[slot];
    if (p.size() < image.planeSize())
        p.resize(image.planeSize());
    return p.data();
}

} // namespace Orv::render::colorfilters
