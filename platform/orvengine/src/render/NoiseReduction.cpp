#include "render/NoiseReduction.h"

#include "render/NoiseReductionWiener.h"
#include "render/ThreadPool.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace Orv::render {

namespace {

constexpr int kPatchRadius = 1;  // compared over 3 x 3
constexpr int kStripWidth = 128; // columns per pass: the working set stays in the core's cache
constexpr int kChunkRows = 32;   // rows of a strip that take all their pairs at a time
constexpr int kMaxScales = 3;
constexpr float kMostPatchSpread = 4.0f;
// A coarser scale that keeps this share of the noise (white noise: a half)
// holds noise spread over neighbouring pixels.
constexpr float kSpreadKept = 0.56f;

// Weight falloff at the recommended strength: exp(-kFalloff * excess), the
// excess being how much a patch pair differs beyond what noise explains.
constexpr float kLumaFalloff = 1.0f;
constexpr float kChromaFalloff = 1.0f;

// What the reduction takes off the luminance is seen on squares of this side
// on a grid over the image. Noise spread over no more than neighbouring
// pixels is white from 2 x 2 means on: what takes off noise alone keeps 4 x 4
// means' deviation at about half its 2 x 2 means' (a little less, as the
// coarser scales leave some noise in place). Texture that looks like the
// noise at the pixel (moss or grass under strong noise) is coarser than it:
// where the middle of the squares' figures lies beyond kCoarseRemovalFrom,
// the luminance's sigma is lowered by up to kCoarseRemovalLowering, fully
// from kCoarseRemovalFull on. Not where the noise is spread further (its
// own 4 x 4 means keep more than kWhiteCoarseScales of its 2 x 2 means').
constexpr int kCoarsenessSide = 64;
constexpr int kCoarsenessAcross = 12, kCoarsenessDown = 9;
constexpr float kCoarseRemovalFrom = 0.508f, kCoarseRemovalFull = 0.516f;
constexpr float kCoarseRemovalLowering = 0.18f;
constexpr float kWhiteCoarseScales = 0.6f;

// e^-t for 0 <= t <= 87, within 2e-4 relative: cheap enough for every pair.
inline float expNeg(float t)
{
    const float z = t * -1.44269504f;
    const int i = int(z); // toward zero: f in (-1, 0]
    const float f = z - float(i);
    float p = 1.3333558e-3f;
    p = p * f + 9.6181291e-3f;
    p = p * f + 5.5504109e-2f;
    p = p * f + 2.4022651e-1f;
    p = p * f + 6.9314718e-1f;
    p = p * f + 1.0f;
    return p * std::bit_cast<float>(std::uint32_t(i + 127) << 23);
}

// Maps a pixel to units of its noise: luminance through the integral of
// 1 / sigma(Y), so that equal steps of the result are equally far beyond
// the noise at every brightness; the color differences divided by their
// sigma at the pixel's brightness. Tables over Y, one lookup for all three.
class NoiseUnits {
public:
    explicit NoiseUnits(const NoiseProfile& profile)
    {
        float acc = 0.0f;
        for (int i = 0; i <= kSize; ++i) {
            const float y = kLow + float(i) * kStep;
            m_luma[std::size_t(i)] = acc;
            acc += kStep / std::max(profile.at(0, y + 0.5f * kStep), kLeast);
            m_u[std::size_t(i)] = 1.0f / std::max(profile.at(1, y), kLeast);
            m_v[std::size_t(i)] = 1.0f / std::max(profile.at(2, y), kLeast);
        }
        m_lowSlope = 1.0f / std::max(profile.at(0, 0.0f), kLeast);
        m_highSlope = 1.0f / std::max(profile.at(0, 1.0f), kLeast);
    }
    void operator()(float y, float u, float v, float& gy, float& gu, float& gv) const
    {
        const float t = (y - kLow) * (1.0f / kStep);
        if (!(t >= 0.0f)) { // below the table, or NaN
            gy = m_luma.front() + (y - kLow) * m_lowSlope;
            gu = u * m_u.front();
            gv = v * m_v.front();
            return;
        }
        if (t >= float(kSize)) {
            gy = m_luma.back() + (y - kLow - float(kSize) * kStep) * m_highSlope;
            gu = u * m_u.back();
            gv = v * m_v.back();
            return;
        }
        const auto i = std::size_t(t);
        const float f = t - float(i);
        gy = m_luma[i] + f * (m_luma[i + 1] - m_luma[i]);
        gu = u * (m_u[i] + f * (m_u[i + 1] - m_u[i]));
        gv = v * (m_v[i] + f * (m_v[i + 1] - m_v[i]));
    }

private:
    static constexpr float kLow = -0.25f;
    static constexpr float kStep = 1.0f / 256.0f;
    static constexpr int kSize = 512; // -0.25 .. 1.75
    static constexpr float kLeast = 1e-5f;
    std::array<float, kSize + 1> m_luma, m_u, m_v;
    float m_lowSlope = 1.0f, m_highSlope = 1.0f;
};

// Adds a row of pair weights to a row of sums.
inline void accumulate(const float* __restrict w, int n, float* __restrict weight, float* __restrict sum,
                       const float* __restrict value)
{
    for (int i = 0; i < n; ++i) {
        weight[i] += w[i];
        sum[i] += w[i] * value[i];
    }
}
inline void accumulate2(const float* __restrict w, int n, float* __restrict sum, const float* __restrict value)
{
    for (int i = 0; i < n; ++i)
        sum[i] += w[i] * value[i];
}

// How much a pair's patches differ beyond what noise explains, from the sum
// of their squared differences, within 0 .. cap. Written with selects so
// that the loops vectorise.
inline float excessOf(float squares, float norm, float cap)
{
    float excess = squares * norm - 1.0f;
    excess = excess > 0.0f ? excess : 0.0f;
    return excess < cap ? excess : cap;
}

// Pair weights of a row from the column sums of squared differences.
inline void weights(const float* __restrict left, int n, float norm, float cap, float lambda, float* __restrict w)
{
    for (int i = 0; i < n; ++i) {
        const float excess = excessOf(left[i] + left[i + 1] + left[i + 2], norm, cap);
        w[i] = expNeg(excess * lambda);
    }
}

// A row of weights at a quarter of lambda (twice the strength), and the
// same raised to the fourth power in place: at lambda.
inline void weightsTwice(const float* __restrict left, int n, float norm, float cap, float lambda,
                         float* __restrict strong, float* __restrict w)
{
    for (int i = 0; i < n; ++i) {
        const float excess = excessOf(left[i] + left[i + 1] + left[i + 2], norm, cap);
        const float s = expNeg(excess * (0.25f * lambda));
        const float s2 = s * s;
        strong[i] = s;
        w[i] = s2 * s2;
    }
}

// The usual case in one pass: one weight for all three channels, added to
// p's sums (weight, Y, U, V) with q's values and to q's with p's; p's and
// q's rows must not overlap.
inline void accumulatePair(const float* __restrict left, int n, float norm, float cap, float lambda,
                           float* __restrict pw, float* __restrict py, float* __restrict pu, float* __restrict pv,
                           float* __restrict qw, float* __restrict qy, float* __restrict qu, float* __restrict qv,
                           const float* __restrict Yp, const float* __restrict Up, const float* __restrict Vp,
                           const float* __restrict Yq, const float* __restrict Uq, const float* __restrict Vq)
{
    for (int i = 0; i < n; ++i) {
        const float excess = excessOf(left[i] + left[i + 1] + left[i + 2], norm, cap);
        const float w = expNeg(excess * lambda);
        pw[i] += w;
        py[i] += w * Yq[i];
        pu[i] += w * Uq[i];
        pv[i] += w * Vq[i];
        qw[i] += w;
        qy[i] += w * Yp[i];
        qu[i] += w * Up[i];
        qv[i] += w * Vp[i];
    }
}

// The same with the luminance also at twice the strength: the weight at a
// quarter of lambda, whose fourth power is the weight at lambda, added to
// p's and q's sums of it (weight, Y).
inline void accumulatePairTwice(const float* __restrict left, int n, float norm, float cap, float lambda,
                                float* __restrict pw, float* __restrict py, float* __restrict pu,
                                float* __restrict pv, float* __restrict psw, float* __restrict psy,
                                float* __restrict qw, float* __restrict qy, float* __restrict qu,
                                float* __restrict qv, float* __restrict qsw, float* __restrict qsy,
                                const float* __restrict Yp, const float* __restrict Up, const float* __restrict Vp,
                                const float* __restrict Yq, const float* __restrict Uq, const float* __restrict Vq)
{
    for (int i = 0; i < n; ++i) {
        const float excess = excessOf(left[i] + left[i + 1] + left[i + 2], norm, cap);
        const float s = expNeg(excess * (0.25f * lambda));
        const float s2 = s * s;
        const float w = s2 * s2;
        pw[i] += w;
        py[i] += w * Yq[i];
        pu[i] += w * Uq[i];
        pv[i] += w * Vq[i];
        psw[i] += s;
        psy[i] += s * Yq[i];
        qw[i] += w;
        qy[i] += w * Yp[i];
        qu[i] += w * Up[i];
        qv[i] += w * Vp[i];
        qsw[i] += s;
        qsy[i] += s * Yp[i];
    }
}

struct Planes {
    const float* value[3]; // Y, U, V
    // The same in units of their noise, for the strip's columns only:
    // column x of the planes is column x - guideBase of the guide.
    const float* guide[3];
    int width, height, stride;
    int guideStride, guideBase;
};

// How the pair weights are made: exp(-lambda * excess) for the luminance and
// for the color, 0 for a channel group that is left alone.
struct Falloff {
    float lambda[2];
    int radius; // of the search window
    // Also the luminance at twice the strength (a quarter of lambda).
    bool strongLuma = false;
    bool luma() const { return lambda[0] > 0.0f; }
    bool chroma() const { return lambda[1] > 0.0f; }
    // Equal strengths (the usual case) share one weight and its sums.
    bool shared() const { return luma() && chroma() && lambda[0] == lambda[1]; }
};

// The sums of a strip's pixels: a ring of `rows` rows, row y of the planes
// at row y % rows, which holds the rows of a chunk and those below it that
// its pairs reach.
struct Sums {
    float* weight[2]; // luminance, color
    float* sum[3];    // weighted Y, U, V
    float* strong[2]; // the luminance at twice the strength: weight, weighted Y
    int stride;
    int rows;
    std::ptrdiff_t at(int y) const { return std::ptrdiff_t(y % rows) * stride; }
};

// One strip of columns [x0, x1) of the planes: every pair of pixels within
// the search window of a pixel of the strip is compared once and counts
// for both. Pairs are only formed where both patches lie inside the planes,
// so no pixel ever depends on how the planes were cut. The rows go in
// chunks of kChunkRows, all pairs of a chunk at a time, so that its sums
// stay in the core's cache; the chunks lie on the whole image's rows
// (`originY` the planes' first), so that every sum adds its pairs in the
// same order wherever the planes start. Only the pairs that count for the
// rows [rowsFrom, rowsTo) are formed: those whose p lies there or up to the
// search radius above.
__attribute__((target_clones("avx2", "default")))
void filterStrip(const Planes& in, int originY, int x0, int x1, int rowsFrom, int rowsTo, const Falloff& falloff,
                 Sums& out, const std::function<void(int from, int to)>& finished)
{
    const int R = falloff.radius, P = kPatchRadius;
    // Pixels whose sums are needed, and the columns whose pixels pair with them.
    const int cx0 = std::max(x0 - R, P), cx1 = std::min(x1 + R, in.width - P);
    const int rows = in.height;
    const int sw = out.stride;
    // Per thread, grown only: the squared differences of three rows (a ring
    // over the rows, so that they stay in the core's cache), their column
    // sums and rows of weights.
    static_assert(kPatchRadius == 1, "the ring holds the rows of a 3 x 3 patch");
    thread_local FloatImage work;
    work.resize(sw, 7, 1);
    float* const ring[3] = {work.row(0, 0), work.row(0, 1), work.row(0, 2)};
    float* v = work.row(0, 3);
    float* wl = work.row(0, 4);
    float* ws = work.row(0, 5);
    const bool luma = falloff.luma(), chroma = falloff.chroma(), shared = falloff.shared();
    const bool strong = luma && falloff.strongLuma;
    const bool split = luma && chroma && !shared;
    float* wc = split ? work.row(0, 6) : wl;
    const float norm = 1.0f / float(2 * 3 * (2 * P + 1) * (2 * P + 1));
    // The first weight serves the luminance, or the color when it alone is on.
    const float lambdaL = luma ? falloff.lambda[0] : falloff.lambda[1], lambdaC = falloff.lambda[1];
    // Beyond this excess every weight is nil anyway; the bound keeps expNeg in range.
    const float cap = 80.0f / std::max({lambdaL, lambdaC, 1e-6f});

    // Column x of the planes is column x - base of the strip's buffers.
    const int base = x0 - R - P;
    const int firstEnd = kChunkRows - ((originY % kChunkRows) + kChunkRows) % kChunkRows;
    const int pFrom = rowsFrom - R, pTo = rowsTo;
    for (int chunk0 = 0, chunk1 = firstEnd; chunk0 < rows && chunk0 < pTo; chunk0 = chunk1, chunk1 += kChunkRows) {
        if (chunk1 <= pFrom)
            continue;
        for (int dy = 0; dy <= R; ++dy)
            for (int dx = -R; dx <= R; ++dx) {
                if (dy == 0 && dx <= 0)
                    continue;
                // p = (x, y) pairs with q = (x + dx, y + dy); both patches inside.
                const int px0 = std::max(cx0, cx0 - dx), px1 = std::min(cx1, cx1 - dx);
                const int py0 = std::max({P, chunk0, pFrom}), py1 = std::min({rows - P - dy, chunk1, pTo});
                if (px1 <= px0 || py1 <= py0)
                    continue;
                // Squared guide differences over the patch columns, then sums
                // over the patch: plain sums, the same wherever a strip starts.
                const int ex0 = px0 - P, en = px1 - px0 + 2 * P, n = px1 - px0;
                const std::ptrdiff_t off = ex0 - base;
                auto differences = [&](int y) {
                    float* __restrict dr = ring[y % 3] + off;
                    const std::ptrdiff_t a = std::ptrdiff_t(y) * in.guideStride + ex0 - in.guideBase;
                    const std::ptrdiff_t b = std::ptrdiff_t(y + dy) * in.guideStride + ex0 + dx - in.guideBase;
                    const float* __restrict g0 = in.guide[0] + a;
                    const float* __restrict g1 = in.guide[1] + a;
                    const float* __restrict g2 = in.guide[2] + a;
                    const float* __restrict h0 = in.guide[0] + b;
                    const float* __restrict h1 = in.guide[1] + b;
                    const float* __restrict h2 = in.guide[2] + b;
                    for (int i = 0; i < en; ++i) {
                        const float e0 = g0[i] - h0[i], e1 = g1[i] - h1[i], e2 = g2[i] - h2[i];
                        dr[i] = e0 * e0 + e1 * e1 + e2 * e2;
                    }
                };
                differences(py0 - 1);
                differences(py0);
                // p's and q's rows in the ring of sums.
                int pRow = py0 % out.rows, qRow = (py0 + dy) % out.rows;
                for (int y = py0; y < py1; ++y) {
                    const std::ptrdiff_t ps = std::ptrdiff_t(pRow) * sw + (px0 - base);
                    const std::ptrdiff_t qs = std::ptrdiff_t(qRow) * sw + (px0 + dx - base);
                    pRow = pRow + 1 == out.rows ? 0 : pRow + 1;
                    qRow = qRow + 1 == out.rows ? 0 : qRow + 1;
                    differences(y + 1);
                    {
                        const float* __restrict up = ring[(y - 1) % 3] + off;
                        const float* __restrict mid = ring[y % 3] + off;
                        const float* __restrict down = ring[(y + 1) % 3] + off;
                        float* __restrict vr = v + off;
                        for (int i = 0; i < en; ++i)
                            vr[i] = up[i] + mid[i] + down[i];
                    }
                    const float* __restrict left = v + off;
                    // Each pair counts for p and for q.
                    const std::ptrdiff_t pa = std::ptrdiff_t(y) * in.stride + px0;
                    const std::ptrdiff_t qa = std::ptrdiff_t(y + dy) * in.stride + px0 + dx;
                    if (shared && dy > 0) {
                        // p's and q's rows differ, so their sums never overlap.
                        if (strong)
                            accumulatePairTwice(left, n, norm, cap, lambdaL, out.weight[0] + ps, out.sum[0] + ps,
                                                out.sum[1] + ps, out.sum[2] + ps, out.strong[0] + ps,
                                                out.strong[1] + ps, out.weight[0] + qs, out.sum[0] + qs,
                                                out.sum[1] + qs, out.sum[2] + qs, out.strong[0] + qs,
                                                out.strong[1] + qs, in.value[0] + pa, in.value[1] + pa,
                                                in.value[2] + pa, in.value[0] + qa, in.value[1] + qa,
                                                in.value[2] + qa);
                        else
                            accumulatePair(left, n, norm, cap, lambdaL, out.weight[0] + ps, out.sum[0] + ps,
                                           out.sum[1] + ps, out.sum[2] + ps, out.weight[0] + qs, out.sum[0] + qs,
                                           out.sum[1] + qs, out.sum[2] + qs, in.value[0] + pa, in.value[1] + pa,
                                           in.value[2] + pa, in.value[0] + qa, in.value[1] + qa, in.value[2] + qa);
                        continue;
                    }
                    if (strong)
                        weightsTwice(left, n, norm, cap, lambdaL, ws, wl);
                    else
                        weights(left, n, norm, cap, lambdaL, wl);
                    if (split)
                        weights(left, n, norm, cap, lambdaC, wc);
                    for (int side = 0; side < 2; ++side) {
                        const std::ptrdiff_t self = side == 0 ? ps : qs;
                        const std::ptrdiff_t other = side == 0 ? qa : pa;
                        if (luma)
                            accumulate(wl, n, out.weight[0] + self, out.sum[0] + self, in.value[0] + other);
                        if (strong)
                            accumulate(ws, n, out.strong[0] + self, out.strong[1] + self, in.value[0] + other);
                        if (chroma) {
                            if (shared)
                                accumulate2(wc, n, out.sum[1] + self, in.value[1] + other);
                            else
                                accumulate(wc, n, out.weight[1] + self, out.sum[1] + self, in.value[1] + other);
                            accumulate2(wc, n, out.sum[2] + self, in.value[2] + other);
                        }
                    }
                }
            }
        // A row's pairs are all formed once its chunk's are: p lies in it or
        // up to the search radius above.
        finished(chunk0, chunk1);
    }
}

// Channel c of `from` into channel toChannel of `to`, of the same size.
void copyPlane(const FloatImage& from, int c, FloatImage& to, int toChannel)
{
    std::copy(from.plane(c), from.plane(c) + from.planeSize(), to.plane(toChannel));
}

// Row by row through one of the color transforms' row functions.
template <auto Row>
void convertRows(const FloatImage& in, FloatImage& out)
{
    for (int y = 0; y < in.height(); ++y)
        Row(in.row(0, y), in.row(1, y), in.row(2, y), out.row(0, y), out.row(1, y), out.row(2, y), in.width());
}

// A pixel's mean of the pairs' values and its own, which weighs 1.
__attribute__((target_clones("avx2", "default")))
void normalize(const float* __restrict sum, const float* __restrict weight, const float* __restrict own,
               float* __restrict out, int n)
{
    for (int x = 0; x < n; ++x)
        out[x] = (sum[x] + own[x]) / (weight[x] + 1.0f);
}

// Patch-similarity smoothing of one scale: `yuv` (whose first row is row
// `originY` of the image at this scale) in, `out` (the same size) out, and
// with `falloff.strongLuma` the luminance at twice the strength in `strong`
// (one plane). Only the pixels of `area` are smoothed; the others keep
// `yuv`'s values.
void filterScale(const FloatImage& yuv, int originY, const NoiseProfile& profile, const Falloff& falloff,
                 const PixelRect& area, FloatImage& out, FloatImage* strong = nullptr)
{
    const int w = yuv.width(), h = yuv.height(), stride = yuv.stride();
    out.resize(w, h, 3);
    for (int c = 0; c < 3; ++c)
        copyPlane(yuv, c, out, c);
    const NoiseUnits units(profile);
    const PixelRect bounds{0, 0, w, h};
    const bool luma = falloff.luma(), chroma = falloff.chroma();
    const int E = falloff.radius + kPatchRadius;
    // The patches of the pairs the area's pixels take part in, a strip's
    // columns at a time: the guide holds those of one strip.
    const PixelRect patches = area.inflated(E).intersected(bounds);
    thread_local FloatImage guide;
    guide.resize(kStripWidth + 2 * E, h, 3);
    Planes in{{yuv.plane(0), yuv.plane(1), yuv.plane(2)}, {guide.plane(0), guide.plane(1), guide.plane(2)},
              w, h, stride, guide.stride(), 0};

    const bool twice = luma && falloff.strongLuma && strong;
    if (twice) {
        strong->resize(w, h, 1);
        copyPlane(yuv, 0, *strong, 0);
    }
    const int planes = twice ? 7 : 5;
    // The sums of a strip: a ring over a chunk's rows and the search radius
    // below them.
    const int ringRows = kChunkRows + falloff.radius;
    thread_local FloatImage accumulators;
    accumulators.resize(kStripWidth + 2 * E, ringRows, planes);
    const int sw = accumulators.stride();
    Sums sums{{accumulators.plane(0), accumulators.plane(1)},
              {accumulators.plane(2), accumulators.plane(3), accumulators.plane(4)},
              {twice ? accumulators.plane(5) : nullptr, twice ? accumulators.plane(6) : nullptr}, sw, ringRows};
    Falloff pass = falloff;
    pass.strongLuma = twice;
    for (int x0 = area.x; x0 < area.right(); x0 += kStripWidth) {
        const int x1 = std::min(area.right(), x0 + kStripWidth);
        for (int p = 0; p < planes; ++p)
            std::fill(accumulators.plane(p), accumulators.plane(p) + accumulators.planeSize(), 0.0f);
        // The strip's pairs read the guide of columns x0 - E .. x1 + E.
        const int g0 = std::max(patches.x, x0 - E), g1 = std::min(patches.right(), x1 + E);
        in.guideBase = x0 - E;
        for (int y = patches.y; y < patches.bottom(); ++y) {
            const float* a = yuv.row(0, y);
            const float* b = yuv.row(1, y);
            const float* c = yuv.row(2, y);
            float* d = guide.row(0, y);
            float* e = guide.row(1, y);
            float* f = guide.row(2, y);
            for (int x = g0; x < g1; ++x) {
                const int i = x - in.guideBase;
                units(a[x], b[x], c[x], d[i], e[i], f[i]);
            }
        }
        // Rows whose pairs are all formed: the area's are normalised, and
        // their ring rows cleared for the rows a ring further down. Strip
        // column x sits at sums column x - (x0 - E). The pixel itself weighs
        // as much as a patch that differs by noise alone.
        const auto finished = [&](int from, int to) {
            for (int y = std::max(from, area.y); y < std::min(to, area.bottom()); ++y) {
                const std::ptrdiff_t s = sums.at(y) + E - x0;
                for (int c = 0; c < 3; ++c) {
                    const float* v = yuv.row(c, y);
                    float* o = out.row(c, y);
                    const bool on = c == 0 ? luma : chroma;
                    const float* sum = sums.sum[c] + s;
                    const float* weight = sums.weight[c == 0 || falloff.shared() ? 0 : 1] + s;
                    if (on)
                        normalize(sum + x0, weight + x0, v + x0, o + x0, x1 - x0);
                }
                if (twice)
                    normalize(sums.strong[1] + s + x0, sums.strong[0] + s + x0, yuv.row(0, y) + x0,
                              strong->row(0, y) + x0, x1 - x0);
            }
            for (int y = std::max(from, 0); y < std::min(to, h); ++y)
                for (int p = 0; p < planes; ++p)
                    std::fill_n(accumulators.plane(p) + sums.at(y), sw, 0.0f);
        };
        filterStrip(in, originY, x0, x1, area.y, area.bottom(), pass, sums, finished);
    }
}

// The cells i0 <= i < i1 of a pair of rows, each the mean of columns
// 2 i - K and 2 i + 1 - K of both, all inside.
template <int K>
__attribute__((target_clones("avx2", "default")))
void halveRow(const float* __restrict a, const float* __restrict b, float* __restrict d, int i0, int i1)
{
    for (int i = i0; i < i1; ++i)
        d[i] = ((a[2 * i - K] + a[2 * i + 1 - K]) + (b[2 * i - K] + b[2 * i + 1 - K])) * 0.25f;
}

// Row j of channel c of a band halved: cell k covers pixels 2k and 2k + 1
// of the whole image (not of the band), so that every band sees the same
// cells; `ox`, `oy` is the band's first pixel in the image. Cells cut by the
// band's edge average what lies inside. `d` gets the row's cells.
void halvedRow(const FloatImage& src, int ox, int oy, int c, int j, float* d)
{
    const int w = src.width(), h = src.height();
    const int kx = ox & 1, ky = oy & 1;
    const int cw = (w + kx + 1) / 2;
    // Cells whose two columns lie inside: 2 i - kx >= 0 and 2 i + 1 - kx < w.
    const int inner0 = kx, inner1 = std::max(inner0, (w + kx) / 2);
    const int y0 = std::max(2 * j - ky, 0), y1 = std::min(2 * j + 1 - ky, h - 1);
    const float* a = src.row(c, y0);
    const float* b = src.row(c, y1);
    auto cell = [&](int i) {
        const int x0 = std::max(2 * i - kx, 0), x1 = std::min(2 * i + 1 - kx, w - 1);
        float sum = a[x0] + (x1 > x0 ? a[x1] : 0.0f);
        if (y1 > y0)
            sum += b[x0] + (x1 > x0 ? b[x1] : 0.0f);
        d[i] = sum / float((x1 > x0 ? 2 : 1) * (y1 > y0 ? 2 : 1));
    };
    if (y1 > y0) {
        if (kx)
            halveRow<1>(a, b, d, inner0, inner1);
        else
            halveRow<0>(a, b, d, inner0, inner1);
        for (int i = 0; i < inner0; ++i)
            cell(i);
        for (int i = inner1; i < cw; ++i)
            cell(i);
    } else {
        for (int i = 0; i < cw; ++i)
            cell(i);
    }
}

// The whole band halved (see halvedRow).
void halve(const FloatImage& src, int ox, int oy, FloatImage& dst)
{
    const int kx = ox & 1, ky = oy & 1;
    dst.resize((src.width() + kx + 1) / 2, (src.height() + ky + 1) / 2, 3);
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < dst.height(); ++j)
            halvedRow(src, ox, oy, c, j, dst.row(c, j));
}

