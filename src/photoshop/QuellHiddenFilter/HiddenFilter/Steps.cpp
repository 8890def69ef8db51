/*
 * Carries out the four processing steps: each Process switches on its kind_, turns numbered
 * settings into bounded parameters and writes the output block from the input block. The first two
 * steps treat channel 0 apart from channels 1 and 2, for colour medians, block edges and noise;
 * the last two change the tones and colour balance of three 16-bit channels. Many branches copy
 * the input to the output first and then use that copy as the reference or as the starting values,
 * so the copy must stay ahead of the filter. A kind without a case of its own mostly ends as a
 * plain copy.
 */
#include "Steps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "ModePixelBlocks.h"
#include "PhotoshopPluginHost.h"
#include "RGB32Frame.h"
#include "Random.h"

using KERNEL::cPixel;
using KERNEL::cPixelBlock;

namespace {

// Settings come from recorded texts: a radius is kept to what a tile's
// overlap can feed, so a hostile text cannot ask for an unbounded window.
constexpr int32_t kMaxRadius = 30;

int32_t radius(int32_t r) { return std::clamp(r, 0, kMaxRadius); }
// Other settings are percentages, 8-bit levels and strengths: kept to where
// their arithmetic stays within 32 bits.
int32_t bounded(int32_t v, int32_t lo = -10000, int32_t hi = 10000) { return std::clamp(v, lo, hi); }
// Takes 64 bits so that a large product is clamped before it is narrowed, not after.
int32_t clamp16(int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, 65535)); }
int32_t threshold8(int64_t t) { return int32_t(std::clamp<int64_t>(t, 0, 255)); }

// A value moved toward a reference by at most m.
int32_t limited(int32_t value, int32_t reference, int32_t m)
{
    // m must not be negative, or the clamp's lower end would lie above its upper one.
    return std::clamp(value, reference - m, reference + m);
}

// Arguments for RankMedian. In every table row rankA stays within the window's (2 * radius + 1)
// squared samples, such as 24 of 25 at radius 2; new rows have to keep to that.
struct sRank {
    int32_t radius, threshold, rankA, rankB;
};

sRank rankForKind3(int32_t s5)
{
    static const sRank table[] = {{1, 10, 9, 2},  {1, 15, 9, 2},  {1, 20, 8, 3},  {2, 10, 25, 4},
                                  {2, 10, 24, 5}, {2, 15, 24, 5}, {3, 13, 44, 7}, {3, 15, 43, 8},
                                  {3, 16, 42, 9}, {4, 15, 61, 22}};
    // Settings count from 1, so 4 picks the fourth row with radius 2. Anything outside the table,
    // 0 included, falls back to the smallest radius.
    return s5 >= 1 && s5 <= 10 ? table[s5 - 1] : sRank{1, 255, 9, 2};
}

sRank rankForKind6(int32_t s10)
{
    static const sRank table[] = {{1, 80, 9, 2}, {1, 120, 8, 3}, {2, 80, 24, 3},
                                  {2, 120, 22, 5}, {3, 80, 46, 5}, {3, 120, 42, 9}};
    return s10 >= 1 && s10 <= 6 ? table[s10 - 1] : sRank{1, 255, 9, 2};
}

// Samples at image positions through the cursors' rule: positions past the
// block repeat its edge pixels.
class cSamples {
public:
    // Keeps a reference, so the block must outlive this object. The pointers handed out are
    // writable even though the block is const here, and the three channels lie next to each other
    // behind them.
    explicit cSamples(const cPixelBlock& b) : b_(b) {}
    int32_t* At(int32_t x, int32_t y) const
    {
        KERNEL::cPixel p;
        // At full resolution the position is clamped and addressed directly; at reduced sampling
        // the block's cursor finds the stored pixel.
        if (b_.sampling == 1) {
            x = std::clamp(x, int32_t(b_.outer.x0), b_.outer.x1 - 1);
            y = std::clamp(y, int32_t(b_.outer.y0), b_.outer.y1 - 1);
            return reinterpret_cast<int32_t*>(b_.PixelAt(x, y));
        }
        b_.GetCursor(p, x, y);
        return reinterpret_cast<int32_t*>(p.ch[0]);
    }
    int32_t L(int32_t x, int32_t y) const { return *At(x, y); }

private:
    const cPixelBlock& b_;
};

