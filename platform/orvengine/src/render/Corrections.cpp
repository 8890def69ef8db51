/*
 * Applies photo corrections to one band of a float image in place, on p-domain values. ToneColor
 * is built once from the sliders and then applied per pixel as gains, a tone curve and a chroma
 * matrix, while structure and sharpening blur a luma plane and add back the difference. Effects
 * that depend on position go through BandGeometry to reach full-resolution or input coordinates,
 * so neighbouring bands agree. Where a vector kernel exists it does the first pixels of a row and
 * returns their count, and the scalar loop finishes the rest, so both must use the same formulas.
 * Histogram and markClipping work on 8-bit RGB instead.
 */
#include "render/Corrections.h"

#include "render/ColorManagement.h"
#include "render/Filters.h"
#include "render/Kernels.h"
#include "render/VectorKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Orv::render {

namespace {

constexpr float kPivot = 0.46f; // p-domain value of a middle gray (about 21 % linear)

// Scratch memory per thread and slot (0 to 5). A buffer only grows and keeps its old contents, so
// callers must write before they read. A second request for the same slot on a thread returns the
// same memory, which is why planes in use together need different slots.
std::vector<float>& plane(int slot, std::size_t size)
{
    thread_local std::vector<float> planes[6];
    std::vector<float>& p = planes[slot];
    if (p.size() < size)
        p.resize(size);
    return p;
}

// Bell curve that is 1 at the center and falls to 1/e at one width away: bump(0.44, 0.28, 0.16)
// has t = 1 and gives 0.37. It never quite reaches zero, so neighbouring tone zones overlap.
float bump(float p, float center, float width)
{
    const float t = (p - center) / width;
    return std::exp(-t * t);
}

// Needs e0 below e1, because an equal pair would divide by zero. Callers with variable limits keep
// them apart or choose a hard step instead.
float smoothstep(float e0, float e1, float x)
{
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// RGB (0..1) of a fully saturated hue.
std::array<float, 3> hueColor(float degrees)
{
    // fmod keeps the sign of its argument, so negative angles are shifted up by a full turn. 90
    // degrees becomes sector position 1.5, where x = 1 - |1.5 - 1| = 0.5 and case 1 gives {0.5, 1,
    // 0}.
    float h = std::fmod(degrees, 360.0f);
    if (h < 0)
        h += 360.0f;
    h /= 60.0f;
    const float x = 1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f);
    switch (int(h)) {
    case 0: return {1, x, 0};
    case 1: return {x, 1, 0};
    case 2: return {0, 1, x};
    case 3: return {0, x, 1};
    case 4: return {x, 0, 1};
    // Also takes position 6, which a tiny negative angle reaches when adding 360 rounds up to
    // exactly 360; x is 0 there, so the result is still red.
    default: return {1, 0, x};
    }
}

// Each step can be undone modulo 2^32, so different inputs give different outputs, and 0 stays 0.
// The grain pattern for a given seed depends on these exact constants and shifts.
std::uint32_t hash32(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Uniform in [-1, 1] for a lattice point.
float latticeNoise(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    // The row is hashed first and then mixed with the column, so the inner hash is constant along
    // a lattice row; applyGrain relies on this to compute it once per row. Unsigned arithmetic
    // makes negative coordinates wrap in a defined way.
    const std::uint32_t h = hash32(std::uint32_t(x) * 0x9E3779B1u ^ hash32(std::uint32_t(y) + seed));
    // 24 bits fit a float exactly: 0 gives -1, 0x7FFFFF gives 0 and 0xFFFFFF gives 1 within
    // rounding.
    return float(h & 0xFFFFFF) / float(0x7FFFFF) - 1.0f;
}

// Where the pixels of row y of a band lie, for the vector kernels.
simd::RowPlace rowPlace(const BandGeometry& g, int y)
{
    simd::RowPlace place;
    place.originX = g.originX;
    place.scale = g.levelScale();
    // The same pixel-centre formula as in toInput. The two must change together, or the vector
    // part and the scalar tail of a row would see different positions.
    place.oy = (float(g.originY + y) + 0.5f) * place.scale;
    place.rotation = g.rotation;
    place.width = float(g.inputWidth);
    place.height = float(g.inputHeight);
    return place;
}

} // namespace

// Maps a level pixel of the band to input coordinates, 0..1 across the unrotated input. The pixel
// goes to full-resolution output coordinates first, and the quarter turns are undone after that.
// With scale 1, rotation 1 and a 400 x 300 input, the first output pixel (0.5, 0.5) lands at ix =
// 0.5, iy = 299.5, the bottom left corner of the input.
void BandGeometry::toInput(int x, int y, float& nx, float& ny) const
{
    const float s = levelScale();
    // Centre of the level pixel in full-resolution output coordinates.
    const float ox = (float(originX + x) + 0.5f) * s;
    const float oy = (float(originY + y) + 0.5f) * s;
    // These are the sizes before rotation, so for odd quarter turns ox runs along the input's
    // height and oy along its width.
    const float w = float(inputWidth), h = float(inputHeight);
    float ix, iy;
    switch (rotation & 3) {
    case 1: ix = oy; iy = h - ox; break;
    case 2: ix = w - ox; iy = h - oy; break;
    case 3: ix = w - oy; iy = ox; break;
    default: ix = ox; iy = oy; break;
    }
    nx = ix / w;
    ny = iy / h;
}

float BandGeometry::inputDiagonal() const
{
    return std::sqrt(float(inputWidth) * float(inputWidth) + float(inputHeight) * float(inputHeight));
}

// ---------------------------------------------------------------------------

bool ToneParams::neutral() const
{
    // The test is for exact zeros, and a curve that is present counts as a change even when its
    // points form a straight line.
    return exposure == 0 && brightness == 0 && contrast == 0 && highlights == 0 && midtones == 0 &&
           shadows == 0 && blacks == 0 && whites == 0 && saturation == 0 && vibrance == 0 && warmth == 0 &&
           tint == 0 && red == 0 && green == 0 && blue == 0 && hue == 0 && curve.empty();
}

// Turns the sliders into three gains, one table shared by the channels and one 3 x 3 chroma
// matrix, so the cost per pixel does not depend on how many sliders are set. One stop of exposure
// gives a p-domain gain of sqrt(2), which squares to 2 in linear light.
ToneColor::ToneColor(const ToneParams& t)
{
    // Exposure and white balance are gains in linear light; in the p-domain
    // their square roots.
    const float exposure = std::exp2(t.exposure * 0.5f);
    const float warmR = 1.0f + 0.2f * t.warmth, warmB = 1.0f - 0.2f * t.warmth;
    const float tintG = 1.0f - 0.15f * t.tint;
    // Warmth and tint are linear gains, hence the square roots; the floor of 0.05 keeps those
    // above zero for extreme settings. Warmth 1 gives 1.2 for red and 0.8 for blue, so about 1.095
    // and 0.894 here. The red, green and blue sliders scale the p-domain value directly.
    m_gain = {exposure * std::sqrt(std::max(warmR, 0.05f)) * (1.0f + 0.25f * t.red),
              exposure * std::sqrt(std::max(tintG, 0.05f)) * (1.0f + 0.25f * t.green),
              exposure * std::sqrt(std::max(warmB, 0.05f)) * (1.0f + 0.25f * t.blue)};

    // Leaving the table empty is the signal for no curve, so code that reads m_curve has to check
    // m_curveIdentity first.
    m_curveIdentity = t.brightness == 0 && t.contrast == 0 && t.highlights == 0 && t.midtones == 0 &&
                      t.shadows == 0 && t.blacks == 0 && t.whites == 0 && t.curve.empty();
    if (!m_curveIdentity) {
        // The entries cover p from 0 to 2, twice the displayable range, so gained-up highlights
        // still fall inside the table. The extra entry is the right-hand neighbour of the last
        // interval.
        m_curve.resize(kCurveSize + 1);
        const float gamma = std::exp2(-0.8f * t.brightness);
        // The lower limit keeps the exponent at 0.05 or more; at zero or below, contrast would
        // flatten or turn over the curve.
        const float k = 1.0f + std::clamp(t.contrast, -0.95f, 2.0f);
        float previous = -1.0f;
        for (int i = 0; i <= kCurveSize; ++i) {
            const float p = 2.0f * float(i) / float(kCurveSize);
            float v = std::min(p, 1.0f);
            v = std::pow(v, gamma);
            // Both halves leave 0, kPivot and 1 where they are and meet at the pivot with slope k.
            // With contrast 1, k is 2: 0.23 is half the pivot and becomes 0.46 * 0.25 = 0.115, and
            // 0.73 becomes 1 - 0.54 * 0.25 = 0.865.
            if (v < kPivot)
                v = kPivot * std::pow(v / kPivot, k);
            else
                v = 1.0f - (1.0f - kPivot) * std::pow((1.0f - v) / (1.0f - kPivot), k);
            // The zone sliders act on the value after brightness and contrast, so a zone follows
            // the tones as they now appear. One slider at 1 lifts the middle of its zone by 0.22.
            v += 0.22f * (t.blacks * bump(v, 0.06f, 0.12f) + t.shadows * bump(v, 0.28f, 0.16f) +
                          t.midtones * bump(v, 0.5f, 0.18f) + t.highlights * bump(v, 0.74f, 0.16f) +
                          t.whites * bump(v, 0.94f, 0.12f));
            // The bumps can push past either end, and the user curve below needs a position within
            // 0..1.
            v = std::clamp(v, 0.0f, 1.0f);
            if (!t.curve.empty()) {
                const int n = int(t.curve.size());
                const float f = v * float(n - 1);
                // The cap lets v = 1 use the last segment at fraction 1 instead of reading past
                // the end. With five points, v = 0.6 gives f = 2.4 and blends points 2 and 3 with
                // weight 0.4.
                const int j = std::min(int(f), n - 2);
                v = t.curve[j] + (t.curve[j + 1] - t.curve[j]) * (f - float(j));
            }
            // Above the displayable range the curve continues with slope 1.
            if (p > 1.0f)
                v += p - 1.0f;
            // Tone curves never invert.
            v = std::max(v, previous);
            // Carries the running maximum: where strong zone sliders would make the curve dip, the
            // table stays flat until the curve rises above this value again.
            previous = v;
            m_curve[i] = v;
        }
    }

    // Saturation and hue act on the chroma x - Y: x' = Y + M (x - Y).
    const float s = 1.0f + std::max(t.saturation, -1.0f);
    const float a = t.hue * std::numbers::pi_v<float> / 180.0f;
    // Rotation matrix for the unit gray axis. Its rows sum to c + 3k = 1, so grays do not move. At
    // 120 degrees c + k and k - q are 0 and k + q is 1, which moves red to green, green to blue
    // and blue to red.
    const float c = std::cos(a), si = std::sin(a), k = (1.0f - c) / 3.0f, q = si / std::sqrt(3.0f);
    // Rotation about the gray axis (1, 1, 1).
    const std::array<float, 9> rot{c + k, k - q, k + q, k + q, c + k, k - q, k - q, k + q, c + k};
    // Saturation is a plain factor on the rotated chroma; at -1, s is 0 and the pixel collapses to
    // its luma.
    for (int i = 0; i < 9; ++i)
        m_chroma[i] = rot[i] * s;
    m_vibrance = t.vibrance;
    m_colorIdentity = t.saturation == 0 && t.hue == 0 && t.vibrance == 0;
    m_identity = m_curveIdentity && m_colorIdentity && m_gain[0] == 1.0f && m_gain[1] == 1.0f &&
                 m_gain[2] == 1.0f;
}

float ToneColor::curveAt(float p) const
{
    // Has to come first, because the table is empty in this case.
    if (m_curveIdentity)
        return p;
    if (p <= 0.0f)
        return m_curve[0] + p; // below black: keep the value's sign and slope
    const float f = p * (float(kCurveSize) * 0.5f);
    // Must return before the interpolation, which reads entry i + 1. The last entry belongs to p =
    // 2, and beyond it the curve goes on with slope 1.
    if (f >= float(kCurveSize))
        return m_curve[kCurveSize] + (p - 2.0f);
    // NaN fails both comparisons above and ends up here; converting it to int would give an
    // undefined index.
    if (std::isnan(f))
        return p;
    const int i = int(f);
    return m_curve[i] + (m_curve[i + 1] - m_curve[i]) * (f - float(i));
}

void ToneColor::applyPixel(float& r, float& g, float& b) const
{
    apply(&r, &g, &b, 1);
}

// Branch-free counterpart of curveAt; the caller has to make sure that the table exists. The
// position is held just under kCurveSize so that j + 1 is still an entry, and NaN looks up entry 0
// but comes back as NaN through the slope terms.
float ToneColor::curveValue(float p) const
{
    const float f = clampIndex(p * (float(kCurveSize) * 0.5f), 0.0f, float(kCurveSize) - 0.001f);
    const int j = int(f);
    float v = m_curve[j] + (m_curve[j + 1] - m_curve[j]) * (f - float(j));
    // Outside the table the curve continues with slope 1.
    v += std::min(p, 0.0f) + std::max(p - 2.0f, 0.0f);
    return v;
}

// Gain and curve for a single channel, the part of apply that needs no other channel, so it can be
// baked into a table per channel. Followed by applyColor it gives what apply gives.
float ToneColor::channelPart(int c, float p) const
{
    const float v = p * m_gain[c];
    return m_curveIdentity ? v : curveValue(v);
}

// The order is fixed: gains, then the curve on each channel, then color. The curve is not linear,
// so swapping steps would change the result.
void ToneColor::apply(float* r, float* g, float* b, int count) const
{
    if (m_identity)
        return;
    const bool vector = vectorKernels();
    const float g0 = m_gain[0], g1 = m_gain[1], g2 = m_gain[2];
    if (g0 != 1.0f || g1 != 1.0f || g2 != 1.0f)
        for (int i = vector ? simd::scale3(r, g, b, count, g0, g1, g2) : 0; i < count; ++i) {
            r[i] *= g0;
            g[i] *= g1;
            b[i] *= g2;
        }
    if (!m_curveIdentity) {
        for (float* plane : {r, g, b})
            for (int i = vector ? simd::toneCurve(plane, count, m_curve.data(), kCurveSize) : 0; i < count; ++i)
                plane[i] = curveValue(plane[i]);
    }
    applyColor(r, g, b, count);
}

void ToneColor::applyColor(float* r, float* g, float* b, int count) const
{
    if (m_colorIdentity)
        return;
    const bool vector = vectorKernels();
    const auto& m = m_chroma;
    const float vib = m_vibrance;
    // Works on chroma around y, read in full before r, g and b are overwritten. Saturation alone
    // leaves y unchanged because the weighted chroma sums to zero; a hue rotation can shift it.
    for (int i = vector ? simd::chroma(r, g, b, count, m.data(), vib) : 0; i < count; ++i) {
        const float y = kLumaR * r[i] + kLumaG * g[i] + kLumaB * b[i];
        const float cr = r[i] - y, cg = g[i] - y, cb = b[i] - y;
        float f = 1.0f;
        // The spread between the strongest and weakest channel stands for saturation. With
        // vibrance 1, a spread of 0.1 gives f = 1.75, and from 0.4 upwards f is 1, so strong
        // colors are left alone.
        if (vib != 0.0f) {
            // Vibrance favours the colors that are not saturated yet.
            const float spread = std::max({cr, cg, cb}) - std::min({cr, cg, cb});
            f = 1.0f + vib * std::max(0.0f, 1.0f - 2.5f * spread);
        }
        r[i] = y + f * (m[0] * cr + m[1] * cg + m[2] * cb);
        g[i] = y + f * (m[3] * cr + m[4] * cg + m[5] * cb);
        b[i] = y + f * (m[6] * cr + m[7] * cg + m[8] * cb);
    }
}

// ---------------------------------------------------------------------------

void lumaPlane(const FloatImage& image, float* luma)
{
    // The output shares the image's stride, so luma must hold height * stride floats; the padding
    // after each row is not written. The weights are applied to the stored values as they are,
    // without going to linear light.
    const int w = image.width(), stride = image.stride();
    for (int y = 0; y < image.height(); ++y) {
        const float* r = image.row(0, y);
        const float* g = image.row(1, y);
        const float* b = image.row(2, y);
        float* l = luma + std::size_t(y) * stride;
        for (int x = vectorKernels() ? simd::luma(r, g, b, l, w) : 0; x < w; ++x)
            l[x] = kLumaR * r[x] + kLumaG * g[x] + kLumaB * b[x];
    }
}

int StructureParams::reach() const
{
    // Uses the same box radius as applyStructure passes to smoothBlur, so a change to one must be
    // made in the other.
    return active() ? 3 * boxRadiusForSigma(sigma) + 1 : 0;
}

void applyStructure(FloatImage& image, const StructureParams& params)
{
    if (!params.active())
        return;
    const int w = image.width(), h = image.height(), stride = image.stride();
    const std::size_t n = std::size_t(h) * stride;
    // Two slots, because the sharp luma is still needed after the blur to form the difference.
    // applySharpen uses the same slots, so nothing in them survives from one effect to the next.
    float* luma = plane(0, n).data();
    float* blur = plane(1, n).data();
    lumaPlane(image, luma);
    smoothBlur(luma, blur, w, h, stride, boxRadiusForSigma(params.sigma));
    const bool vector = vectorKernels();
    for (int y = 0; y < h; ++y) {
        float* r = image.row(0, y);
        float* g = image.row(1, y);
        float* b = image.row(2, y);
        const float* l = luma + std::size_t(y) * stride;
        const float* m = blur + std::size_t(y) * stride;
        const int done = vector ? simd::structureDetail(r, g, b, l, m, w, params.amount, params.highlights,
                                                        params.midtones, params.shadows)
                                : 0;
        for (int x = done; x < w; ++x) {
            const float d = l[x] - m[x];
            // The zone is chosen by the blurred luma, so fine texture does not switch its own
            // strength. At m = 0.5 the highlight and shadow terms are both 0 and the midtone term
            // counts in full.
            const float amount = params.amount + params.highlights * smoothstep(0.5f, 0.85f, m[x]) +
                                 params.midtones * bump(m[x], 0.5f, 0.22f) +
                                 params.shadows * (1.0f - smoothstep(0.15f, 0.5f, m[x]));
            // Soft limit, so strong edges do not ring.
            const float delta = 1.5f * amount * d / (1.0f + 6.0f * std::abs(d));
            // With amount 1 a detail of 0.02 adds about 0.027, while a step of 0.5 adds 0.19, and
            // the added amount never exceeds a quarter of the strength. Equal steps on all
            // channels move the luma and leave the channel differences as they were.
            r[x] += delta;
            g[x] += delta;
            b[x] += delta;
        }
    }
}

int SharpenParams::reach() const
{
    return active() ? gaussianReach(radius) : 0;
}

void applySharpen(FloatImage& image, const SharpenParams& params)
{
    if (!params.active())
        return;
    const int w = image.width(), h = image.height(), stride = image.stride();
    const std::size_t n = std::size_t(h) * stride;
    float* luma = plane(0, n).data();
    float* blur = plane(1, n).data();
    lumaPlane(image, luma);
    gaussianBlur(luma, blur, w, h, stride, params.radius);
    const float amount = params.amount, thr = params.threshold;
    // The floor avoids a division by zero when no threshold is set.
    const float soft = 1.0f / std::max(thr, 1e-4f);
    const bool vector = vectorKernels();
    for (int y = 0; y < h; ++y) {
        float* r = image.row(0, y);
        float* g = image.row(1, y);
        float* b = image.row(2, y);
        const float* l = luma + std::size_t(y) * stride;
        const float* m = blur + std::size_t(y) * stride;
        for (int x = vector ? simd::sharpenDetail(r, g, b, l, m, w, amount, thr) : 0; x < w; ++x) {
            const float d = l[x] - m[x];
            // Details below the threshold stay as they are; above it the
            // gain ramps in over one more threshold width.
            const float weight = std::clamp((std::abs(d) - thr) * soft, 0.0f, 1.0f);
            // With a threshold of 0.02, a difference of 0.03 gets half the gain and 0.04 gets all
            // of it. A zero threshold skips the ramp, which would otherwise weaken the finest
            // details.
            const float delta = amount * d * (thr > 0.0f ? weight : 1.0f);
            r[x] += delta;
            g[x] += delta;
            b[x] += delta;
        }
    }
}

float estimateNoiseSigma(const float* p, int width, int height, int stride)
{
    // The Laplacian needs a neighbour on each side; this also guarantees that the list of
    // differences is not empty when its median is read.
    if (width < 3 || height < 3)
        return 0.0f;
    std::vector<float> d;
    d.reserve(std::size_t(width - 2) * std::size_t(height - 2));
    for (int y = 1; y < height - 1; ++y) {
        const float* up = p + std::size_t(y - 1) * stride;
        const float* row = p + std::size_t(y) * stride;
        const float* down = p + std::size_t(y + 1) * stride;
        for (int x = 1; x < width - 1; ++x)
            d.push_back(std::abs(4.0f * row[x] - row[x - 1] - row[x + 1] - up[x] - down[x]));
    }
    // The median ignores edges and texture as long as they cover less than half of the pixels,
    // where a mean would count them as noise. The factor 1.4826 turns a median absolute value into
    // the sigma of a normal distribution: a median of 0.06 gives about 0.02.
    auto mid = d.begin() + std::ptrdiff_t(d.size() / 2);
    std::nth_element(d.begin(), mid, d.end());
    // For white noise the Laplacian above has sigma sqrt(20) times the noise.
    return 1.4826f * *mid / std::sqrt(20.0f);
}

// ---------------------------------------------------------------------------

void applyBlackAndWhite(FloatImage& image, const MonoParams& params)
{
    if (!params.active)
        return;
    // A color filter in front of the film: its transmission per channel.
    const auto filter = hueColor(params.filterHue);
    const float s = std::clamp(params.filterStrength, 0.0f, 2.0f) * 0.5f;
    float t[3];
    // Strength 0 leaves all three factors at 1. At strength 2 a channel the filter passes gets 2.0
    // and a blocked one 0.3, so no factor reaches zero and the sum of the weights below stays
    // positive.
    for (int c = 0; c < 3; ++c)
        t[c] = (1.0f - s) + s * (0.15f + 0.85f * filter[c]) * 2.0f;
    const float wr = kLumaR * t[0], wg = kLumaG * t[1], wb = kLumaB * t[2];
    // Scales the weights to a sum of 1, so a neutral gray keeps its brightness whatever the filter
    // color.
    const float norm = 1.0f / (wr + wg + wb);
    const bool sensitive = std::any_of(params.sensitivity.begin(), params.sensitivity.end(),
                                       [](float v) { return v != 0.0f; });
    const auto& sens = params.sensitivity;
    // The first sector is repeated at the end, so a blend from sector 5 back to sector 0 can read
    // k0 + 1 without wrapping.
    const float wheel[7] = {sens[0], sens[1], sens[2], sens[3], sens[4], sens[5], sens[0]};
    const bool vector = vectorKernels();
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        float* r = image.row(0, y);
        float* g = image.row(1, y);
        float* b = image.row(2, y);
        const int done = vector ? simd::blackAndWhite(r, g, b, w, wr, wg, wb, norm, sensitive ? wheel : nullptr) : 0;
        for (int x = done; x < w; ++x) {
            // The channels are mixed in linear light, as a filter acts on light, while hue and
            // saturation below come from the p-domain values.
            const float lr = fromP(r[x]), lg = fromP(g[x]), lb = fromP(b[x]);
            float mono = (wr * lr + wg * lg + wb * lb) * norm;
            if (sensitive) {
                // Hue on the six-sector wheel and the saturation of the pixel.
                const float mx = std::max({r[x], g[x], b[x]}), mn = std::min({r[x], g[x], b[x]});
                const float chroma = mx - mn;
                // Near gray the hue has no meaning and the division by chroma would blow up, so
                // such pixels keep the plain mix.
                if (chroma > 1e-5f) {
                    float hue;
                    if (mx == r[x])
                        hue = std::fmod((g[x] - b[x]) / chroma + 6.0f, 6.0f);
                    else if (mx == g[x])
                        hue = (b[x] - r[x]) / chroma + 2.0f;
                    else
                        hue = (r[x] - g[x]) / chroma + 4.0f;
                    // Keeps k0 within 0..5 even for NaN or a value that rounds to 6. A hue of 1.25
                    // then takes 75 % of sector 1 and 25 % of sector 2.
                    hue = clampIndex(hue, 0.0f, 5.999f);
                    const int k0 = int(hue);
                    const int k1 = (k0 + 1) % 6;
                    const float f = hue - float(k0);
                    const float sens = params.sensitivity[k0] * (1.0f - f) + params.sensitivity[k1] * f;
                    const float sat = std::min(1.0f, chroma / std::max(mx, 1e-5f));
                    // Pale colors react less, in proportion to their saturation. The floor stops a
                    // strong negative sensitivity from turning the pixel negative.
                    mono *= std::max(0.0f, 1.0f + sens * sat);
                }
            }
            const float p = toP(mono);
            r[x] = g[x] = b[x] = p;
        }
    }
}