// Pixels 2 i - K and 2 i + 1 - K of a row, for cells i0 <= i < i1: a
// quarter of the way to the cell before and to the cell after.
template <int K>
__attribute__((target_clones("avx2", "default")))
void enlargeRow(const float* __restrict r, float* __restrict d, int i0, int i1)
{
    for (int i = i0; i < i1; ++i) {
        d[2 * i - K] += 0.75f * r[i] + 0.25f * r[i - 1];
        d[2 * i + 1 - K] += 0.75f * r[i] + 0.25f * r[i + 1];
    }
}

// Adds the bilinear enlargement of `cells` (laid out as halve() makes them)
// to `image`.
void addEnlarged(const FloatImage& cells, int ox, int oy, FloatImage& image)
{
    const int w = image.width(), h = image.height();
    const int kx = ox & 1, ky = oy & 1;
    const int cw = cells.width(), ch = cells.height();
    thread_local std::vector<float> row;
    row.resize(std::size_t(cw));
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < h; ++y) {
            // Pixel centre (y + ky + 0.5) / 2 - 0.5 in cells: a quarter
            // before or after the centre of its own cell.
            const int j = (y + ky) >> 1;
            const int jn = std::clamp((y + ky) & 1 ? j + 1 : j - 1, 0, ch - 1);
            const float* near = cells.row(c, j);
            const float* far = cells.row(c, jn);
            for (int i = 0; i < cw; ++i)
                row[std::size_t(i)] = 0.75f * near[i] + 0.25f * far[i];
            float* d = image.row(c, y);
            // Cells with both neighbours, whose two pixels lie inside, and
            // the pixels of the others.
            const int inner0 = std::min(1, cw), inner1 = std::max(inner0, std::min(cw - 1, (w + kx) / 2));
            if (kx)
                enlargeRow<1>(row.data(), d, inner0, inner1);
            else
                enlargeRow<0>(row.data(), d, inner0, inner1);
            auto pixel = [&](int x) {
                const int i = (x + kx) >> 1;
                const int in = std::clamp((x + kx) & 1 ? i + 1 : i - 1, 0, cw - 1);
                d[x] += 0.75f * row[std::size_t(i)] + 0.25f * row[std::size_t(in)];
            };
            const int first = std::clamp(2 * inner0 - kx, 0, w), last = std::clamp(2 * inner1 - kx, first, w);
            for (int x = 0; x < first; ++x)
                pixel(x);
            for (int x = last; x < w; ++x)
                pixel(x);
        }
}

