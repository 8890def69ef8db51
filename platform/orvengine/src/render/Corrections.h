#pragma once

#include "render/FloatImage.h"

#include <array>
#include <cstdint>
#include <vector>

// The corrections, as kernels over bands of p-domain working RGB (see
// ColorManagement.h). Every amount is normalised: sliders of -100..100 come
// in as -1..1. Radii are in pixels of the level being rendered; the pipeline
// scales full-resolution radii by the level.
namespace Orv::render {

// Where a band lies, for corrections that depend on the position: maps a
// pixel of the band to normalised input coordinates (0..1 over the
// unrotated input), in which the geometry parameters are given.
struct BandGeometry {
    int originX = 0;          // band pixel (0, 0) in output pixels of the level
    int originY = 0;
    int level = 0;
    int rotation = 0;         // quarter turns clockwise, input to output
    int inputWidth = 1;       // full resolution
    int inputHeight = 1;

    // Normalised input position of the centre of band pixel (x, y).
    void toInput(int x, int y, float& nx, float& ny) const;
    float levelScale() const { return float(1 << level); }
    float inputDiagonal() const;
};

// ---------------------------------------------------------------------------
// Tone and color: one per-pixel pass.

struct ToneParams {
    float exposure = 0.0f;    // EV
    float brightness = 0.0f;  // midtone lift
    float contrast = 0.0f;
    float highlights = 0.0f;
    float midtones = 0.0f;
    float shadows = 0.0f;
    float blacks = 0.0f;
    float whites = 0.0f;
    float saturation = 0.0f;
    float vibrance = 0.0f;
    float warmth = 0.0f;      // + warmer (red up, blue down)
    float tint = 0.0f;        // + magenta
    float red = 0.0f;         // channel gains
    float green = 0.0f;
    float blue = 0.0f;
    float hue = 0.0f;         // degrees
    // An optional user curve over encoded values: y = curve(x), both 0..1,
    // sampled uniformly (at least two samples).
    std::vector<float> curve;

    bool neutral() const;
};

class ToneColor {
public:
    ToneColor() = default;
    explicit ToneColor(const ToneParams& params);