void applyToning(FloatImage& image, const ToningParams& params)
{
    if (!params.active())
        return;
    const auto low = hueColor(params.lowHue), high = hueColor(params.highHue);
    // A balance of -1 to 1 moves the crossover from 0.2 to 0.8, so a higher balance gives the low
    // color more of the range.
    const float split = 0.5f + 0.3f * std::clamp(params.balance, -1.0f, 1.0f);
    const float ls = 0.25f * params.strength * params.lowStrength;
    const float hs = 0.25f * params.strength * params.highStrength;
    const bool vector = vectorKernels();
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        float* planes[3] = {image.row(0, y), image.row(1, y), image.row(2, y)};
        const int done =
            vector ? simd::toning(planes[0], planes[1], planes[2], w, split, ls, hs, low.data(), high.data()) : 0;
        for (int x = done; x < w; ++x) {
            const float l = kLumaR * planes[0][x] + kLumaG * planes[1][x] + kLumaB * planes[2][x];
            const float hw = smoothstep(split - 0.35f, split + 0.35f, l);
            const float lw = 1.0f - hw;
            // Is 1 at middle gray and 0 at black and white, so the ends of the range stay
            // untinted.
            const float bell = 4.0f * std::clamp(l, 0.0f, 1.0f) * (1.0f - std::clamp(l, 0.0f, 1.0f));
            // Luma is taken before the planes change, so the three channels share the same
            // weights. At l = 0.5 and balance 0 both colors count half: a red low color with both
            // strengths at 1 adds 0.0625 to red and takes the same from green and blue.
            for (int c = 0; c < 3; ++c)
                planes[c][x] += bell * (ls * lw * (low[c] - 0.5f) + hs * hw * (high[c] - 0.5f));
        }
    }
}