// Noise spread over neighbouring pixels leaves a 3 x 3 patch fewer samples
// of its own: patches of noise alone then differ by more than their mean
// excess tells, as much more as averaging 2 x 2 pixels keeps of the noise
// beyond what it keeps of white noise (its square). The weights fall off
// that much more slowly.
Falloff spreadFalloff(Falloff falloff, const NoiseShape& shape)
{
    float kept = 0.0f;
    for (int c = 0; c < 3; ++c)
        kept += shape.levelFactor[1][std::size_t(c)] / 3.0f;
    if (kept < kSpreadKept)
        return falloff;
    // One factor for the luminance and the color, so that equal strengths
    // keep sharing one weight.
    const float spread = std::min((2.0f * kept) * (2.0f * kept), kMostPatchSpread);
    falloff.lambda[0] /= spread;
    falloff.lambda[1] /= spread;
    return falloff;
}

// The smallest rectangle holding both.
PixelRect bounding(const PixelRect& a, const PixelRect& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

// The cells of halve() (whose first pixel is at `origin` of the whole
// image) that addEnlarged() reads for the pixels [from, to) of a side of
// `cells` cells.
void enlargedFrom(int origin, int from, int to, int cells, int& first, int& end)
{
    const int k = origin & 1;
    first = std::max(0, ((from + k) >> 1) - 1);
    end = std::min(cells, ((to - 1 + k) >> 1) + 2);
}

// Each scale smooths what its patches see; the next coarser scale, with
// its own noise (half of white noise's, more of noise spread over
// neighbouring pixels) and twice the reach, then stands in for the lowest
// frequencies, where the residue of a small search window lies. `out` is
// only made right within `needed`, and `strong` within `strongNeeded`.
void denoise(const FloatImage& yuv, int ox, int oy, const NoiseProfile& profile, const Falloff& falloff, int depth,
             int scales, const PixelRect& needed, FloatImage& out, FloatImage* strong = nullptr,
             const PixelRect& strongNeeded = {})
{
    const PixelRect bounds{0, 0, yuv.width(), yuv.height()};
    const bool coarser = depth + 1 < std::min(scales, kMaxScales) && yuv.width() >= 8 && yuv.height() >= 8;
    // Each pixel of `needed` takes its coarser cells' difference to the
    // cells of this scale's result around it: of pixels up to 3 away.
    PixelRect area = coarser ? needed.inflated(3).intersected(bounds) : needed;
    if (depth == 0 && strong)
        area = bounding(area, strongNeeded);
    filterScale(yuv, oy, profile, spreadFalloff(falloff, profile.shape), area, out, depth == 0 ? strong : nullptr);
    if (!coarser)
        return;
    thread_local FloatImage coarseIn[kMaxScales], coarseOut[kMaxScales];
    halve(yuv, ox, oy, coarseIn[depth]);
    Falloff coarse = falloff;
    coarse.strongLuma = false;
    PixelRect cells;
    {
        int x0, x1, y0, y1;
        enlargedFrom(ox, needed.x, needed.right(), coarseIn[depth].width(), x0, x1);
        enlargedFrom(oy, needed.y, needed.bottom(), coarseIn[depth].height(), y0, y1);
        cells = {x0, y0, x1 - x0, y1 - y0};
    }
    denoise(coarseIn[depth], ox >> 1, oy >> 1, profile.atLevel(1), coarse, depth + 1, scales, cells,
            coarseOut[depth]);
    // Less this scale's result halved, a row at a time.
    FloatImage& d = coarseOut[depth];
    thread_local std::vector<float> halved;
    halved.resize(std::size_t(d.width()));
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < d.height(); ++y) {
            float* a = d.row(c, y);
            halvedRow(out, ox, oy, c, y, halved.data());
            const float* b = halved.data();
            for (int x = 0; x < d.width(); ++x)
                a[x] -= b[x];
        }
    addEnlarged(d, ox, oy, out);
}

} // namespace