// Every stored pixel of the source's inner rectangle in order, on the calling
// thread: for the treatments that draw random numbers per pixel.
template <class Visit> void forEachInOrder(const cPixelBlock& source, const cPixelBlock& dst, Visit visit)
{
    // Row by row and left to right, because each pixel takes the next numbers of a shared
    // generator: another order or several threads would give the same pixel other numbers. The
    // target cursor starts at its own inner rectangle's left edge but on the source's row, so both
    // blocks need the same geometry.
    const int32_t s = source.sampling;
    const KERNEL::cRect& r = source.inner;
    for (int32_t y = r.y0; y < r.y1; y += s) {
        cPixel from, to;
        source.GetCursor(from, r.x0, y);
        dst.GetCursor(to, dst.inner.x0, y);
        if (!from.ch[0] || !to.ch[0])
            return;
        for (int32_t x = r.x0; x < r.x1; x += s, from.StepRight(), to.StepRight())
            visit(from, to, x, y);
    }
}

// The dither tables of the colour casts: largest at mid grey, 0 at the ends.
struct sDither {
    sDither(int32_t aR, int32_t aG, int32_t aB)
    {
        const int32_t a[3] = {aR, aG, aB};
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 1024; ++i) {
                // The index is the level divided by 64. With an amplitude of 20, level 32768 falls
                // on entry 512, where u is 0, and is lifted by 10000; level 0 gets nothing.
                const float u = float(i - 512) / 512.0f;
                table[c][i] = int32_t(float(a[c]) * (500.0f - u * u * 500.0f));
            }
    }
    // The range test also guards the index: callers add noise or subtract an offset first, so v
    // can be negative or above 65535. Such values, and the two end levels, pass unchanged.
    int32_t Add(int c, int32_t v) const { return v >= 1 && v <= 65534 ? v + table[c][v >> 6] : v; }
    int32_t table[3][1024];
};

int32_t draw256() { return KERNEL::cRandom::Next() % 256; }

// One period of the sine over 65568 levels.
constexpr double kSinePeriod = 9.582665751125353e-05;
int32_t sineTerm(int64_t level, int64_t mean, int32_t strength)
{
    // Positive below the middle level and negative above it. Strength 10 gives about 600 near
    // level 16392 and about -600 near 49176. Adding the term therefore flattens contrast and
    // subtracting it raises contrast, and a negative strength swaps the two.
    return int32_t(std::sin(double((level + mean) / 2) * kSinePeriod) * strength * 60);
}

void rankMedian(cPixelBlock* input, cPixelBlock* output, const sRank& r)
{
    // The copy has to come first, or it would overwrite the filtered result.
    input->CopyTo(output);
    input->RankMedian(r.radius, r.threshold, r.rankA, r.rankB, 0, 8, output);
}

// Blur of all channels, then the luminance mixed with the input's.
template <class Mix> void blurThenMix(cPixelBlock* input, cPixelBlock* output, double r, Mix mix)
{
    // The output holds the blur by the time mix reads it, so the input must be a separate block.
    // Channels 1 and 2 stay blurred.
    input->Blur(r, output);
    KERNEL::ForEachPixel(*input, *output, [&](const cPixel& in, const cPixel& out) {
        out.SetSample(0, mix(in.Sample(0), out.Sample(0)));
    });
}

} // namespace

void cStepComponent::DeclareParameters(KERNEL::__cFilterComponent__* node)
{
    // The node receives the addresses of this component's own fields, the settings in index order
    // and the kind last.
    for (int32_t i = 0; i < count_; ++i)
        node->AddScriptParameter(&settings_[i]);
    node->AddScriptParameter(&kind_);
}

// The switch chooses a median radius, a limit and the edge flag, and the common code after it
// applies them. A kind that leaves the radius at 0 and the flag off, such as 101 or 104, gives a
// copy of the input.
void cStep1::Process(cPixelBlock* input, cPixelBlock* output)
{
    int32_t r = 0, m = -1; // no limit when m < 0
    bool edges = false;
    switch (kind_) {
    case 1: r = Setting(1); break;
    // Setting 3 at 80 allows a move of 20 * 128 = 2560 and at 100 none at all. The clamp keeps m
    // from going negative, which would mean no limit.
    case 2: r = Setting(2), m = (100 - std::clamp(Setting(3), 0, 100)) * 128; break;
    case 3: {
        static const int32_t radii[] = {3, 4, 6, 9, 4}, limits[] = {640, 1280, 2560, 4480, 2560};
        const int32_t s6 = Setting(6);
        // Other values leave the radius at 0, so no median runs.
        if (s6 >= 0 && s6 <= 4)
            r = radii[s6], m = limits[s6];
        edges = s6 == 4;
        break;
    }
    case 4: r = Setting(5), m = 2560, edges = true; break;
    case 102: case 103: case 106: r = 8, m = 2560; break;
    case 105: r = 8, m = 2560, edges = true; break;
    default:
        if (kind_ > 108)
            r = 8, m = 2560;
        break;
    }
    // Both later stages rely on this copy: the limit is measured from it, and SmoothBlockEdges
    // starts from what the output holds.
    input->CopyTo(output);
    r = radius(r);
    if (r > 0) {
        // At full resolution the two medians write both colour channels
        // wherever they are read below: the block need not start as a copy.
        std::unique_ptr<cPixelBlock> medians(input->sampling == 1 ? KERNEL::LockedBlockLike(*input) : KERNEL::LockedClone(*input));
        // Two calls fill one block, one colour channel each; channel 0 of that block is never
        // read.
        input->Median(r, 255, 1, 8, medians.get());
        input->Median(r, 255, 2, 8, medians.get());
        // The output holds the input: each colour median moves it by at most m.
        KERNEL::ForEachPixel(*medians, *output, [m](const cPixel& b, const cPixel& out) {
            for (int c = 1; c <= 2; ++c)
                out.SetSample(c, m < 0 ? b.Sample(c) : limited(b.Sample(c), out.Sample(c), m));
        });
    }
    if (edges)
        SmoothBlockEdges(input, output, kind_ == 3 ? 100 : bounded(Setting(4), 0, 10000));
}