void applyVignette(FloatImage& image, const BandGeometry& geometry, const VignetteParams& params)
{
    if (!params.active())
        return;
    const float aspect = float(geometry.inputWidth) / float(geometry.inputHeight);
    // The exponent sets the outline: 1 is a diamond, 2 a circle in pixels, and 8 comes close to a
    // rectangle.
    const float e = std::clamp(params.shape, 1.0f, 8.0f);
    const float inner = std::clamp(params.size, 0.0f, 0.98f);
    // The factor 0.9 keeps the full negative setting from reaching black: the p-domain factor goes
    // no lower than sqrt(0.1), about 0.32.
    const float strength = std::clamp(params.strength, -1.0f, 1.0f) * 0.9f;
    const bool vector = vectorKernels();
    // Holds the same terms as the scalar loop below, worked out once; a change to either formula
    // belongs in both.
    const simd::VignetteShape shape{params.centerX, params.centerY, std::sqrt(aspect), e, inner,
                                    1.0f + (1.0f - inner) * 0.4f, strength,
                                    std::max(std::sqrt(aspect), 1.0f / std::sqrt(aspect))};
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        float* r = image.row(0, y);
        float* g = image.row(1, y);
        float* b = image.row(2, y);
        const int done = vector ? simd::vignette(r, g, b, w, rowPlace(geometry, y), shape) : 0;
        for (int x = done; x < w; ++x) {
            float nx, ny;
            geometry.toInput(x, y, nx, ny);
            // Superellipse distance, 1 at the middle of the farthest edge.
            const float dx = std::abs(nx - params.centerX) * 2.0f * std::sqrt(aspect);
            // The aspect terms give both axes the same unit per pixel. For a centred vignette at
            // aspect 1.5, the middle of the side edge has distance 1 and the middle of the top
            // edge 0.67.
            const float dy = std::abs(ny - params.centerY) * 2.0f / std::sqrt(aspect);
            const float d = std::pow(std::pow(dx, e) + std::pow(dy, e), 1.0f / e) /
                            std::max(std::sqrt(aspect), 1.0f / std::sqrt(aspect));
            const float fall = smoothstep(inner, 1.0f + (1.0f - inner) * 0.4f, d);
            // The falloff is a gain in linear light, so its square root applies here.
            const float factor = std::sqrt(std::max(1.0f + strength * fall, 0.0f));
            r[x] *= factor;
            g[x] *= factor;
            b[x] *= factor;
        }
    }
}