int NoiseParams::reach() const
{
    if (!active())
        return 0;
    // A scale reads its patches; a coarser one's cells reach twice as far,
    // plus the cells that halving and enlarging touch; the second pass reads
    // the first pass's result around a pixel, along the rows as far as the
    // blocks beside the pixel's own, and that result must be the whole
    // image's there.
    const int own = searchRadius + kPatchRadius;
    int reach = own;
    for (int s = 1; s < std::min(scales, kMaxScales); ++s)
        reach = std::max(own + 3, 2 * reach + 3);
    return reach + (keepTexture ? std::max({kWienerReach, kWienerReachAlong, kWienerReachAcross}) : 0);
}

NoiseParams NoiseParams::atLevel(const NoiseProfile& fullResolution, int level) const
{
    NoiseParams p = *this;
    // Averaging 4^level pixels divides white noise's sigma by 2^level, and
    // noise spread over neighbouring pixels by less.
    p.profile = fullResolution.atLevel(level);
    p.searchRadius = level >= 2 ? 2 : 3;
    // Noise spread over neighbouring pixels keeps more of its strength on
    // the coarse scale: a third one takes what is left of it there.
    float kept = 0.0f;
    for (int c = 0; c < 3; ++c)
        kept = std::max(kept, fullResolution.shape.factor(c, level + 1) / std::max(fullResolution.shape.factor(c, level), 1e-6f));
    p.scales = level >= 2 ? 1 : kept >= kSpreadKept ? kMaxScales : 2;
    p.keepTexture = level < 2;
    return p;
}

