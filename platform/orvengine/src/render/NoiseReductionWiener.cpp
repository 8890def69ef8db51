#include "render/NoiseReductionWiener.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Orv::render {

namespace {

constexpr int kSize = 8; // block side
constexpr int kStep = 4; // blocks start every kStep pixels of the image
static_assert(kSize == 2 * kStep, "a block shares each half with one neighbour");

// The orthonormal cosine basis of 8 samples, d[0][n] = 1 / sqrt(8) and
// d[k][n] = cos((2 n + 1) k pi / 16) / 2: row k is even about the block's
// middle for even k and odd for odd k, so that each transform splits into a
// half on the sums of mirrored samples and a half on their differences.
constexpr float kA = 0.353553391f; // 1 / sqrt(8)
constexpr float kC1 = 0.5f * 0.980785280f, kC2 = 0.5f * 0.923879533f, kC3 = 0.5f * 0.831469612f;
constexpr float kC4 = 0.5f * 0.707106781f, kC5 = 0.5f * 0.555570233f, kC6 = 0.5f * 0.382683432f;
constexpr float kC7 = 0.5f * 0.195090322f;

// out[k][i] = sum over n of d[k][n] in[n][i], for i < count: eight
// transforms side by side, one per i. The rows never overlap.
__attribute__((target_clones("avx2", "default")))
void forward8(const float* const* in, float* const* out, int count)
{
    const float *i0 = in[0], *i1 = in[1], *i2 = in[2], *i3 = in[3], *i4 = in[4], *i5 = in[5], *i6 = in[6],
                *i7 = in[7];
    float *o0 = out[0], *o1 = out[1], *o2 = out[2], *o3 = out[3], *o4 = out[4], *o5 = out[5], *o6 = out[6],
          *o7 = out[7];
#pragma GCC ivdep
    for (int i = 0; i < count; ++i) {
        const float s0 = i0[i] + i7[i], s1 = i1[i] + i6[i], s2 = i2[i] + i5[i], s3 = i3[i] + i4[i];
        const float t0 = i0[i] - i7[i], t1 = i1[i] - i6[i], t2 = i2[i] - i5[i], t3 = i3[i] - i4[i];
        const float u0 = s0 + s3, u1 = s1 + s2, v0 = s0 - s3, v1 = s1 - s2;
        o0[i] = kA * (u0 + u1);
        o4[i] = kC4 * (u0 - u1);
        o2[i] = kC2 * v0 + kC6 * v1;
        o6[i] = kC6 * v0 - kC2 * v1;
        o1[i] = kC1 * t0 + kC3 * t1 + kC5 * t2 + kC7 * t3;
        o3[i] = kC3 * t0 - kC7 * t1 - kC1 * t2 - kC5 * t3;
        o5[i] = kC5 * t0 - kC1 * t1 + kC7 * t2 + kC3 * t3;
        o7[i] = kC7 * t0 - kC5 * t1 + kC3 * t2 - kC1 * t3;
    }
}

// The inverse: out[n][i] = sum over k of d[k][n] in[k][i], written or
// added to what out holds.
template <bool Add>
__attribute__((target_clones("avx2", "default")))
void inverse8(const float* const* in, float* const* out, int count)
{
    const float *c0 = in[0], *c1 = in[1], *c2 = in[2], *c3 = in[3], *c4 = in[4], *c5 = in[5], *c6 = in[6],
                *c7 = in[7];
    float* o[kSize];
    std::copy(out, out + kSize, o);
#pragma GCC ivdep
    for (int i = 0; i < count; ++i) {
        const float p = kA * c0[i] + kC4 * c4[i], q = kA * c0[i] - kC4 * c4[i];
        const float r = kC2 * c2[i] + kC6 * c6[i], s = kC6 * c2[i] - kC2 * c6[i];
        const float e[4] = {p + r, q + s, q - s, p - r};
        const float d[4] = {kC1 * c1[i] + kC3 * c3[i] + kC5 * c5[i] + kC7 * c7[i],
                            kC3 * c1[i] - kC7 * c3[i] - kC1 * c5[i] - kC5 * c7[i],
                            kC5 * c1[i] - kC1 * c3[i] + kC7 * c5[i] + kC3 * c7[i],
                            kC7 * c1[i] - kC5 * c3[i] + kC3 * c5[i] - kC1 * c7[i]};
        for (int n = 0; n < 4; ++n) {
            const float a = e[n] + d[n], b = e[n] - d[n];
            if constexpr (Add) {
                o[n][i] += a;
                o[7 - n][i] += b;
            } else {
                o[n][i] = a;
                o[7 - n][i] = b;
            }
        }
    }
}

// A clean image measures no noise at all; its sigma counts as this.
constexpr float kLeastSigma = 1e-5f;
// Samples of a picture in the p-domain stay well within 1e4 (1e8 times
// white): a block's mean and AC power beyond these hold a sample that is not.
constexpr float kFarMean = 8.0f * 1e4f, kFarPower = 64.0f * 1e8f;
// The luminance's texture and edge tests, on a block's AC power over that of
// noise alone (1 for a flat block, spread about 0.18 there for white noise,
// more for noise spread over neighbouring pixels, which leaves a block fewer
// samples of its own). A block whose row neighbours both hold less counts
// their mean with its own: texture spans several blocks, a flat block that
// holds more noise than most by chance stands alone.
// - the band's own coefficients beyond 4 sigma^2 count as signal from 1.6,
//   fully from 2.6;
constexpr float kTextureFrom = 1.6f, kTextureWidth = 1.0f, kStrongCoefficient = 4.0f;
// - for that test the excess is divided by the noise the block's high
//   frequencies (kx + ky from 4) show beyond the profile's, raised to 0.3,
//   taking the quieter of the coefficients across rows and across columns:
//   noise that the profile underestimates (a saturated colour's, whose
//   channels' levels differ from a grey's of its brightness) raises both,
//   strands and lines mostly one;
constexpr int kHighFrom = 4;
constexpr float kHighNoiseExponent = 0.3f;
// - a block of more than 1.22 by that figure (fully from 2.22) that the
//   first pass flattened, keeping less than a fifth of the power the band
//   holds beyond noise, counts as textured too, with coefficients beyond
//   3 sigma^2 as signal: the first pass takes dark random texture such as
//   foliage under strong noise for noise, while where the profile
//   underestimates the noise it leaves a share of that noise in place;
constexpr float kFlattenedFrom = 1.22f, kFlattenedWidth = 1.0f, kFlattenedKept = 0.2f;
constexpr float kFlattenedCoefficient = 3.0f;
// - a block of more than 2 (fully from 4) whose band less the strong
//   luminance holds less than 1.3 (fully below 1.0) takes that luminance.
constexpr float kStructureFrom = 2.0f, kStructureWidth = 2.0f;
constexpr float kExplainedBelow = 1.3f, kExplainedWidth = 0.3f;

// What the shrink of one block row needs per block.
struct BlockRow {
    const float* noise;     // beta sigma^2
    const float* residue;   // the first pass's own noise
    const float* strongCut; // a strong coefficient's power
    const float* omega;     // how far the block counts as textured
    const float* edge;      // its share of the strong luminance
    float* gains;           // adds up the squared shares
    float* energy;          // adds up the noisy coefficients' power
};

// Each coefficient of a row keeps its share above the noise: s / (s + noise),
// the noise of the block's brightness times its share at this coefficient
// (`shape`, 1 for white noise),
// s the first pass's power less its own noise, or in a textured block
// (omega) the band's own power beyond a strong coefficient's, whichever is
// more; with Blend it then moves towards the strong luminance's coefficient
// by the block's edge share.
template <bool Blend>
__attribute__((target_clones("avx2", "default")))
void shrinkRow(float* __restrict z, const float* __restrict p, const float* __restrict st, BlockRow b, float shape,
               int count)
{
    const float* __restrict noise = b.noise;
    const float* __restrict residue = b.residue;
    const float* __restrict strongCut = b.strongCut;
    const float* __restrict omega = b.omega;
    const float* __restrict edge = b.edge;
    float* __restrict gains = b.gains;
    float* __restrict energy = b.energy;
    // The rows never overlap.
#pragma GCC ivdep
    for (int j = 0; j < count; ++j) {
        const float zz = z[j] * z[j];
        float power = p[j] * p[j] - shape * residue[j];
        const float own = omega[j] * (zz - shape * strongCut[j]);
        power = power > own ? power : own;
        power = power > 0.0f ? power : 0.0f;
        const float g = power / (power + shape * noise[j]);
        const float kept = g * z[j];
        if constexpr (Blend)
            z[j] = kept + edge[j] * (st[j] - kept);
        else
            z[j] = kept;
        gains[j] += g * g;
        energy[j] += zz;
    }
}

// Adds the squares of a coefficient row.
__attribute__((target_clones("avx2", "default")))
void addSquares(const float* __restrict z, float* __restrict power, int count)
{
    for (int j = 0; j < count; ++j)
        power[j] += z[j] * z[j];
}

// Adds the squares of a coefficient row, and of its difference to another.
__attribute__((target_clones("avx2", "default")))
void addPower(const float* __restrict z, const float* __restrict s, float* __restrict power,
              float* __restrict difference, int count)
{
    for (int j = 0; j < count; ++j) {
        power[j] += z[j] * z[j];
        const float d = z[j] - s[j];
        difference[j] += d * d;
    }
}

// v where `keep`, else 0 (whatever v holds): a mask, so that it vectorises.
inline float keepIf(bool keep, float v)
{
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) & (keep ? 0xFFFFFFFFu : 0u));
}

