#pragma once

#include "corrections/Keys.h"
#include "render/BandGeometry.h"
#include "render/FloatImage.h"

#include <array>
#include <functional>
#include <vector>

// Pieces the color filters are made of: colors from the pickers, smooth
// weights over the image (vignettes, gradients), per-channel curves, blurred
// copies and hue weights.
namespace Orv::render::colorfilters {

// A full-resolution radius in pixels of a level (never below 0.6).
float radiusAtLevel(float radius, int level);
// How far three box passes for sigma reach.
int blurReach(float sigma);

// --- keys every family shares

// A slider of 0..100, `defaultValue` when missing.
KeySpec percent(std::string name, double defaultValue, std::string effect);
// A -100..100 slider with a default of its own.
KeySpec signedSlider(std::string name, double defaultValue, std::string effect);
// A hue in degrees, 0..359.
KeySpec hueKey(std::string name, double defaultValue, std::string effect);
// The three channels "<prefix>R", "<prefix>G", "<prefix>B" of a color picker
// (sRGB, 0..1 each).
std::vector<KeySpec> colorKeys(const std::string& prefix, std::array<double, 3> defaultColor, const std::string& what);
// "vigSize", "vigShape", "vignetteCenterX" and "vignetteCenterY" of a
// vignette's falloff.
std::vector<KeySpec> falloffKeys(double defaultSize);
// "blend", "verticalShift" and "rotation" of a gradient.
std::vector<KeySpec> gradientKeys(double defaultBlend);
// Appends `more` to `keys`.
std::vector<KeySpec> join(std::vector<KeySpec> keys, const std::vector<KeySpec>& more);

// --- colors

// A color of a picker in the working space.
struct PickedColor {
    std::array<float, 3> linear{}; // linear light
    float luma = 0.0f;             // its linear luminance
};
PickedColor readColor(const KeyReader& values, const std::string& prefix);
// Per-channel p-domain gains that give a pixel the color's hue and
// saturation at its own luminance.
std::array<float, 3> tintGains(const PickedColor& color);
// Per-channel p-domain gains of a filter of the color in front of the lens:
// its strongest channel passes whole.
std::array<float, 3> transmissionGains(const PickedColor& color);

// --- smooth weights over the image

// A smooth function of the normalised input position, evaluated at every
// fourth column of the level (counted from the image's left edge, so every
// band and sub-image sees the same values) and interpolated in between:
// `out` receives the values of row y of the band.
using Field = std::function<float(float nx, float ny)>;
void fieldRow(const BandGeometry& geometry, int y, int width, const Field& field, float* out);

// A vignette's falloff: 0 in the middle, rising to 1 towards the edges.
struct Falloff {
    float size = 0.5f;  // 0..1: the untouched middle
    float shape = 2.0f; // 2 round .. 4.5 nearly rectangular
    float centerX = 0.5f, centerY = 0.5f;
    static Falloff read(const KeyReader& values);
    Field field(const BandGeometry& geometry) const;
};

// A gradient across the image: 0 above its middle line, 1 below, with a
// transition whose width is the blend.
struct Gradient {
    float blend = 0.5f;    // 0..1
    float shift = 0.0f;    // -1..1: the middle line moves down by half the height at 1
    float rotation = 0.0f; // degrees, clockwise
    static Gradient read(const KeyReader& values);
    Field field(const BandGeometry& geometry) const;
};

// --- per-pixel helpers

// Per-channel curves over p-domain values: tables over 0..1, continued with
// slope 1 outside.
class ChannelCurves {
public:
    using Curve = std::function<float(int channel, float p)>;
    explicit ChannelCurves(const Curve& curve);
    void apply(FloatImage& image) const;

private:
    static constexpr int kSize = 1024;
    std::array<std::vector<float>, 3> m_tables;
};

// Luminance of a p-domain pixel as the renderer's masks measure it.
float lumaP(float r, float g, float b);
// Hue (degrees, hexcone) and saturation (0..1) of a p-domain pixel; a gray
// pixel has saturation 0.
void hueSaturation(float r, float g, float b, float& hue, float& saturation);
// 1 at the hue, falling smoothly to 0 at `width` degrees from it.
float hueWeight(float hue, float center, float width);

// A copy of the image with every channel blurred by three box passes.
const FloatImage& blurredCopy(const FloatImage& image, float sigma);

// Scratch planes of the band's size for one thread (slot 0..3).
float* scratchPlane(int slot, const FloatImage& image);

} // namespace Orv::render::colorfilters
