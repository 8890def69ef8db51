#pragma once

#include <cstdint>

// Vector forms of the per-pixel loops, compiled for every instruction set
// the vector library knows and dispatched at run time to the best one of the
// machine. Each computes what the scalar loop it stands for computes, up to
// rounding (fused multiply-adds, the library's exp and log), so a render
// stays within one 8-bit level of the scalar one. Each does all n elements
// and returns n: those short of a whole vector at the end go through the
// same vector code in a copy padded to one, so that every element comes out
// of the same instructions wherever a row piece starts and ends, and a
// render's pixels do not depend on how its area was cut into bands and
// tiles. The callers' scalar loops, the reference, run when the vector
// kernels are off.
namespace Orv::render::simd {

// v = toP(v), the signed square root; and v = fromP(v) = v |v|.
int signedSqrt(float* v, int n);
int signedSquare(const float* in, float* out, int n);

// Interleaved samples through one table per channel into three planes.
int lookUpRgb8(const std::uint8_t* s, int n, const float* t0, const float* t1, const float* t2, float* r,
               float* g, float* b);
int lookUpRgb16(const std::uint16_t* s, int n, const float* t0, const float* t1, const float* t2, float* r,
                float* g, float* b);

// out = m (r, g, b), m row-major; out may be the input.
int multiply3(const float* m, const float* r, const float* g, const float* b, float* outR, float* outG,
              float* outB, int n);

// v *= k per plane.
int scale3(float* r, float* g, float* b, int n, float k0, float k1, float k2);

// The tone curve: a table of size + 1 samples over p in [0, 2], slope 1
// outside it.
int toneCurve(float* v, int n, const float* table, int size);
// The same curve keeping each pixel's hue: the brightest and the darkest
// channel go through it, the third keeps its place between them in linear
// light (curveKeepingHue, PixelMath.h).
int toneCurveKeepingHue(float* r, float* g, float* b, int n, const float* table, int size);

// Saturation, hue (the 3 x 3 matrix on x - Y) and vibrance.
int chroma(float* r, float* g, float* b, int n, const float* m, float vibrance);

// p-domain planes to interleaved 8-bit RGB through tables of size + 1
// codes over [0, 1] (nearest), and to 16-bit RGB through float tables
// (interpolated).
int encodeRgb8(const float* r, const float* g, const float* b, int n, const std::int32_t* t0,
               const std::int32_t* t1, const std::int32_t* t2, int size, std::uint8_t* out);
int encodeRgb16(const float* r, const float* g, const float* b, int n, const float* t0, const float* t1,
                const float* t2, int size, std::uint16_t* out);

// Rec. 709 luminance of three planes.
int luma(const float* r, const float* g, const float* b, float* out, int n);

// Structure: the soft-limited detail l - m, weighted by tone, added to r, g, b.
int structureDetail(float* r, float* g, float* b, const float* l, const float* m, int n, float amount,
                    float highlights, float midtones, float shadows);
// Unsharp mask: the detail l - m above the threshold, times the amount.
int sharpenDetail(float* r, float* g, float* b, const float* l, const float* m, int n, float amount,
                  float threshold);

// Column sums of the box filter, in double: a += s; a += add - sub; and
// out = float(a) * k.
int accumulate(double* a, const float* s, int n);
int slide(double* a, const float* add, const float* sub, int n);
int scaleSums(const double* a, float* out, int n, float k);

// t += w * q, one tap of a convolution.
int addScaled(float* t, const float* q, float w, int n);

// Black and white: the linear channels weighted by wr, wg, wb times norm,
// by hue and saturation through `sensitivity` when it is not null (seven
// values: red, yellow, green, cyan, blue, magenta and red again), back in
// the p-domain in all three planes.
int blackAndWhite(float* r, float* g, float* b, int n, float wr, float wg, float wb, float norm,
                  const float* sensitivity);
// Split toning: the low and high colors (RGB 0..1) by luminance.
int toning(float* r, float* g, float* b, int n, float split, float lowStrength, float highStrength,
           const float* low, const float* high);

// Where the pixels of a row lie: pixel x is at level column originX + x of
// the output, full-resolution row oy (centre), `scale` full-resolution
// pixels per level pixel, the input (width x height) turned by rotation.
struct RowPlace {
    int originX = 0;
    float oy = 0.0f;
    float scale = 1.0f;
    int rotation = 0;
    float width = 1.0f;
    float height = 1.0f;
};

// Vignette: rows scaled by sqrt(max(1 + strength * falloff, 0)).
struct VignetteShape {
    float centerX, centerY, sqrtAspect, exponent, inner, outer, strength, norm;
};
int vignette(float* r, float* g, float* b, int n, const RowPlace& place, const VignetteShape& shape);

// Film grain: value noise on a lattice of `cell` full-resolution pixels.
struct GrainRow {
    float cell, amplitude, hardness;
    std::int32_t iy;       // lattice row above the pixels
    float ty;              // position between it and the next
    std::uint32_t hash0;   // row hashes of iy and iy + 1
    std::uint32_t hash1;
};
int grain(float* r, float* g, float* b, int n, const RowPlace& place, const GrainRow& row);

// Global tone mapping of linear RGB (ToneMapper::apply).
struct ToneMapShape {
    float gain, knee, white, saturation, anchor, exponent, gamutKnee;
};
int toneMap(float* r, float* g, float* b, int n, const ToneMapShape& shape);

// Hue, saturation and lightness (applyHsl): tables of 360 values by whole
// degree of hue, and of cos and sin by quarter degree (1441 each).
struct HslShape {
    const float *hue, *saturation, *lightness, *cosTable, *sinTable;
    bool turning;
    float masterHue, masterCos, masterSin, masterSaturation, masterLightness, vibrance;
};
int hsl(float* r, float* g, float* b, int n, const HslShape& shape);

} // namespace Orv::render::simd