// Each row of eight transforms scaled by its weight; a weight of 0 adds
// nothing.
__attribute__((target_clones("avx2", "default")))
void scaleRows(float* const* rows, const float* __restrict weight, int count)
{
    for (int m = 0; m < kSize; ++m) {
        float* __restrict r = rows[m];
        for (int j = 0; j < count; ++j)
            r[j] = keepIf(weight[j] > 0.0f, r[j] * weight[j]);
    }
}

// Column 4 j + p of a row is phase p at j: the samples a block row's
// blocks start with, and those after them, side by side.
__attribute__((target_clones("avx2", "default")))
void splitPhases(const float* __restrict v, float* __restrict p0, float* __restrict p1, float* __restrict p2,
                 float* __restrict p3, int count)
{
    for (int j = 0; j < count; ++j) {
        p0[j] = v[4 * j];
        p1[j] = v[4 * j + 1];
        p2[j] = v[4 * j + 2];
        p3[j] = v[4 * j + 3];
    }
}

// The blocks' inverse rows back in columns: columns 4 j .. 4 j + 3 hold the
// first half of block j (spread rows 0 to 3 at j) and the second half of
// block j - 1 (rows 4 to 7 at j - 1).
void joinHalves(const float* __restrict a0, const float* __restrict a1, const float* __restrict a2,
                const float* __restrict a3, const float* __restrict b0, const float* __restrict b1,
                const float* __restrict b2, const float* __restrict b3, float* __restrict r, int blocks)
{
    for (int j = 1; j < blocks; ++j) {
        r[4 * j] = a0[j] + b0[j - 1];
        r[4 * j + 1] = a1[j] + b1[j - 1];
        r[4 * j + 2] = a2[j] + b2[j - 1];
        r[4 * j + 3] = a3[j] + b3[j - 1];
    }
}