void applyGrain(FloatImage& image, const BandGeometry& geometry, const GrainParams& params)
{
    if (!params.active())
        return;
    // Value noise on a lattice of `size` full-resolution pixels, so the
    // grain has the same size at every level; where a level pixel covers
    // several grains they average out.
    const float cell = std::max(params.size, 0.5f);
    const float s = geometry.levelScale();
    const float grainsPerPixel = s / cell;
    // The mean of n x n independent grains varies n times less than one grain. With grains of 2
    // pixels at level scale 8, four fit across a pixel and the amplitude drops to a quarter;
    // grains larger than a pixel keep it in full.
    const float amplitude = 0.08f * params.intensity / std::max(1.0f, grainsPerPixel);
    // Softness -1 gives 2, so the noise is raised to the power 0.5 and pushed towards its
    // extremes; softness 1 gives 0.1 and the power 10, which leaves only the strongest peaks.
    const float hardness = 1.0f + std::clamp(-params.softness, -0.9f, 1.0f);
    const bool vector = vectorKernels();
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        float* r = image.row(0, y);
        float* g = image.row(1, y);
        float* b = image.row(2, y);
        // Built from the absolute row and not the row within the band, so the pattern continues
        // without a seam from one band to the next.
        const float fy = (float(geometry.originY + y) + 0.5f) * s / cell;
        const std::int32_t iy = std::int32_t(std::floor(fy));
        const float ty = fy - float(iy);
        const simd::GrainRow row{cell, amplitude, hardness, iy, ty, hash32(std::uint32_t(iy) + params.seed),
                                 hash32(std::uint32_t(iy + 1) + params.seed)};
        const int done = vector ? simd::grain(r, g, b, w, rowPlace(geometry, y), row) : 0;
        for (int x = done; x < w; ++x) {
            const float fx = (float(geometry.originX + x) + 0.5f) * s / cell;
            // floor and not a plain conversion, which would round towards zero and break the
            // lattice at negative positions.
            const std::int32_t ix = std::int32_t(std::floor(fx));
            const float tx = fx - float(ix);
            const float n00 = latticeNoise(ix, iy, params.seed), n10 = latticeNoise(ix + 1, iy, params.seed);
            const float n01 = latticeNoise(ix, iy + 1, params.seed), n11 = latticeNoise(ix + 1, iy + 1, params.seed);
            float n = (n00 * (1 - tx) + n10 * tx) * (1 - ty) + (n01 * (1 - tx) + n11 * tx) * ty;
            // The power is taken of the magnitude and the sign put back, since a fractional power
            // of a negative number is NaN. With hardness 2, -0.25 becomes -0.5.
            n = std::copysign(std::pow(std::abs(n), 1.0f / hardness), n);
            const float l = kLumaR * r[x] + kLumaG * g[x] + kLumaB * b[x];
            // Grain shows most in the midtones.
            const float delta = amplitude * n * (0.35f + 2.6f * std::clamp(l, 0.0f, 1.0f) * (1.0f - std::clamp(l, 0.0f, 1.0f)));
            // The same step on all channels makes the grain colorless. Its weight is 1 at middle
            // gray and 0.35 at black and white.
            r[x] += delta;
            g[x] += delta;
            b[x] += delta;
        }
    }
}