    bool identity() const { return m_identity; }
    void apply(float* r, float* g, float* b, int count) const;
    // apply in two steps: the part that treats each channel on its own (its
    // gain, then the tone curve) for one value of channel c, and the rest
    // (saturation, hue, vibrance), which mixes the channels.
    float channelPart(int c, float p) const;
    void applyColor(float* r, float* g, float* b, int count) const;
    // One pixel, for local adjustments and tests.
    void applyPixel(float& r, float& g, float& b) const;
    // The tone curve alone (p-domain in, p-domain out).
    float curveAt(float p) const;

private:
    static constexpr int kCurveSize = 8192; // samples over p in [0, 2]
    float curveValue(float p) const;
    bool m_identity = true;
    bool m_curveIdentity = true;
    bool m_colorIdentity = true;
    std::array<float, 3> m_gain{1.0f, 1.0f, 1.0f};
    std::vector<float> m_curve;
    std::array<float, 9> m_chroma{}; // saturation and hue on (x - Y)
    float m_vibrance = 0.0f;
};

// ---------------------------------------------------------------------------
// Detail.

// Luminance of p-domain RGB (a p-domain approximation, good enough to steer
// detail and masks).
void lumaPlane(const FloatImage& image, float* luma);

// Local contrast: the difference to a wide blur of the luminance, amplified
// (amount > 0) or damped (< 0), with separate weights for highlights,
// midtones and shadows added to the global amount.
struct StructureParams {
    float amount = 0.0f;
    float highlights = 0.0f;
    float midtones = 0.0f;
    float shadows = 0.0f;
    float sigma = 8.0f; // pixels of the level
    bool active() const { return amount != 0.0f || highlights != 0.0f || midtones != 0.0f || shadows != 0.0f; }
    int reach() const;
};
void applyStructure(FloatImage& image, const StructureParams& params);

// Unsharp mask on the luminance: radius is the Gaussian sigma, amount the
// gain of the detail (1 = 100 %), threshold the smallest detail (in 0..1 of
// the encoded range) that is sharpened.
struct SharpenParams {
    float radius = 0.0f;
    float amount = 0.0f;
    float threshold = 0.0f;
    bool active() const { return amount > 0.0f && radius > 0.0f; }
    int reach() const;
};
void applySharpen(FloatImage& image, const SharpenParams& params);

// Robust noise sigma of a plane: median absolute deviation of a
// second-difference, so that texture and gradients count little.
float estimateNoiseSigma(const float* plane, int width, int height, int stride);

// ---------------------------------------------------------------------------
// Black and white, toning, vignette, grain.

struct MonoParams {
    bool active = false;
    float filterHue = 0.0f;      // degrees
    float filterStrength = 0.0f; // 0..2
    // Sensitivities of red, yellow, green, cyan, blue, magenta, -1..1.
    std::array<float, 6> sensitivity{};
};
void applyBlackAndWhite(FloatImage& image, const MonoParams& params);

struct ToningParams {
    float strength = 0.0f; // 0..1, overall
    float lowHue = 30.0f;
    float lowStrength = 0.0f;
    float highHue = 50.0f;
    float highStrength = 0.0f;
    float balance = 0.0f;  // -1..1: where shadows end and highlights begin
    bool active() const { return strength > 0.0f && (lowStrength > 0.0f || highStrength > 0.0f); }
};
void applyToning(FloatImage& image, const ToningParams& params);

struct VignetteParams {
    float strength = 0.0f; // -1 darkens the edges, +1 lightens them
    float size = 0.5f;     // 0..1: radius of the untouched middle
    float shape = 2.0f;    // superellipse exponent: 2 round ... 4.5 nearly rectangular
    float centerX = 0.5f;  // normalised input coordinates
    float centerY = 0.5f;
    bool active() const { return strength != 0.0f; }
};
void applyVignette(FloatImage& image, const BandGeometry& geometry, const VignetteParams& params);

struct GrainParams {
    float intensity = 0.0f; // 0..2
    float size = 1.0f;      // full-resolution pixels per grain
    float softness = 0.0f;  // -1 hard .. 1 soft
    std::uint32_t seed = 0;
    bool active() const { return intensity > 0.0f; }
};
void applyGrain(FloatImage& image, const BandGeometry& geometry, const GrainParams& params);

// ---------------------------------------------------------------------------
// Local adjustments.

// One shape of a local adjustment, in normalised input coordinates.
struct MaskShape {
    enum class Kind { Radial, Linear, Polygon, Luminosity, Everywhere };
    Kind kind = Kind::Radial;
    float centerX = 0.5f, centerY = 0.5f;
    float radius = 0.1f;       // fraction of the diagonal
    float radius2 = 0.0f;      // second axis, 0: a circle
    float angle = 0.0f;        // radians, of the second axis
    float fullX = 0.5f, fullY = 0.5f; // linear gradient: full effect here
    float noneX = 0.5f, noneY = 0.7f; //   and none from here on
    std::vector<float> path;   // polygon: x0, y0, x1, y1, ...
    float feather = 0.01f;     // polygon edge softness, fraction of the diagonal
    float fadeInStart = 0.0f, fadeInEnd = 0.0f, fadeOutStart = 1.0f, fadeOutEnd = 1.0f; // luminosity
    float diffusion = 1.0f;    // 0 hard edge .. 1 soft falloff
    float opacity = 1.0f;
    bool useColor = true;      // restrict to colors like the reference color
    std::array<float, 3> referenceColor{}; // p-domain RGB under the reference point
    float luminanceSelectivity = 0.5f;     // 0..1
    float chrominanceSelectivity = 0.5f;
};

struct LocalAdjustment {
    std::vector<MaskShape> shapes;
    ToneColor tone;
    float structure = 0.0f;
    float opacity = 1.0f;
};

// Weight (0..1) of a shape at a pixel of normalised position (nx, ny) with
// p-domain color (r, g, b); aspect = input width / height.
float shapeWeight(const MaskShape& shape, float nx, float ny, float aspect, float r, float g, float b);

// `detail`, when not null, is the luminance detail plane (luma minus its
// wide blur) used by the adjustments' structure.
void applyLocalAdjustments(FloatImage& image, const BandGeometry& geometry,
                           const std::vector<LocalAdjustment>& adjustments, const float* detail);

// ---------------------------------------------------------------------------
// Analysis.

// Histograms of 8-bit interleaved RGB: 256 bins each of red, green, blue
// and luminance (Rec. 709 weights on the encoded values).
struct Histogram {
    std::array<std::uint32_t, 256> red{}, green{}, blue{}, luminance{};
    void add(const std::uint8_t* rgb, std::size_t pixels);
    void merge(const Histogram& other);
    std::uint32_t peak() const;
};

// Marks clipped pixels of 8-bit interleaved RGB: any channel at 255 becomes
// the highlight color, all channels at 0 the shadow color.
void markClipping(std::uint8_t* rgb, std::size_t pixels, bool highlights, bool shadows);
inline constexpr std::array<std::uint8_t, 3> kHighlightClipColor{255, 0, 0};
inline constexpr std::array<std::uint8_t, 3> kShadowClipColor{0, 0, 255};

} // namespace Orv::render