void applyNoiseReduction(FloatImage& image, int originX, int originY, const NoiseParams& params,
                         const PixelRect& needed)
{
    if (!params.active())
        return;
    const PixelRect whole{0, 0, image.width(), image.height()};
    const PixelRect used = needed.empty() ? whole : needed.intersected(whole);
    const PixelRect firstPass =
        params.keepTexture ? PixelRect{used.x - kWienerReachAlong, used.y - kWienerReachAcross,
                                       used.width + 2 * kWienerReachAlong, used.height + 2 * kWienerReachAcross}
                                 .intersected(whole)
                           : used;
    // The band itself holds its Y, U, V until the result replaces them.
    FloatImage& yuv = image;
    for (int y = 0; y < image.height(); ++y)
        toYuvInPlace(image.row(0, y), image.row(1, y), image.row(2, y), image.width());
    thread_local FloatImage out, strong;
    // With the second pass the first runs at half the strengths, where it
    // keeps what texture it can tell from the noise, and the luminance also
    // at the full strength for the blocks it explains.
    const float share = params.keepTexture ? 0.5f : 1.0f;
    const float luma = share * params.luminance, chroma = share * params.chrominance;
    Falloff falloff{{luma > 0.0f ? kLumaFalloff / (luma * luma) : 0.0f,
                     chroma > 0.0f ? kChromaFalloff / (chroma * chroma) : 0.0f},
                    params.searchRadius};
    falloff.strongLuma = params.keepTexture;
    denoise(yuv, originX, originY, params.profile, falloff, 0, params.scales, firstPass, out,
            params.keepTexture ? &strong : nullptr, firstPass);
    if (!params.keepTexture) {
        convertRows<fromYuvRow>(out, image);
        return;
    }
    const WienerShrink shrink = WienerShrink::atStrengths(params.luminance, params.chrominance);
    applyWienerShrink(yuv, out, params.luminance > 0.0f ? &strong : nullptr, originX, originY, params.profile,
                      shrink, image, used);
}