// ---------------------------------------------------------------------------

float shapeWeight(const MaskShape& s, float nx, float ny, float aspect, float r, float g, float b)
{
    // Distances in units of the diagonal, so radii keep their meaning on
    // any aspect ratio.
    const float diag = std::sqrt(aspect * aspect + 1.0f);
    // Scales the frame to a diagonal of 1: at aspect 1.5, ux is about 0.83 and uy 0.55.
    const float ux = aspect / diag, uy = 1.0f / diag;
    float spatial = 1.0f;
    switch (s.kind) {
    case MaskShape::Kind::Everywhere:
        spatial = 1.0f;
        break;
    case MaskShape::Kind::Radial: {
        float dx = (nx - s.centerX) * ux, dy = (ny - s.centerY) * uy;
        float t;
        if (s.radius2 > 0.0f) {
            // In the rotated frame radius2 is measured along the angle and radius across it.
            // Without radius2 the shape is a circle and the angle has no effect.
            const float c = std::cos(s.angle), si = std::sin(s.angle);
            const float a = dx * c + dy * si, bb = -dx * si + dy * c;
            t = std::sqrt((bb * bb) / (s.radius * s.radius) + (a * a) / (s.radius2 * s.radius2));
        } else {
            t = std::sqrt(dx * dx + dy * dy) / std::max(s.radius, 1e-6f);
        }
        // Diffusion 0 leaves a narrow ramp over the last 5 % of the radius, and diffusion 1 lets
        // the weight fall from the centre on.
        const float hard = 1.0f - std::clamp(s.diffusion, 0.0f, 1.0f);
        spatial = 1.0f - smoothstep(hard * 0.95f, 1.0f, t);
        break;
    }
    case MaskShape::Kind::Linear: {
        const float ax = (s.noneX - s.fullX) * ux, ay = (s.noneY - s.fullY) * uy;
        const float len2 = ax * ax + ay * ay;
        // Position along the line from the full point (0) to the none point (1). When both points
        // coincide there is no direction, and the shape has full weight everywhere.
        const float t = len2 > 0 ? (((nx - s.fullX) * ux) * ax + ((ny - s.fullY) * uy) * ay) / len2 : 0.0f;
        spatial = 1.0f - smoothstep(0.0f, 1.0f, t);
        break;
    }
    case MaskShape::Kind::Polygon: {
        // Even-odd inside test and the distance to the nearest edge.
        const std::size_t n = s.path.size() / 2;
        if (n < 3)
            return 0.0f;
        bool inside = false;
        float best = 1e9f;
        // j trails i by one point and starts at the last, so the edge that closes the path is
        // included.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = s.path[2 * i], yi = s.path[2 * i + 1], xj = s.path[2 * j], yj = s.path[2 * j + 1];
            // The first condition is true only when yi and yj differ, so the division after it
            // cannot hit a flat edge.
            if ((yi > ny) != (yj > ny) && nx < (xj - xi) * (ny - yi) / (yj - yi) + xi)
                inside = !inside;
            const float ex = (xj - xi) * ux, ey = (yj - yi) * uy;
            const float px = (nx - xi) * ux, py = (ny - yi) * uy;
            const float l2 = ex * ex + ey * ey;
            // The clamp limits the foot point to the edge itself; repeated points form an edge
            // without length and count as a single point.
            const float t = l2 > 0 ? std::clamp((px * ex + py * ey) / l2, 0.0f, 1.0f) : 0.0f;
            const float qx = px - t * ex, qy = py - t * ey;
            best = std::min(best, std::sqrt(qx * qx + qy * qy));
        }
        const float f = std::max(s.feather, 1e-5f);
        // The weight is 0.5 on the outline and reaches 1 or 0 one feather width away. With a
        // feather of 0.1, a point 0.05 inside gets 0.75.
        spatial = inside ? 0.5f + 0.5f * smoothstep(0.0f, f, best) : 0.5f - 0.5f * smoothstep(0.0f, f, best);
        break;
    }
    case MaskShape::Kind::Luminosity: {
        const float l = std::clamp(kLumaR * fromP(r) + kLumaG * fromP(g) + kLumaB * fromP(b), 0.0f, 1.0f);
        const float gray = toP(l); // the gray level as the luminosity map shows it
        // An empty fade range becomes a hard step, since smoothstep cannot take equal limits. With
        // a fade from 0.2 to 0.4, a gray of 0.3 gets 0.5.
        const float in = s.fadeInEnd > s.fadeInStart ? smoothstep(s.fadeInStart, s.fadeInEnd, gray)
                                                     : (gray >= s.fadeInStart ? 1.0f : 0.0f);
        const float out = s.fadeOutEnd > s.fadeOutStart ? 1.0f - smoothstep(s.fadeOutStart, s.fadeOutEnd, gray)
                                                        : (gray <= s.fadeOutEnd ? 1.0f : 0.0f);
        // Returns here, so the color similarity below does not apply to luminosity shapes.
        return std::clamp(in * out * s.opacity, 0.0f, 1.0f);
    }
    }
    if (spatial <= 0.0f)
        return 0.0f;
    float similarity = 1.0f;
    if (s.useColor) {
        // Colors like the one under the reference point: luminance and
        // chroma distances, tighter with higher selectivity.
        const float yl = kLumaR * r + kLumaG * g + kLumaB * b;
        const auto& ref = s.referenceColor;
        const float yr = kLumaR * ref[0] + kLumaG * ref[1] + kLumaB * ref[2];
        const float dl = yl - yr;
        // Two chroma differences are enough: the weighted chroma sums to zero, so green follows
        // from red and blue. The reference color has to be in the p-domain like r, g and b.
        const float c1 = (r - yl) - (ref[0] - yr), c2 = (b - yl) - (ref[2] - yr);
        // Full selectivity narrows the luminance tolerance to 0.06 and none widens it to 0.66.
        const float sl = 0.06f + 0.6f * (1.0f - std::clamp(s.luminanceSelectivity, 0.0f, 1.0f));
        const float sc = 0.04f + 0.5f * (1.0f - std::clamp(s.chrominanceSelectivity, 0.0f, 1.0f));
        similarity = std::exp(-(dl * dl) / (sl * sl) - (c1 * c1 + c2 * c2) / (sc * sc));
    }
    return std::clamp(spatial * similarity * s.opacity, 0.0f, 1.0f);
}

