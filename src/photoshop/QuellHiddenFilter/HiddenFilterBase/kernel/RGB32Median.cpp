// Histogram order statistics on one channel of a working-mode block.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ModePixelBlocks.h"
#include "RGB32Frame.h"

namespace KERNEL {

namespace {

constexpr int32_t kMaximumBins = 512;
constexpr int32_t kSpreadHigh = 65535;

struct sPrecision {
    int32_t bins;
    int32_t shift;
};

bool precisionOf(int32_t p, sPrecision& out)
{
    switch (p) {
    case 6: out = {64, 10}; return true;
    case 7: out = {128, 9}; return true;
    case 8: out = {256, 8}; return true;
    case 9: out = {512, 7}; return true;
    default: return false;
    }
}

// One tracked order statistic: the smallest bin whose cumulative count reaches the rank.
struct sRank {
    int32_t rank;
    int32_t bin = 0;
    int32_t cumulative = 0;
};

// A row's sliding histogram over an n x n window.
class cSlidingHistogram {
public:
    explicit cSlidingHistogram(sPrecision p) : precision_(p) {}

    // A sample outside 0 to 65535 (an opponent difference of -1) counts in
    // the nearest bin instead of outside the histogram.
    int32_t BinOf(int32_t v) const { return std::clamp(v >> precision_.shift, 0, precision_.bins - 1); }

    void Clear() { std::fill(counts_, counts_ + precision_.bins, 0); }
    void Count(int32_t v) { ++counts_[BinOf(v)]; }