NoiseProfile sparingNoiseLikeTexture(const NoiseProfile& profile, int width, int height,
                                     const std::function<void(const PixelRect&, FloatImage&)>& fetch)
{
    const NoiseShape& shape = profile.shape;
    if (shape.levelFactor[2][0] > kWhiteCoarseScales * shape.levelFactor[1][0])
        return profile;
    NoiseParams params;
    params.luminance = params.chrominance = 1.0f;
    params = params.atLevel(profile, 0);
    const int margin = params.reach(), n = kCoarsenessSide, side = n + 2 * margin;
    if (width < side || height < side)
        return profile;
    // Each square's deviation of 4 x 4 means over that of 2 x 2 means of what
    // the reduction takes off the luminance (the mean of the channels).
    const int count = kCoarsenessAcross * kCoarsenessDown;
    std::vector<float> ratios(std::size_t(count), -1.0f);
    ThreadPool::instance().parallelFor(count, [&](int i) {
        const int x = (width - side) * (2 * (i % kCoarsenessAcross) + 1) / (2 * kCoarsenessAcross);
        const int y = (height - side) * (2 * (i / kCoarsenessAcross) + 1) / (2 * kCoarsenessDown);
        thread_local FloatImage image;
        fetch({x, y, side, side}, image);
        auto luminance = [&](int u, int v) {
            return (double(image.at(0, margin + u, margin + v)) + image.at(1, margin + u, margin + v) +
                    image.at(2, margin + u, margin + v)) / 3.0;
        };
        std::vector<double> removed(std::size_t(n) * n);
        for (int v = 0; v < n; ++v)
            for (int u = 0; u < n; ++u)
                removed[std::size_t(v) * n + u] = luminance(u, v);
        applyNoiseReduction(image, x, y, params, {margin, margin, n, n});
        for (int v = 0; v < n; ++v)
            for (int u = 0; u < n; ++u)
                removed[std::size_t(v) * n + u] -= luminance(u, v);
        auto deviation = [&](int cell) {
            const int m = n / cell;
            std::vector<double> means(std::size_t(m) * m, 0.0);
            for (int v = 0; v < n; ++v)
                for (int u = 0; u < n; ++u)
                    means[std::size_t(v / cell) * m + u / cell] += removed[std::size_t(v) * n + u];
            double mean = 0.0, sum = 0.0;
            for (double& a : means)
                mean += (a /= double(cell * cell)) / double(means.size());
            for (double a : means)
                sum += (a - mean) * (a - mean);
            return std::sqrt(sum / double(means.size() - 1));
        };
        const double fine = deviation(2);
        if (fine > 0.0)
            ratios[std::size_t(i)] = float(deviation(4) / fine);
    });
    std::erase_if(ratios, [](float r) { return r < 0.0f; });
    if (ratios.empty())
        return profile;
    // The mean of the middle three fifths.
    std::sort(ratios.begin(), ratios.end());
    const std::size_t cut = ratios.size() / 5;
    double sum = 0.0;
    for (std::size_t i = cut; i < ratios.size() - cut; ++i)
        sum += ratios[i];
    const float coarseness = float(sum / double(ratios.size() - 2 * cut));
    const float share = std::clamp((coarseness - kCoarseRemovalFrom) / (kCoarseRemovalFull - kCoarseRemovalFrom), 0.0f, 1.0f);
    NoiseProfile p = profile;
    for (float& s : p.sigma[0])
        s *= 1.0f - kCoarseRemovalLowering * share;
    return p;
}

} // namespace Orv::render