__attribute__((target_clones("avx2", "default")))
void joinPhases(float* const* spread, float* r, int blocks)
{
    for (int q = 0; q < kStep; ++q) {
        r[q] = spread[q][0];
        r[kStep * blocks + q] = spread[q + kStep][blocks - 1];
    }
    joinHalves(spread[0], spread[1], spread[2], spread[3], spread[4], spread[5], spread[6], spread[7], r, blocks);
}

// The weighted sums of the blocks become their mean; where samples near
// the largest floats overflowed the transform, the first pass stands.
__attribute__((target_clones("avx2", "default")))
void divideByWeight(float* __restrict out, const float* __restrict sum, const float* __restrict weight,
                    const float* __restrict pilot, int count)
{
    for (int x = 0; x < count; ++x) {
        const float mean = sum[x] / weight[x], first = pilot[x];
        out[x] = std::fabs(mean) <= std::numeric_limits<float>::max() ? mean : first;
    }
}

__attribute__((target_clones("avx2", "default")))
void addRow(float* __restrict to, const float* __restrict from, int count)
{
    for (int x = 0; x < count; ++x)
        to[x] += from[x];
}

// Working rows of one band, per thread and grown only.
struct Work {
    FloatImage columns;  // 8 rows of the column transform, the band's width
    FloatImage phases;   // 4 rows: a column transform row by x mod 4 from the first block
    FloatImage coefs[3]; // 64 rows of block coefficients: noisy, first pass, strong luminance
    FloatImage spread;   // 8 rows: each block's inverse row, by position in the block
    FloatImage rows;     // 8 rows back in pixel columns
    // Per channel, the blocks' weighted sums and weights over the 8 rows a
    // block row covers: row y of the band at (y - y0) mod 8, a ring.
    FloatImage sums, weights;
    FloatImage finished; // one row of Y, U, V on its way to RGB
    // Per block of a block row.
    std::vector<float> mean, sigma2, noise, residue, strongCut, omega, power, difference, gains, energy, edge, weight,
        excess, texture, pilotPower, across[2];
    std::vector<float> colSum, weightRow;
};