    void Find(sRank& r) const
    {
        r.bin = 0;
        r.cumulative = counts_[0];
        while (r.cumulative < r.rank && r.bin < precision_.bins - 1)
            r.cumulative += counts_[++r.bin];
    }
    void Change(int32_t v, int32_t delta, sRank* ranks, int32_t n)
    {
        const int32_t bin = BinOf(v);
        counts_[bin] += delta;
        for (int32_t i = 0; i < n; ++i)
            if (ranks[i].bin >= bin)
                ranks[i].cumulative += delta;
    }
    // One sample leaves the window and another enters it.
    void Exchange(int32_t leaving, int32_t entering, sRank* ranks, int32_t n)
    {
        const int32_t out = BinOf(leaving), in = BinOf(entering);
        if (out == in)
            return;
        --counts_[out], ++counts_[in];
        for (int32_t i = 0; i < n; ++i)
            ranks[i].cumulative += int32_t(ranks[i].bin >= in) - int32_t(ranks[i].bin >= out);
    }
    void Move(sRank& r) const
    {
        while (r.cumulative < r.rank && r.bin < precision_.bins - 1)
            r.cumulative += counts_[++r.bin];
        while (r.bin > 0 && r.cumulative - counts_[r.bin] >= r.rank)
            r.cumulative -= counts_[r.bin--];
    }

private:
    sPrecision precision_;
    int32_t counts_[kMaximumBins] = {};
};

// Slides the n x n window of `channel` along every row of the source's inner
// rectangle; `write` gets the centre sample, the tracked statistics (ranks as
// given in `ranks`) and the destination cursor.
template <class Write>
void slideWindow(const cPixelBlock& source, const cPixelBlock& dst, int32_t r, int32_t channel, sPrecision precision,
                 const sRank* ranks, int32_t rankCount, Write write)
{
    const int32_t s = source.sampling;
    const int32_t n = 2 * r + 1;
    const int32_t x0 = source.inner.x0, y0 = source.inner.y0;
    const int32_t width = PositionCount(x0, source.inner.x1, s);
    cRowPool::ForLines(y0, PositionCount(y0, source.inner.y1, s), s, dst.outer.y0, dst.outer.y1,
                       [&](int32_t first, int32_t last) {
        // Each range has its own histogram and statistics.
        cSlidingHistogram histogram(precision);
        std::vector<sRank> tracked(ranks, ranks + rankCount);
        std::vector<const int32_t*> lines(static_cast<size_t>(n));
        for (int32_t row = first; row < last; ++row) {
            const int32_t y = y0 + row * s;
            cPixel out, centre, window;
            dst.GetCursor(out, dst.inner.x0, y);
            source.GetCursor(centre, x0, y);
            source.GetCursor(window, x0 - r * s, y - r * s);
            if (!out.ch[0] || !centre.ch[0])
                return;
            histogram.Clear();
            if (s == 1) {
                // At full resolution the window's samples are read straight
                // from its rows; a column leaving and one entering the window
                // in the same bin leave the histogram as it was.
                const cSampleRows samples(source);
                for (int32_t i = 0; i < n; ++i) {
                    lines[size_t(i)] = samples.Row(y - r + i) + samples.Channel(channel);
                    for (int32_t j = 0; j < n; ++j)
                        histogram.Count(lines[size_t(i)][samples.Column(x0 - r + j)]);
                }
                for (sRank& t : tracked)
                    histogram.Find(t);
                write(centre.Sample(channel), tracked.data(), out);
                for (int32_t x = x0 + 1; x < source.inner.x1; ++x) {
                    const int32_t leaving = samples.Column(x - 1 - r), entering = samples.Column(x + r);
                    if (leaving != entering) {
                        for (const int32_t* line : lines)
                            histogram.Exchange(line[leaving], line[entering], tracked.data(), rankCount);
                        for (sRank& t : tracked)
                            histogram.Move(t);
                    }
                    centre.StepRight(), out.StepRight();
                    write(centre.Sample(channel), tracked.data(), out);
                }
                continue;
            }
            cPixel left = window, right = window;
            for (int32_t j = 0; j < n; ++j)
                right.StepRight();
            cPixel line = window;
            for (int32_t i = 0; i < n; ++i, line.StepDown()) {
                cPixel p = line;
                for (int32_t j = 0; j < n; ++j, p.StepRight())
                    histogram.Count(p.Sample(channel));
            }
            for (sRank& t : tracked)
                histogram.Find(t);
            write(centre.Sample(channel), tracked.data(), out);
            for (int32_t x = x0 + s; x < source.inner.x1; x += s) {
                cPixel leaving = left, entering = right;
                for (int32_t i = 0; i < n; ++i, leaving.StepDown(), entering.StepDown()) {
                    histogram.Change(leaving.Sample(channel), -1, tracked.data(), rankCount);
                    histogram.Change(entering.Sample(channel), +1, tracked.data(), rankCount);
                }
                left.StepRight(), right.StepRight();
                for (sRank& t : tracked)
                    histogram.Move(t);
                centre.StepRight(), out.StepRight();
                write(centre.Sample(channel), tracked.data(), out);
            }
        }
    }, int64_t(width) * 2 * n, 0, true);
}

int64_t distance(int32_t a, int32_t b) { return std::llabs(int64_t(a) - b); }

} // namespace

void cRGB32PixelBlock::Median(int32_t radius, int32_t threshold, int32_t channel, int32_t precision, cPixelBlock* dst,
                              Extension extension)
{
    if (sampling <= 0 || radius / sampling < 1)
        return;
    MedianChannel(radius, threshold, channel, precision, dst, extension);
}

void cRGB32PixelBlock::RankMedian(int32_t radius, int32_t threshold, int32_t rankA, int32_t rankB, int32_t channel,
                                  int32_t precision, cPixelBlock* dst, Extension extension)
{
    if (sampling <= 0 || radius / sampling < 1)
        return;
    RankMedianChannel(radius, threshold, std::max(rankA, rankB), std::min(rankA, rankB), channel, precision, dst,
                      extension);
}

void cRGB32PixelBlock::MedianChannel(int32_t radius, int32_t threshold, int32_t channel, int32_t precision,
                                     cPixelBlock* dst, Extension extension)
{
    sPrecision p;
    if (sampling <= 0 || !precisionOf(precision, p) || channel < 0 || channel > 2 || dst->bytesPerSample != 4)
        return;
    const int32_t r = radius / sampling;
    const int32_t n = 2 * r + 1;
    sRank median{(n * n + 1) / 2};
    const int64_t limit = int64_t(threshold) * 256;
    std::unique_ptr<cPixelBlock> copy;
    cPixelBlock& source = ReadableSource(*this, dst, copy);
    cWidened widened(&source, dst, extension);
    slideWindow(source, *dst, r, channel, p, &median, 1, [&](int32_t c, const sRank* t, const cPixel& out) {
        const int32_t m = t[0].bin << p.shift;
        out.SetSample(channel, distance(m, c) < limit ? m : c);
    });
}

void cRGB32PixelBlock::RankMedianChannel(int32_t radius, int32_t threshold, int32_t rankHigh, int32_t rankLow,
                                         int32_t channel, int32_t precision, cPixelBlock* dst, Extension extension)
{
    sPrecision p;
    if (sampling <= 0 || !precisionOf(precision, p) || channel > 2 || dst->bytesPerSample != 4)
        return;
    const int32_t r = radius / sampling;
    const int32_t n = 2 * r + 1;
    const bool mask = channel < 0;
    const int32_t spread = mask ? -channel : 0;
    const int32_t ch = mask ? 0 : channel;
    // Ranks outside the window would walk past the histogram.
    sRank ranks[3] = {{(n * n + 1) / 2}, {std::clamp(rankHigh, 1, n * n)}, {std::clamp(rankLow, 1, n * n)}};
    const int64_t limit = int64_t(threshold) * 256;
    std::unique_ptr<cPixelBlock> copy;
    cPixelBlock& source = ReadableSource(*this, dst, copy);
    cWidened widened(&source, dst, extension);
    slideWindow(source, *dst, r, ch, p, ranks, 3, [&](int32_t c, const sRank* t, const cPixel& out) {
        const int32_t m = t[0].bin << p.shift, h = t[1].bin << p.shift, l = t[2].bin << p.shift;
        const bool keep = (l < c && c < h) || distance(m, c) >= limit;
        out.SetSample(ch, keep ? c : m);
        if (mask)
            out.SetSample(0, (h - l) / 256 < spread ? 0 : kSpreadHigh);
    });
}

} // namespace KERNEL