void applyLocalAdjustments(FloatImage& image, const BandGeometry& geometry,
                           const std::vector<LocalAdjustment>& adjustments, const float* detail)
{
    if (adjustments.empty())
        return;
    const float aspect = float(geometry.inputWidth) / float(geometry.inputHeight);
    const int w = image.width();
    const int stride = image.stride();
    for (int y = 0; y < image.height(); ++y) {
        float* r = image.row(0, y);
        float* g = image.row(1, y);
        float* b = image.row(2, y);
        for (int x = 0; x < w; ++x) {
            float nx, ny;
            geometry.toInput(x, y, nx, ny);
            // Masks are measured on the pixel as it was before any local
            // change, so the order of the adjustments does not matter.
            const float r0 = r[x], g0 = g[x], b0 = b[x];
            float dr = 0, dg = 0, db = 0;
            for (const LocalAdjustment& la : adjustments) {
                float weight = 0.0f;
                // Shapes of one adjustment are joined by their largest weight, so overlaps do not
                // add up. An adjustment without shapes has weight 0 and does nothing.
                for (const MaskShape& shape : la.shapes)
                    weight = std::max(weight, shapeWeight(shape, nx, ny, aspect, r0, g0, b0));
                weight *= la.opacity;
                if (weight <= 1e-4f)
                    continue;
                float ar = r0, ag = g0, ab = b0;
                la.tone.applyPixel(ar, ag, ab);
                // detail is optional, with the image's row stride. The limit is the one used in
                // applyStructure, so local and global structure respond alike.
                if (detail && la.structure != 0.0f) {
                    const float d = detail[std::size_t(y) * stride + x];
                    const float delta = 1.5f * la.structure * d / (1.0f + 6.0f * std::abs(d));
                    ar += delta;
                    ag += delta;
                    ab += delta;
                }
                // Collects weighted changes against the original pixel, so overlapping adjustments
                // add their effects.
                dr += weight * (ar - r0);
                dg += weight * (ag - g0);
                db += weight * (ab - b0);
            }
            r[x] = r0 + dr;
            g[x] = g0 + dg;
            b[x] = b0 + db;
        }
    }
}