namespace {

// One side of a block edge: p the block's boundary sample, q the one inside
// the block, r the one across the edge; writes p (and q) when the step across
// stands out from the step inside.
void smoothEdge(int32_t p, int32_t q, int32_t r, int32_t t1, int32_t t2, int32_t* outP, int32_t* outQ)
{
    // The jump p to r must exceed the step p to q, and q must be within 5000 of r, or the edge
    // counts as real detail. With t1 at 6000, p = q = 1000 and r = 1600 become p = 1200 and q =
    // 1066. When nothing is written, the output keeps its earlier value.
    const int32_t d = std::abs(p - q);
    if (!(std::abs(p - r) > d && std::abs(q - r) < 5000))
        return;
    if (d < t1) {
        *outP = (q + 3 * p + 2 * r) / 6;
        *outQ = (p + 7 * q + r) / 9;
    } else if (d < t2) {
        *outP = (6 * p + 2 * r) / 8;
    }
}

// x - (x mod 8), with the remainder's sign of x.
int32_t gridStart(int32_t v) { return v - v % 8; }

} // namespace

// Runs three passes over the output: horizontal block edges, vertical ones, then a lift of small
// details. Each pass reads a fresh copy of the output, so it sees the pass before but not its own
// writes. At reduced sampling the 8-pixel grid no longer matches the stored pixels and the two
// edge passes are skipped.
void cStep1::SmoothBlockEdges(cPixelBlock* input, cPixelBlock* output, int32_t strength)
{
    // Strength 100 gives limits of 6000 and 30000.
    const int32_t t1 = 60 * strength, t2 = 300 * strength;
    std::unique_ptr<cPixelBlock> copy(KERNEL::LockedClone(*input));
    cPixelBlock* a = copy.get();
    const cSamples A(*a), out(*output);
    const KERNEL::cRect& in = input->inner;
    const int32_t y0 = gridStart(in.y0), x0 = gridStart(in.x0);
    output->CopyTo(a);
    if (input->sampling == 1) {
        for (int32_t i = y0 + 1; i - 1 < in.y1; i += 8)
            for (int32_t gx = x0; gx < in.x1; gx += 8)
                for (int32_t x = gx; x < gx + 8; ++x) {
                    // i - 1 is the first row of an 8-row block. For rows 8 to 15, i is 9: row 8 is
                    // compared with 7 across the edge here, and row 15 with 16 in the next call.
                    // At the block's border the clamped position repeats p, which makes no jump,
                    // so nothing changes there.
                    smoothEdge(A.L(x, i - 1), A.L(x, i), A.L(x, i - 2), t1, t2, out.At(x, i - 1), out.At(x, i));
                    smoothEdge(A.L(x, i + 6), A.L(x, i + 5), A.L(x, i + 7), t1, t2, out.At(x, i + 6),
                               out.At(x, i + 5));
                }
    }
    output->CopyTo(a);
    if (input->sampling == 1) {
        for (int32_t gy = y0; gy < in.y1; gy += 8)
            for (int32_t j = x0 + 1; j - 1 < in.x1; j += 8)
                for (int32_t y = gy; y < gy + 8; ++y) {
                    // The same pairs along columns, starting from the result of the row pass.
                    smoothEdge(A.L(j - 1, y), A.L(j, y), A.L(j - 2, y), t1, t2, out.At(j - 1, y), out.At(j, y));
                    smoothEdge(A.L(j + 6, y), A.L(j + 5, y), A.L(j + 7, y), t1, t2, out.At(j + 6, y),
                               out.At(j + 5, y));
                }
        output->CopyTo(a);
    }
    // Small bright details lifted by a quarter of their rise over their neighbours.
    const int32_t s = input->sampling;
    for (int32_t y = a->inner.y0; y < a->inner.y1; y += s)
        for (int32_t x = a->inner.x0; x < a->inner.x1; x += s) {
            // The neighbours come from the copy, so a lifted pixel does not influence the next. A
            // sample of 20000 among neighbours of 16000 rises by 4000 and becomes 21000; rises
            // below 2001 or above 19999 are left alone.
            const int32_t t = out.L(x, y) - ((A.L(x - 1, y) + A.L(x, y + 1) + A.L(x + 1, y) + A.L(x, y - 1)) >> 2);
            if (t >= 2001 && t <= 19999)
                *out.At(x, y) = A.L(x, y) + (t >> 2);
        }
}