int firstOnGrid(int origin) { return ((-origin) % kStep + kStep) % kStep; }

// The 64 coefficients of the blocks along one block row: band rows y0 .. y0
// + 7, blocks at columns x0 + kStep j, j < blocks.
void transformBlocks(const float* plane, int stride, int y0, int x0, int blocks, Work& work, FloatImage& coefs)
{
    const float* in[kSize];
    float* out[kSize];
    for (int n = 0; n < kSize; ++n) {
        in[n] = plane + std::ptrdiff_t(y0 + n) * stride + x0;
        out[n] = work.columns.row(0, n);
    }
    // The columns the blocks cover.
    forward8(in, out, kStep * blocks + kStep);
    for (int k = 0; k < kSize; ++k) {
        splitPhases(work.columns.row(0, k), work.phases.row(0, 0), work.phases.row(0, 1), work.phases.row(0, 2),
                    work.phases.row(0, 3), blocks + 1);
        for (int m = 0; m < kSize; ++m) {
            in[m] = work.phases.row(0, m % kStep) + m / kStep;
            out[m] = coefs.row(0, k * kSize + m);
        }
        forward8(in, out, blocks);
    }
}

// The blocks of one block row, each scaled by its weight, back into the
// band's weighted sums of channel c, and their weights over the pixels they
// cover.
void addBlocks(const FloatImage& coefs, int c, int top, int y0, int x0, int blocks, Work& work)
{
    const float* in[kSize];
    float* rows[kSize];
    for (int k = 0; k < kSize; ++k) {
        // Each block's row k lands on its 8 columns, which it shares with the
        // block before and the block after.
        float* spreadRows[kSize];
        for (int m = 0; m < kSize; ++m) {
            in[m] = coefs.row(0, k * kSize + m);
            spreadRows[m] = work.spread.row(0, m);
        }
        inverse8<false>(in, spreadRows, blocks);
        scaleRows(spreadRows, work.weight.data(), blocks);
        joinPhases(spreadRows, work.rows.row(0, k) + x0, blocks);
    }
    const int covered = kStep * blocks + kStep;
    for (int k = 0; k < kSize; ++k) {
        in[k] = work.rows.row(0, k) + x0;
        rows[k] = work.sums.row(c, (top + k - y0) % kSize) + x0;
    }
    inverse8<true>(in, rows, covered);
    float* wr = work.weightRow.data() + x0;
    std::fill(wr, wr + covered, 0.0f);
    for (int j = 0; j < blocks; ++j)
        for (int m = 0; m < kSize; ++m)
            wr[kStep * j + m] += work.weight[std::size_t(j)];
    for (int n = 0; n < kSize; ++n)
        addRow(work.weights.row(c, (top + n - y0) % kSize) + x0, wr, covered);
}

// Each block's mean of the first pass's luminance: from its coefficient 0
// (the sum over 8) when the luminance was transformed, else summed.
void blockMeans(const FloatImage& pilot, const FloatImage* lumaCoefs, int top, int x0, int blocks, Work& work)
{
    if (lumaCoefs) {
        const float* dc = lumaCoefs->row(0, 0);
        for (int j = 0; j < blocks; ++j)
            work.mean[std::size_t(j)] = dc[j] * (1.0f / float(kSize));
        return;
    }
    std::fill(work.colSum.begin(), work.colSum.end(), 0.0f);
    for (int n = 0; n < kSize; ++n)
        addRow(work.colSum.data(), pilot.row(0, top + n), pilot.width());
    for (int j = 0; j < blocks; ++j) {
        float sum = 0.0f;
        for (int m = 0; m < kSize; ++m)
            sum += work.colSum[std::size_t(x0 + kStep * j + m)];
        work.mean[std::size_t(j)] = sum * (1.0f / float(kSize * kSize));
    }
}

} // namespace