// ---------------------------------------------------------------------------

void Histogram::add(const std::uint8_t* rgb, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
        ++red[r];
        ++green[g];
        ++blue[b];
        // The weights 54, 183 and 19 sum to 256, so white gives (255 * 256 + 128) >> 8 = 255 and
        // the index stays within the 256 bins.
        ++luminance[(54u * r + 183u * g + 19u * b + 128u) >> 8];
    }
}

void Histogram::merge(const Histogram& o)
{
    // Bins simply add, so partial histograms can be merged in any order.
    for (int i = 0; i < 256; ++i) {
        red[i] += o.red[i];
        green[i] += o.green[i];
        blue[i] += o.blue[i];
        luminance[i] += o.luminance[i];
    }
}

std::uint32_t Histogram::peak() const
{
    std::uint32_t p = 0;
    // One maximum over all four curves, so they can be drawn to a common scale.
    for (int i = 0; i < 256; ++i)
        p = std::max({p, red[i], green[i], blue[i], luminance[i]});
    return p;
}

void markClipping(std::uint8_t* rgb, std::size_t pixels, bool highlights, bool shadows)
{
    if (!highlights && !shadows)
        return;
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint8_t* p = rgb + 3 * i;
        // One channel at 255 is enough for a highlight, while a shadow needs all three at 0.
        // Marked pixels are overwritten, so a histogram of the picture itself has to be taken
        // beforehand.
        if (highlights && (p[0] == 255 || p[1] == 255 || p[2] == 255)) {
            p[0] = kHighlightClipColor[0];
            p[1] = kHighlightClipColor[1];
            p[2] = kHighlightClipColor[2];
        } else if (shadows && p[0] == 0 && p[1] == 0 && p[2] == 0) {
            p[0] = kShadowClipColor[0];
            p[1] = kShadowClipColor[1];
            p[2] = kShadowClipColor[2];
        }
    }
}

} // namespace Orv::render