// Every branch fills the output itself. A kind without a case, such as 8, copies the input.
void cStep2::Process(cPixelBlock* input, cPixelBlock* output)
{
    switch (kind_) {
    case 1: ImpulseSmoothing(input, output); return;
    case 2:
        input->CopyTo(output);
        // A higher setting 4 lowers the threshold: 10 gives 21, and from 31 on it stays at 0. The
        // subtraction is done in 64 bits because the setting is not bounded here.
        input->Median(radius(Setting(3)), threshold8(31 - int64_t(Setting(4))), 0, 8, output);
        return;
    case 3: rankMedian(input, output, rankForKind3(Setting(5))); return;
    case 4: EdgeGuidedMedian(input, output); return;
    case 5: {
        // The spread is in 8-bit units and w is a percentage. With setting 8 at 20, a blur that
        // differs by 2816 or more leaves the input's luminance. With w at 25, an input of 20000
        // and a blur of 22000 give 21500. The colours stay blurred either way.
        const int32_t spread = Setting(8) / 2, w = std::clamp(Setting(9), 0, 100);
        input->Blur(1, output);
        KERNEL::ForEachPixel(*input, *output, [&](const cPixel& in, const cPixel& out) {
            const int32_t l = in.Sample(0), b = out.Sample(0);
            out.SetSample(0, (std::abs(b - l) >> 8) > spread ? l : (w * l + (100 - w) * b) / 100);
        });
        return;
    }
    case 6: rankMedian(input, output, rankForKind6(Setting(10))); return;
    case 7: ColourProtectedDenoise(input, output); return;
    case 9:
        // Fixed presets; the last argument 0 of SoftenFlatAreas and the 0 after the wavelet
        // strengths are the show value, which selects the finished image instead of a view of one
        // stage.
        switch (Setting(16)) {
        case 0: SoftenFlatAreas(input, output, 3, 3, 4, 2, 2, 2, 5, 40, 0); return;
        case 1: SoftenFlatAreas(input, output, 3, 4, 6, 2, 2, 3, 10, 60, 0); return;
        case 2: WaveletDenoise3(15, 10, 4, 0, input, output); return;
        case 3: WaveletDenoise5(40, 25, 10, 5, 5, 0, input, output); return;
        default: input->CopyTo(output); return;
        }
    case 100: blurThenMix(input, output, 6, [](int32_t in, int32_t b) { return (b + in) / 2; }); return;
    case 101: blurThenMix(input, output, 5, [](int32_t in, int32_t b) { return (in + 2 * b) / 3; }); return;
    case 102: WaveletDenoise5(30, 25, 15, 10, 5, 0, input, output); return;
    case 103: rankMedian(input, output, {4, 255, 75, 7}); return;
    case 104: blurThenMix(input, output, 6, [](int32_t in, int32_t b) { return (b + 2 * in) / 3; }); return;
    case 105: WaveletDenoise3(5, 3, 2, 0, input, output); return;
    case 106: {
        std::unique_ptr<cPixelBlock> tmp = KERNEL::LockedBlockLike(*input);
        // Goes to a separate block because the mix below needs the untouched input in the output.
        WaveletDenoise5(60, 45, 25, 20, 15, 0, input, tmp.get());
        // 30 % of the input and 70 % denoised; the colours as they came.
        input->CopyTo(output);
        KERNEL::ForEachPixel(*tmp, *output, [](const cPixel& t, const cPixel& out) {
            out.SetSample(0, (3 * out.Sample(0) + 7 * t.Sample(0)) / 10);
        });
        return;
    }
    case 107:
        input->Blur(5, output);
        KERNEL::ForEachPixel(*input, *output, [](const cPixel& in, const cPixel& out) {
            // Blurring replaced the luminance too, so it is put back. The colours follow the blur
            // by at most 2000: 30000 with a blur of 33500 becomes 32000.
            out.SetSample(0, in.Sample(0));
            for (int c = 1; c <= 2; ++c)
                out.SetSample(c, limited(out.Sample(c), in.Sample(c), 2000));
        });
        return;
    case 108: {
        input->CopyTo(output);
        std::unique_ptr<cPixelBlock> tmp = KERNEL::LockedBlockLike(*input);
        input->Blur(20, tmp.get());
        // The output holds the input: the blur moves it by a bounded amount.
        KERNEL::ForEachPixel(*tmp, *output, [](const cPixel& t, const cPixel& out) {
            out.SetSample(0, limited(t.Sample(0), out.Sample(0), 300));
            for (int c = 1; c <= 2; ++c)
                out.SetSample(c, limited(t.Sample(c), out.Sample(c), 1000));
        });
        return;
    }
    default: input->CopyTo(output); return;
    }
}