WienerShrink WienerShrink::atStrengths(float luminance, float chrominance)
{
    // The recommended strength takes off 0.7 sigma^2 from the luminance's
    // coefficients and 2 sigma^2 from the color's, whose texture is rarer;
    // the first pass keeps about a tenth of sigma^2 as noise.
    WienerShrink s;
    s.beta[0] = 0.7f * luminance * luminance;
    s.beta[1] = 2.0f * chrominance * chrominance;
    s.residue[0] = 0.1f * luminance * luminance;
    s.residue[1] = 0.1f * chrominance * chrominance;
    return s;
}

// floor(a / b) for b > 0.
int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

void applyWienerShrink(const FloatImage& noisy, const FloatImage& pilot, const FloatImage* strongLuma, int originX,
                       int originY, const NoiseProfile& profile, const WienerShrink& shrink, FloatImage& rgb,
                       const PixelRect& needed)
{
    const int w = noisy.width(), h = noisy.height();
    const int x0 = firstOnGrid(originX), y0 = firstOnGrid(originY);
    const int blocksX = w - x0 >= kSize ? (w - x0 - kSize) / kStep + 1 : 0;
    const int blocksY = h - y0 >= kSize ? (h - y0 - kSize) / kStep + 1 : 0;
    const bool on[3] = {shrink.beta[0] > 0.0f, shrink.beta[1] > 0.0f, shrink.beta[1] > 0.0f};
    const bool any = blocksX > 0 && blocksY > 0 && shrink.active();
    // The rows and columns the blocks cover.
    const int coveredX = any ? x0 + kStep * blocksX + kStep : 0, coveredY = any ? y0 + kStep * blocksY + kStep : 0;

    thread_local Work work;
    work.finished.resize(w, 3, 1);
    // Rows [from, to) done: each pixel the weighted mean of the blocks that
    // cover it, the few at the band's far edges that no block covers the
    // first pass's, then back to RGB; their ring rows start again empty.
    auto finish = [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const bool blocks = any && y >= y0 && y < coveredY;
            const float* yuv[3];
            for (int c = 0; c < 3; ++c) {
                const float* first = pilot.row(c, y);
                yuv[c] = first;
                if (!blocks || !on[c])
                    continue;
                float* o = work.finished.row(0, c);
                float* sum = work.sums.row(c, (y - y0) % kSize);
                float* weight = work.weights.row(c, (y - y0) % kSize);
                std::copy(first, first + x0, o);
                divideByWeight(o + x0, sum + x0, weight + x0, first + x0, coveredX - x0);
                std::copy(first + coveredX, first + w, o + coveredX);
                std::fill(sum, sum + w, 0.0f);
                std::fill(weight, weight + w, 0.0f);
                yuv[c] = o;
            }
            fromYuvRow(yuv[0], yuv[1], yuv[2], rgb.row(0, y), rgb.row(1, y), rgb.row(2, y), w);
        }
    };
    if (!any) {
        finish(0, h);
        return;
    }

    work.columns.resize(w, kSize, 1);
    work.phases.resize(blocksX + 1, kStep, 1);
    for (FloatImage& c : work.coefs)
        c.resize(blocksX, kSize * kSize, 1);
    work.spread.resize(blocksX + 1, kSize, 1);
    work.rows.resize(w, kSize, 1);
    work.sums.resize(w, kSize, 3);
    work.weights.resize(w, kSize, 3);
    std::fill(work.sums.plane(0), work.sums.plane(0) + 3 * work.sums.planeSize(), 0.0f);
    std::fill(work.weights.plane(0), work.weights.plane(0) + 3 * work.weights.planeSize(), 0.0f);
    for (auto* v : {&work.mean, &work.sigma2, &work.noise, &work.residue, &work.strongCut, &work.omega, &work.power,
                    &work.difference, &work.gains, &work.energy, &work.edge, &work.weight, &work.excess, &work.texture,
                    &work.pilotPower, &work.across[0], &work.across[1]})
        v->assign(std::size_t(blocksX), 0.0f);
    work.colSum.assign(std::size_t(w), 0.0f);
    work.weightRow.assign(std::size_t(w), 0.0f);
    const bool edges = strongLuma != nullptr;
    // The block rows that cover the needed rows, and along each the blocks
    // that cover the needed columns with a neighbour on either side, whose
    // figures theirs look at.
    const PixelRect used = needed.empty() ? PixelRect{0, 0, w, h} : needed;
    const int firstRow = std::max(0, floorDiv(used.y - y0 - kSize, kStep) + 1);
    const int endRow = std::min(blocksY, floorDiv(used.bottom() - y0 - 1, kStep) + 1);
    const int firstBlock = std::max(0, floorDiv(used.x - x0 - kSize, kStep) + 1 - 1);
    const int endBlock = std::min(blocksX, floorDiv(used.right() - x0 - 1, kStep) + 1 + 1);
    const int blocks = std::max(0, endBlock - firstBlock);
    const int bx0 = x0 + kStep * firstBlock;

    const int stride = noisy.stride();
    // What noise alone puts into a luminance block's AC coefficients, over sigma^2.
    const NoiseShape::Spectrum& lumaSpectrum = profile.shape.spectrum[0][0];
    float acShare = 0.0f;
    for (int kl = 1; kl < kSize * kSize; ++kl)
        acShare += lumaSpectrum[std::size_t(kl)];
    // And into its high frequencies across rows (kx > ky) and across columns.
    float highShare[2] = {0.0f, 0.0f};
    auto highSide = [](int kl) {
        const int ky = kl / kSize, kx = kl % kSize;
        return kx + ky < kHighFrom || kx == ky ? -1 : kx > ky ? 0 : 1;
    };
    for (int kl = 1; kl < kSize * kSize; ++kl)
        if (const int side = highSide(kl); side >= 0)
            highShare[side] += lumaSpectrum[std::size_t(kl)];
    finish(0, y0);
    for (int by = 0; by < blocksY; ++by) {
        const int top = y0 + kStep * by;
        for (int c = 0; c < 3 && by >= firstRow && by < endRow && blocks > 0; ++c) {
            if (!on[c])
                continue;
            const int group = c == 0 ? 0 : 1;
            const bool luma = c == 0;
            const bool blend = luma && edges;
            FloatImage& z = work.coefs[0];
            const FloatImage& p = work.coefs[1];
            const FloatImage& st = work.coefs[2];
            transformBlocks(noisy.plane(c), stride, top, bx0, blocks, work, z);
            transformBlocks(pilot.plane(c), stride, top, bx0, blocks, work, work.coefs[1]);
            if (blend)
                transformBlocks(strongLuma->plane(0), strongLuma->stride(), top, bx0, blocks, work, work.coefs[2]);
            // The first pass's brightness of each block, for its noise: its
            // luminance's mean, the coefficient 0 over 8.
            if (luma || !on[0])
                blockMeans(pilot, luma ? &p : nullptr, top, bx0, blocks, work);
            for (int j = 0; j < blocks; ++j) {
                // A clean image measures no noise at all.
                const float sigma = std::max(profile.at(c, work.mean[std::size_t(j)]), kLeastSigma);
                const float s2 = sigma * sigma;
                work.sigma2[std::size_t(j)] = s2;
                work.noise[std::size_t(j)] = shrink.beta[group] * s2;
                work.residue[std::size_t(j)] = shrink.residue[group] * s2;
                work.strongCut[std::size_t(j)] = kStrongCoefficient * s2;
                work.power[std::size_t(j)] = 0.0f;
                work.difference[std::size_t(j)] = 0.0f;
                work.gains[std::size_t(j)] = 0.0f;
                work.energy[std::size_t(j)] = 0.0f;
                work.omega[std::size_t(j)] = 0.0f;
                work.edge[std::size_t(j)] = 0.0f;
                work.pilotPower[std::size_t(j)] = 0.0f;
                work.across[0][std::size_t(j)] = 0.0f;
                work.across[1][std::size_t(j)] = 0.0f;
            }
            if (luma) {
                // How much more than noise the block holds, how much the
                // band less the strong luminance does, the power the first
                // pass kept, and the high frequencies' on either side.
                for (int kl = 1; kl < kSize * kSize; ++kl) {
                    addPower(z.row(0, kl), blend ? st.row(0, kl) : z.row(0, kl), work.power.data(),
                             work.difference.data(), blocks);
                    addSquares(p.row(0, kl), work.pilotPower.data(), blocks);
                    if (const int side = highSide(kl); side >= 0)
                        addSquares(z.row(0, kl), work.across[side].data(), blocks);
                }
                for (int j = 0; j < blocks; ++j) {
                    const float s2 = work.sigma2[std::size_t(j)];
                    work.excess[std::size_t(j)] = work.power[std::size_t(j)] / (acShare * s2);
                    const float high = std::min(work.across[0][std::size_t(j)] / (std::max(highShare[0], 1e-6f) * s2),
                                                work.across[1][std::size_t(j)] / (std::max(highShare[1], 1e-6f) * s2));
                    work.texture[std::size_t(j)] =
                        work.excess[std::size_t(j)] / std::pow(std::max(high, 1.0f), kHighNoiseExponent);
                }
                auto withNeighbours = [&](const std::vector<float>& v, int j) {
                    // Blocks at the band's ends keep their own: the caller
                    // keeps none of the pixels they cover.
                    const float own = v[std::size_t(j)];
                    if (j == 0 || j + 1 == blocks)
                        return own;
                    return std::min(own, (v[std::size_t(j) - 1] + own + v[std::size_t(j) + 1]) / 3.0f);
                };
                for (int j = 0; j < blocks; ++j) {
                    const float noise = acShare * work.sigma2[std::size_t(j)];
                    const float e = withNeighbours(work.excess, j), texture = withNeighbours(work.texture, j);
                    const float textured = std::clamp((texture - kTextureFrom) / kTextureWidth, 0.0f, 1.0f);
                    // The first pass's own power, not its neighbours': near
                    // the band's ends the first pass depends on where the
                    // band starts.
                    const float kept = work.pilotPower[std::size_t(j)] / noise;
                    const float flattened =
                        (1.0f - std::clamp(kept / (kFlattenedKept * std::max(e - 1.0f, 1e-3f)), 0.0f, 1.0f)) *
                        std::clamp((texture - kFlattenedFrom) / kFlattenedWidth, 0.0f, 1.0f);
                    work.omega[std::size_t(j)] = std::max(textured, flattened);
                    if (flattened > textured)
                        work.strongCut[std::size_t(j)] = kFlattenedCoefficient * work.sigma2[std::size_t(j)];
                    if (blend) {
                        const float m = work.difference[std::size_t(j)] / noise;
                        work.edge[std::size_t(j)] = std::clamp((e - kStructureFrom) / kStructureWidth, 0.0f, 1.0f) *
                                                    std::clamp((kExplainedBelow - m) / kExplainedWidth, 0.0f, 1.0f);
                    }
                }
            }
            // The block's mean is the first pass's (or the strong luminance's,
            // by the edge share).
            float* dc = z.row(0, 0);
            const float* pdc = p.row(0, 0);
            for (int j = 0; j < blocks; ++j)
                dc[j] = blend ? pdc[j] + work.edge[std::size_t(j)] * (st.row(0, 0)[j] - pdc[j]) : pdc[j];
            const BlockRow rowData{work.noise.data(), work.residue.data(), work.strongCut.data(), work.omega.data(),
                                   work.edge.data(),  work.gains.data(),   work.energy.data()};
            const NoiseShape::Spectrum& spectrum = profile.shape.spectrum[0][std::size_t(c)];
            for (int kl = 1; kl < kSize * kSize; ++kl) {
                const float shape = spectrum[std::size_t(kl)];
                if (blend)
                    shrinkRow<true>(z.row(0, kl), p.row(0, kl), st.row(0, kl), rowData, shape, blocks);
                else
                    shrinkRow<false>(z.row(0, kl), p.row(0, kl), nullptr, rowData, shape, blocks);
            }
            // Blocks that let more through count for less where they overlap.
            // A block holding samples far beyond any picture's (the largest
            // floats an infinite sample reads as) is left out: its transform
            // would spread them over its neighbours.
            for (int j = 0; j < blocks; ++j) {
                const bool usable = work.energy[std::size_t(j)] < kFarPower && std::fabs(dc[j]) < kFarMean;
                work.weight[std::size_t(j)] =
                    usable ? 1.0f / (1.0f + (1.0f - work.edge[std::size_t(j)]) * work.gains[std::size_t(j)]) : 0.0f;
            }
            addBlocks(z, c, top, y0, bx0, blocks, work);
        }
        // The next block row starts 4 rows further down: these are complete.
        finish(top, by + 1 < blocksY ? top + kStep : top + kSize);
    }
    finish(coveredY, h);
}

} // namespace Orv::render