// Pulls a pixel that stands out from its four neighbours two thirds of the way to their mean,
// provided the neighbours agree among themselves. Reads come from the input and writes go to the
// output, so results do not feed each other.
void cStep2::ImpulseSmoothing(cPixelBlock* input, cPixelBlock* output)
{
    const int32_t s1 = bounded(Setting(1)), s2 = bounded(Setting(2));
    // Setting 2 at 40 accepts neighbours less than 30 8-bit levels apart; setting 1 at 20 asks for
    // an excess above 1280. From setting 1 at 44 on, a is negative and pixels inside the
    // neighbours' range are smoothed too.
    const int32_t flat = 50 - s2 / 2, a = (10 - s1 / 4) * 256;
    const cSamples in(*input);
    const int32_t s = input->sampling;
    input->CopyTo(output);
    const cSamples out(*output);
    const KERNEL::cRect& r = input->inner;
    for (int32_t y = r.y0; y < r.y1; y += s)
        for (int32_t x = r.x0; x < r.x1; x += s) {
            const int32_t c = in.L(x, y), l = in.L(x - s, y), rr = in.L(x + s, y), u = in.L(x, y - s),
                          d = in.L(x, y + s);
            const int32_t h = std::max({l, rr, u, d}), g = std::min({l, rr, u, d});
            const int32_t mean = (u + d + rr + l) >> 2;
            int32_t v = c;
            if (((h - g) >> 8) < flat) {
                // Neighbours of 20000 around a 30000 give 23333. The second test builds on c1
                // because with a negative a both can hold for one pixel.
                const int32_t c1 = c > h + a ? (2 * mean + c) / 3 : c;
                v = c < g - a ? (2 * mean + c1) / 3 : c1;
            }
            *out.At(x, y) = v;
        }
}

// Cleans with two medians, then uses the edges of the cleaned luminance to decide how much of the
// input returns. The temporary block serves twice: first as the source of the second median, then
// as the edge map.
void cStep2::EdgeGuidedMedian(cPixelBlock* input, cPixelBlock* output)
{
    const int32_t t = bounded(Setting(7)) / 10;
    std::unique_ptr<cPixelBlock> tmp = KERNEL::LockedBlockLike(*input);
    input->CopyTo(output);
    input->Median(1, threshold8(int64_t(bounded(Setting(6))) - t + 11), 0, 8, output);
    output->CopyTo(tmp.get());
    tmp->RankMedian(1, threshold8(10 - t), 9, 2, 0, 8, output);
    // Edges of the cleaned luminance, 0 (flat) to 15 (strong) in tmp.
    const cSamples out(*output), edges(*tmp), in(*input);
    const int32_t s = input->sampling;
    const KERNEL::cRect& r = input->inner;
    for (int32_t y = r.y0; y < r.y1; y += s)
        for (int32_t x = r.x0; x < r.x1; x += s) {
            const int32_t c = out.L(x, y);
            // Four neighbour differences adding up to 1024 or less count as flat. A sum of 2048
            // gives 12288, which is weight 3 after the shift below; from 6144 on the weight is 15.
            const int64_t e = (int64_t(std::abs(out.L(x, y + s) - c)) + std::abs(out.L(x - s, y) - c) +
                               std::abs(out.L(x, y - s) - c) + std::abs(out.L(x + s, y) - c) - 1024) * 12;
            int32_t* p = edges.At(x, y);
            const int32_t* o = out.At(x, y);
            p[0] = clamp16(e), p[1] = o[1], p[2] = o[2];
        }
    // Where the edges are strong the input comes back.
    for (int32_t y = r.y0; y < r.y1; y += s)
        for (int32_t x = r.x0; x < r.x1; x += s) {
            // A separate loop, since the edge map reads neighbours in the output that this one
            // overwrites. Weight 3 mixes 13 parts cleaned with 3 parts input, and even weight 15
            // keeps one part in 16 cleaned.
            const int32_t w = edges.L(x, y) >> 12;
            int32_t* o = out.At(x, y);
            const int32_t* i = in.At(x, y);
            for (int k = 0; k < 3; ++k)
                o[k] = ((16 - w) * o[k] + w * i[k]) >> 4;
        }
}

// Denoises the luminance and then fades back to the input as a pixel's colour moves away from a
// reference colour given in RGB. Colours near the reference keep the full denoising, and channels
// 1 and 2 are always the input's.
void cStep2::ColourProtectedDenoise(cPixelBlock* input, cPixelBlock* output)
{
    const int32_t m = bounded(Setting(12), 0, 1000) / 2;
    input->CopyTo(output);
    WaveletDenoise3(60 * m / 100, 40 * m / 100, 20 * m / 100, 0, input, output);
    const int32_t R = 256 * bounded(Setting(13), 0, 255), G = 256 * bounded(Setting(14), 0, 255),
                  B = 256 * bounded(Setting(15), 0, 255);
    // Brings the reference into the blocks' form, one luminance and two colour differences centred
    // on 32767, so that it can be compared with the samples.
    const int32_t lr = (340 * R + 510 * G + 170 * B) >> 10, ar = ((R - B) >> 1) + 32767, br = ((G - B) >> 1) + 32767;
    // A larger setting 11 widens the range of colours that stay denoised; the 2 added to k below
    // prevents a division by zero at setting 0.
    const int32_t k = 2 * bounded(Setting(11), 0, 10000) / 3;
    KERNEL::ForEachPixel(*input, *output, [&](const cPixel& in, const cPixel& out) {
        const int32_t d = ((std::abs(lr - in.Sample(0)) / 2 + std::abs(br - in.Sample(2)) + std::abs(ar - in.Sample(1))) /
                           2) / (k + 2);
        // With setting 11 at 30 the divisor is 22: a luminance 4000 away and both colours 1000
        // away give d = 90 and w = 70, so 70 % of the input returns.
        const int32_t w = std::clamp(d - 20, 0, 100);
        out.SetSample(0, ((100 - w) * out.Sample(0) + w * in.Sample(0)) / 100);
        out.SetSample(1, in.Sample(1));
        out.SetSample(2, in.Sample(2));
    });
}

namespace {

// Each channel of an RGB pixel moved toward mid grey's weight by its offset.
int32_t midToneBalance(int32_t v, int64_t offset, int64_t strength)
{
    // t runs from -256 to 255, so the weight is 2000 at mid grey and 635 at black. An offset of 10
    // at strength 100 raises 32768 by 1000 but 0 by just 317.
    const int64_t t = (v - 32768) >> 7;
    return clamp16(v + ((2000 - t * t / 48) * offset * strength) / 2000);
}

} // namespace

void cStep3::Process(cPixelBlock* input, cPixelBlock* output)
{
    auto rgb = [](const cPixel& p, int64_t (&v)[3]) {
        for (int c = 0; c < 3; ++c)
            v[c] = p.Sample(c);
    };
    switch (kind_) {
    case 1: {
        const int64_t s1 = bounded(Setting(1), 0, 100); // a percentage
        auto q = [](int64_t x) { return ((x - 32767) * 108) / 100 + 32767; };
        KERNEL::ForEachPixel(*input, *output, [&](const cPixel& in, const cPixel& out) {
            int64_t v[3];
            rgb(in, v);
            const int64_t m = (v[0] + v[1] + v[2]) / 3;
            // Spreads the channel from the mean, shifts and scales it, raises contrast through q,
            // then takes s1 percent of the change. For a grey of 30000 at 50 %, red becomes 31798
            // while blue, two lines down, becomes 29337. The result lies between the input and a
            // clamped value, so it needs no clamp of its own.
            out.SetSample(0, int32_t(v[0] + (clamp16(q(((v[0] - m) * 125 / 100 + m + 2560) * 103 / 100)) - v[0]) * s1 / 100));
            out.SetSample(1, int32_t(v[1] + s1 * (clamp16(q(((v[1] - m) * 120 / 100 + m - 256) * 101 / 100)) - v[1]) / 100));
            out.SetSample(2, int32_t(v[2] + s1 * (clamp16(q((v[2] - m) * 150 / 100 + m - 1024)) - v[2]) / 100));
        });
        return;
    }
    case 2: {
        const int64_t c = bounded(Setting(2)), b = bounded(Setting(3));
        // Setting 3 at 100 makes all three offsets zero; 150 gives 1920, 256 and -2176. Setting 2
        // is the percentage kept of a channel's distance from the mean: with both at 100 the pixel
        // is unchanged, and at 0 it is grey plus the offsets.
        const int64_t oR = (b - 100) * 3840 / 100, oG = ((b - 100) * 512) / 100, oB = ((100 - b) * 4352) / 100;
        KERNEL::ForEachPixel(*input, *output, [&](const cPixel& in, const cPixel& out) {
            int64_t v[3];
            rgb(in, v);
            const int64_t m = (v[0] + v[1] + v[2]) / 3;
            out.SetSample(0, clamp16(oR + c * (oR + v[0] - m) / 100 + m));
            out.SetSample(1, clamp16(m + oG + (oG + v[1] - m) * c / 100));
            out.SetSample(2, clamp16(oB + (oB + v[2] - m) * c / 100 + m));
        });
        return;
    }
    case 3:
    case 4: {
        int64_t strength, k[3];
        // The two kinds differ in direction: a higher channel setting raises the channel in kind 3
        // and lowers it in kind 4. A common setting of 100 with channel settings of 128 gives
        // offset 0 in both.
        if (kind_ == 3) {
            strength = bounded(Setting(4));
            for (int i = 0; i < 3; ++i)
                k[i] = bounded(Setting(6 + i)) + bounded(Setting(5)) - 228;
        } else {
            strength = bounded(Setting(9));
            for (int i = 0; i < 3; ++i)
                k[i] = bounded(Setting(10)) - bounded(Setting(11 + i)) + 28;
        }
        KERNEL::ForEachPixel(*input, *output, [&](const cPixel& in, const cPixel& out) {
            for (int c = 0; c < 3; ++c)
                out.SetSample(c, midToneBalance(in.Sample(c), k[c], strength));
        });
        return;
    }
    case 5: {
        int32_t u, amp[3];
        // Each choice reads its own strength setting as a percentage. In the default case 50 gives
        // 10, 5 and -10, which lifts mid-grey red by about 5000 and lowers blue as much.
        switch (Setting(14)) {
        case 1: u = bounded(Setting(16)), amp[0] = 20 * u / 100, amp[1] = -24 * u / 100, amp[2] = 26 * u / 100; break;
        case 2: u = bounded(Setting(17)), amp[0] = -20 * u / 100, amp[1] = 24 * u / 100, amp[2] = -26 * u / 100; break;
        case 3: u = bounded(Setting(18)), amp[0] = -20 * u / 100, amp[1] = -10 * u / 100, amp[2] = 20 * u / 100; break;
        default: u = bounded(Setting(15)), amp[0] = 20 * u / 100, amp[1] = 10 * u / 100, amp[2] = -20 * u / 100; break;
        }
        const sDither dither(amp[0], amp[1], amp[2]);
        // With e at 0, f is exactly 100 and the scaling below changes nothing.
        constexpr int64_t e = 0, f = 6553500 / (65535 - 2 * e);
        forEachInOrder(*input, *output, [&](const cPixel& in, const cPixel& out, int32_t, int32_t) {
            for (int c = 0; c < 3; ++c) {
                // The noise goes in before the table lookup, so equal samples can land in
                // neighbouring entries. Each pixel uses three draws, one per channel in order.
                const int32_t v = dither.Add(c, in.Sample(c) + draw256());
                out.SetSample(c, clamp16((v - e) * f / 100));
            }
        });
        return;
    }
    default: input->CopyTo(output); return;
    }
}

namespace {

// Levels with black b and white w (8-bit units): gain in 1/1024 and offset.
struct sLevels {
    // Halving b and w keeps the divisor at 2 or more for 0 to 255. b = 20 and w = 40 give a gain
    // of 1159 and an offset of -2816, which takes 30000 to 31139; zeros change nothing.
    sLevels(int32_t b, int32_t w)
        : g(262144 / (256 - w / 2 - b / 2)), o(((-(b / 2) * int64_t(g)) / 1024) * 256)
    {
    }
    int64_t Apply(int64_t v) const { return g * v / 1024 + o; }
    // Must stay declared before o: members are initialised in this order, and o is computed from
    // g.
    int32_t g;
    int64_t o;
};

// Half of each channel's own change plus half of the mean change.
void applyChanges(const cPixel& in, const cPixel& out, const int64_t (&d)[3])
{
    // Sharing the mean softens colour shifts: changes of 900, 0 and 0 become 600, 150 and 150.
    const int64_t mean = (d[0] + d[1] + d[2]) / 3;
    for (int c = 0; c < 3; ++c)
        out.SetSample(c, clamp16(in.Sample(c) + (d[c] + mean) / 2));
}

} // namespace

void cStep4::Process(cPixelBlock* input, cPixelBlock* output)
{
    switch (kind_) {
    case 1: {
        const sLevels levels(bounded(Setting(1), 0, 255), bounded(Setting(2), 0, 255));
        KERNEL::ForEachPixel(*input, *output, [&](const cPixel& in, const cPixel& out) {
            int64_t d[3];
            for (int c = 0; c < 3; ++c)
                d[c] = levels.Apply(in.Sample(c)) - in.Sample(c);
            applyChanges(in, out, d);
        });
        return;
    }
    case 2: {
        const sLevels levels(bounded(Setting(4), 0, 255), bounded(Setting(5), 0, 255));
        const int32_t strength = bounded(Setting(3));
        KERNEL::ForEachPixel(*input, *output, [&](const cPixel& in, const cPixel& out) {
            int64_t d[3], l[3];
            for (int c = 0; c < 3; ++c)
                d[c] = levels.Apply(in.Sample(c)) - in.Sample(c);
            const int64_t mean = (d[0] + d[1] + d[2]) / 3;
            for (int c = 0; c < 3; ++c)
                l[c] = clamp16(in.Sample(c) + (d[c] + mean) / 2);
            const int64_t n = (l[0] + l[1] + l[2]) / 3;
            // Second round, on the levelled values, but the change is again measured from the
            // input so that applyChanges shares out the total.
            for (int c = 0; c < 3; ++c)
                d[c] = l[c] - sineTerm(l[c], n, strength) - in.Sample(c);
            applyChanges(in, out, d);
        });
        return;
    }
    case 3: {
        KERNEL::cRect rect;
        if (host_)
            host_->GetFilterRect(rect);
        // The fade runs over the whole filter rectangle, not the tile, so that neighbouring tiles
        // meet at the same value; the minimum of 1 avoids a division by zero.
        const int64_t height = std::max<int64_t>(int32_t(rect.y1) - rect.y0, 1);
        const int32_t s6 = bounded(Setting(6), 0, 255), s7 = bounded(Setting(7));
        const int64_t g = 262144 / (256 - s6);
        forEachInOrder(*input, *output, [&](const cPixel& in, const cPixel& out, int32_t, int32_t y) {
            // The gain is the same in all rows while the offset fades with y. For s6 = 64 it
            // starts at -21760 in row 0 and would reach 0 at y equal to the height.
            const int64_t o = ((-(s6 - y * s6 / height) * g) / 1024) * 256;
            int64_t l[3], d[3], h[3], x2[3];
            for (int c = 0; c < 3; ++c)
                l[c] = o + g * in.Sample(c) / 1024;
            const int64_t n = (l[0] + l[1] + l[2]) / 3;
            for (int c = 0; c < 3; ++c)
                d[c] = l[c] + sineTerm(l[c], n, s7) - in.Sample(c);
            const int64_t mean = (d[0] + d[1] + d[2]) / 3;
            for (int c = 0; c < 3; ++c)
                h[c] = (d[c] + mean) / 2, x2[c] = in.Sample(c) + h[c];
            // The larger the change, the further the channels move from their mean: changes that
            // add up to 9000 stretch the distance 1.2 times.
            const int64_t e = (x2[0] + x2[1] + x2[2]) / 3, spread = std::llabs(h[0] + h[1] + h[2]) + 45000;
            for (int c = 0; c < 3; ++c)
                out.SetSample(c, clamp16(e + spread * (x2[c] - e) / 45000));
        });
        return;
    }
    case 4:
    case 5: {
        const int32_t s8 = bounded(Setting(8), 0, 100), s9 = bounded(Setting(9), 0, 100),
                      s10 = bounded(Setting(10), 0, 100), s11 = bounded(Setting(11), 0, 100);
        // Settings 10 and 11 at 50 cancel out to no cast. Raising setting 10 to 100 gives 37 for
        // red, 25 for green and 12 for blue.
        const int32_t e = (s11 + s10 - 100) / 2;
        int32_t aB = (e + s11 - 50) >> 1, aR = (e + s10 - 50) >> 1, aG = e;
        int64_t h = (100 - s9) * 40000 / 100, l = 250 * s8;
        // Kind 4 replaces the cast and the range with simpler ones when setting 12 is 0 or 1; with
        // another value it behaves like kind 5.
        if (kind_ == 4 && Setting(12) == 0) {
            const int32_t s13 = bounded(Setting(13), 0, 100);
            aR = aG = aB = (s13 * 32) / 100, h = 50 * s13, l = 0;
        } else if (kind_ == 4 && Setting(12) == 1) {
            const int32_t s14 = bounded(Setting(14), 0, 100);
            aB = -26 * s14 / 100, aG = -24 * s14 / 100, aR = -20 * s14 / 100, h = 0, l = 50 * s14;
        }
        const sDither dither(aR, aG, aB);
        // h and l cut the range at the top and bottom. Their bounds, 40000 and 25000, leave a
        // divisor of at least 535. l = 5000 with h = 0 gives 108, so 30000 without noise becomes
        // 27000 before the cast.
        const int64_t f = 6553500 / (65535 - h - l);
        forEachInOrder(*input, *output, [&](const cPixel& in, const cPixel& out, int32_t, int32_t) {
            for (int c = 0; c < 3; ++c)
                out.SetSample(c, clamp16(dither.Add(c, int32_t((draw256() + in.Sample(c) - l) * f / 100))));
        });
        return;
    }
    default: input->CopyTo(output); return;
    }
}
