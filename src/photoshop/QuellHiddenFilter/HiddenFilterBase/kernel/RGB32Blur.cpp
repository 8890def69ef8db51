// Blur operations of the working-mode block: a sampled Gaussian for small
// radii, an iterated moving average for large ones.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "ModePixelBlocks.h"
#include "RGB32Frame.h"

namespace KERNEL {

namespace {

constexpr double kMinimumRadius = 0.2;
constexpr double kBoxRadius = 2.5;
constexpr int32_t kMaximumTaps = 600;

// A sample reduced to 8 bits; negative values stay negative.
int32_t reduced(int32_t v) { return std::min(v >> 8, 255); }

// One pass of the sampled Gaussian from `from` into `to` along one direction.
void gaussianPass(const cPixelBlock& from, cPixelBlock& to, bool horizontal, const uint8_t* weights, int32_t g,
                  int32_t sum, sChannels channels)
{
    const int32_t s = from.sampling;
    const int32_t taps = 2 * (g / s) + 1;
    const cRect& r = from.inner;
    cRowPool::ForLines(r.y0, PositionCount(r.y0, r.y1, s), s, to.outer.y0, to.outer.y1, [&](int32_t first, int32_t last) {
        for (int32_t row = first; row < last; ++row) {
            const int32_t y = r.y0 + row * s;
            cPixel out;
            to.GetCursor(out, to.inner.x0, y);
            if (!out.ch[0])
                return;
            // At full resolution the first tap of the next pixel is one step to
            // the right of this one's (the cursors repeat edges alike).
            cPixel start;
            if (s == 1)
                horizontal ? from.GetCursor(start, r.x0 - g, y) : from.GetCursor(start, r.x0, y - g);
            for (int32_t x = r.x0; x < r.x1; x += s) {
                cPixel in = start;
                if (s != 1)
                    horizontal ? from.GetCursor(in, x - g, y) : from.GetCursor(in, x, y - g);
                else
                    start.StepRight();
                int64_t total[3] = {0, 0, 0};
                for (int32_t t = 0; t < taps; ++t) {
                    const int32_t w = weights[std::abs(t * s - g)];
                    for (int32_t c = channels.first; c <= channels.last; ++c)
                        total[c] += int64_t(w) * reduced(in.Sample(c));
                    horizontal ? in.StepRight() : in.StepDown();
                }
                for (int32_t c = channels.first; c <= channels.last; ++c)
                    out.SetSample(c, int32_t(total[c] * 256 / sum));
                out.StepRight();
            }
        }
    }, int64_t(PositionCount(r.x0, r.x1, s)) * taps, 0, true);
}

// The vertical moving average at full resolution over `count` columns from
// `column0`, rows `along0` to `along1`. Each thread takes a band of rows
// across all the columns: the rows the horizontal passes before it left in
// its core's cache, read whole and in order. A band's sums start from its
// own window; with a window of 2 * half + 1 rows they are the sums a pass
// down the whole column reaches there (the samples are integers), so the
// bands do not change the result.
void verticalAveragePass(const cPixelBlock& from, cPixelBlock& to, int32_t column0, int32_t count, int32_t along0,
                         int32_t along1, int32_t window, int32_t half, float scale, sChannels channels)
{
    if (!from.data || !to.data)
        return;
    const cSampleRows source(from), target(to);
    // Where each column is read and written: positions past a block repeat its edge.
    std::vector<int32_t> fromColumn(static_cast<size_t>(count)), toColumn(static_cast<size_t>(count));
    for (int32_t j = 0; j < count; ++j) {
        fromColumn[size_t(j)] = source.Column(column0 + j);
        toColumn[size_t(j)] = target.Column(column0 + j);
    }
    // Whether the columns [j0, j1) are one run of samples in each row.
    const auto packed = [](const cPixelBlock& block) {
        return block.bytesPerSample == 4 && block.bytesPerPixel == 12;
    };
    const bool allPacked = channels.first == 0 && channels.last == 2 && packed(from) && packed(to);
    const auto contiguous = [&](int32_t j0, int32_t j1) {
        const auto span = [&](const std::vector<int32_t>& at) { return at[size_t(j1 - 1)] - at[size_t(j0)]; };
        return allPacked && span(fromColumn) == 3 * (j1 - 1 - j0) && span(toColumn) == 3 * (j1 - 1 - j0);
    };
    // The columns j of [j0, j1) advance together row by row from row a0; the
    // sums start from the window of rows a0 - half to a0 - half + window - 1.
    const auto run = [&](int32_t j0, int32_t j1, int32_t a0, int32_t a1) {
        const int32_t n = j1 - j0;
        if (n <= 0 || a1 <= a0)
            return;
        std::vector<int32_t> sums(size_t(n) * 3, 0);
        // Columns that repeat no edge, of packed pixels over all channels,
        // are one run of samples in each row: the window's sums and each
        // row's are then plain loops over it, which the compiler vectorises.
        // Each band of rows fills a window of its own, the more often the
        // more threads share the pass.
        if (contiguous(j0, j1)) {
            const size_t samples = size_t(n) * 3;
            const int32_t f0 = fromColumn[size_t(j0)], t0 = toColumn[size_t(j0)];
            int32_t* total = sums.data();
            for (int32_t k = 0; k < window; ++k) {
                const int32_t* row = source.Row(a0 - half + k) + f0;
                for (size_t i = 0; i < samples; ++i)
                    total[i] += row[i];
            }
            for (int32_t along = a0; along < a1; ++along) {
                int32_t* out = target.Row(along) + t0;
                for (size_t i = 0; i < samples; ++i)
                    out[i] = int32_t(scale * float(total[i]));
                // After the last row the sums are not needed: the row past
                // the window is not read (a pass may leave it unwritten).
                if (along + 1 == a1)
                    break;
                const int32_t* add = source.Row(along + half + 1) + f0;
                const int32_t* sub = source.Row(along - half) + f0;
                for (size_t i = 0; i < samples; ++i)
                    total[i] += add[i] - sub[i];
            }
            return;
        }
        for (int32_t k = 0; k < window; ++k) {
            const int32_t* row = source.Row(a0 - half + k);
            for (int32_t j = 0; j < n; ++j)
                for (int32_t c = channels.first; c <= channels.last; ++c)
                    sums[size_t(j) * 3 + size_t(c)] += row[fromColumn[size_t(j0 + j)] + source.Channel(c)];
        }
        for (int32_t along = a0; along < a1; ++along) {
            int32_t* out = target.Row(along);
            // After the last row the sums are not needed: the row past the
            // window is not read (a pass may leave it unwritten).
            const bool more = along + 1 < a1;
            const int32_t* add = source.Row(along + half + 1);
            const int32_t* sub = source.Row(along - half);
            for (int32_t j = 0; j < n; ++j) {
                const int32_t f = fromColumn[size_t(j0 + j)];
                const int32_t t = toColumn[size_t(j0 + j)];
                int32_t* sum = &sums[size_t(j) * 3];
                for (int32_t c = channels.first; c <= channels.last; ++c) {
                    const int32_t at = f + source.Channel(c);
                    out[t + target.Channel(c)] = int32_t(scale * float(sum[c]));
                    if (more)
                        sum[c] += add[at] - sub[at];
                }
            }
        }
    };
    const int64_t samplesPerRow = int64_t(count) * (channels.last - channels.first + 1);
    if (window == 2 * half + 1) {
        cRowPool::ForLines(along0, along1 - along0, 1, to.outer.y0, to.outer.y1,
                           [&](int32_t first, int32_t last) { run(0, count, along0 + first, along0 + last); },
                           samplesPerRow, 1, true);
        return;
    }
    // Another window's sums depend on the row the pass started from: bands of columns, each down all the rows.
    cRowPool::ForLines(column0, count, 1, to.outer.x0, to.outer.x1,
                       [&](int32_t first, int32_t last) { run(first, last, along0, along1); },
                       int64_t(along1 - along0) + window, 0, true);
}

// One moving-average pass; `extra` widens the covered range along the pass.
void averagePass(const cPixelBlock& from, cPixelBlock& to, bool horizontal, int32_t window, int32_t half, float scale,
                 int32_t extra, sChannels channels)
{
    const int32_t s = from.sampling;
    const cRect& r = from.inner;
    const int32_t lines0 = horizontal ? r.y0 : r.x0, lines1 = horizontal ? r.y1 : r.x1;
    const int32_t along0 = (horizontal ? r.x0 : r.y0) - extra, along1 = (horizontal ? r.x1 : r.y1) + extra;
    const auto at = [&](const cPixelBlock& block, cPixel& cursor, int32_t along, int32_t line) {
        horizontal ? block.GetCursor(cursor, along, line) : block.GetCursor(cursor, line, along);
    };
    const auto step = [horizontal](cPixel& cursor) { horizontal ? cursor.StepRight() : cursor.StepDown(); };
    // The lines written are rows of `to` in the horizontal pass, columns in the vertical one.
    const int32_t lo = horizontal ? to.outer.y0 : to.outer.x0, hi = horizontal ? to.outer.y1 : to.outer.x1;
    if (!horizontal && s == 1 && to.sampling == 1) {
        verticalAveragePass(from, to, lines0, PositionCount(lines0, lines1, s), along0, along1, window, half, scale,
                            channels);
        return;
    }
    cRowPool::ForLines(lines0, PositionCount(lines0, lines1, s), s, lo, hi, [&](int32_t first, int32_t last) {
        for (int32_t i = first; i < last; ++i) {
            const int32_t line = lines0 + i * s;
            cPixel win, add, sub, out;
            at(from, win, along0 - half, line);
            at(from, add, along0 + half + s, line);
            at(from, sub, along0 - half, line);
            at(to, out, along0, line);
            if (!win.ch[0] || !out.ch[0])
                return;
            int32_t sum[3] = {0, 0, 0};
            for (int32_t k = 0; k < window; ++k, step(win))
                for (int32_t c = channels.first; c <= channels.last; ++c)
                    sum[c] += win.Sample(c);
            for (int32_t along = along0; along < along1; along += s) {
                // After the last pixel the sums are not needed: the pixel past
                // the window is not read (a pass may leave it unwritten).
                const bool more = along + s < along1;
                for (int32_t c = channels.first; c <= channels.last; ++c) {
                    out.SetSample(c, int32_t(scale * float(sum[c])));
                    if (more)
                        sum[c] += add.Sample(c) - sub.Sample(c);
                }
                step(add), step(sub), step(out);
            }
        }
    }, PositionCount(along0, along1, s), 0, true);
}

} // namespace

int32_t cRGB32PixelBlock::GaussianWeights(double radius, uint8_t (&weights)[601])
{
    int32_t last = 0;
    weights[0] = 255;
    for (int32_t k = 1; k <= kMaximumTaps && radius > 0; ++k) {
        const auto w = uint8_t(std::trunc(255.0 * std::exp(-double(k) * k * (0.5 / radius))));
        if (w == 0)
            break;
        weights[k] = w;
        last = k;
    }
    return last;
}

void cRGB32PixelBlock::Gaussian(double radius, int32_t channel, cPixelBlock* dst, Extension extension)
{
    uint8_t weights[601] = {};
    const int32_t h = GaussianWeights(radius, weights);
    const int32_t s = sampling;
    if (s <= 0)
        return;
    const int32_t g = h - h % s;
    int32_t sum = weights[0];
    for (int32_t j = s; j <= g; j += s)
        sum += 2 * weights[j];

    std::unique_ptr<cPixelBlock> copy;
    cPixelBlock& source = ReadableSource(*this, dst, copy);
    cWidened widened(&source, dst, extension);
    gaussianPass(source, *dst, true, weights, g, sum, sChannels(channel));
    std::unique_ptr<cPixelBlock> temporary = LockedClone(*dst);
    gaussianPass(*temporary, *dst, false, weights, g, sum, sChannels(channel));
}

void cRGB32PixelBlock::GaussianBlur(double radius, cPixelBlock* dst, Extension extension)
{
    Gaussian(radius, -1, dst, extension);
}

void cRGB32PixelBlock::GaussianBlurChannel(double radius, int32_t channel, cPixelBlock* dst, Extension extension)
{
    Gaussian(radius, channel, dst, extension);
}

void cRGB32PixelBlock::MovingAverage(int32_t window, int32_t half, float scale, int32_t horizontalPasses,
                                     int32_t verticalPasses, int32_t channel, cPixelBlock* dst, Extension extension)
{
    // The passes go back and forth between two work blocks, one like this
    // block and one like dst, each pass over its source's inner area. At full
    // resolution over all three channels, with dst of this block's geometry,
    // each pass reads only what the pass before it wrote, the first one this
    // block itself: neither work block needs to start as a copy. Over one
    // channel the others reach dst from the work block written last, a copy
    // of this block or of dst; a dst of other areas has the passes read its
    // copy's pixels outside this block's areas.
    const bool unwritten = channel < 0 && sampling == 1 && dst->sampling == 1 && dst->outer == outer &&
                           dst->inner == inner;
    std::unique_ptr<cPixelBlock> a = unwritten ? LockedBlockLike(*this) : LockedClone(*this);
    std::unique_ptr<cPixelBlock> b = unwritten ? LockedBlockLike(*dst) : LockedClone(*dst);
    const int32_t dx = ExtensionX(extension), dy = ExtensionY(extension);
    const cPixelBlock* from = unwritten ? static_cast<const cPixelBlock*>(this) : a.get();
    cPixelBlock* to = b.get();
    cPixelBlock* spare = a.get();
    cPixelBlock* written = nullptr;
    const auto pass = [&](bool horizontal, int32_t extra) {
        averagePass(*from, *to, horizontal, window, half, scale, extra, sChannels(channel));
        from = written = to;
        std::swap(to, spare);
    };
    // The last pass writes exactly dst's inner area: into a dst of the work
    // blocks' geometry it writes directly, unless it reads dst itself.
    const bool direct = unwritten && verticalPasses > 0 && (horizontalPasses + verticalPasses > 1 || dst != this) &&
                        dst->mode == mode && dst->bytesPerSample == bytesPerSample &&
                        dst->bytesPerPixel == bytesPerPixel;
    {
        cWidened outerPair(this, dst, dx, dy + 3 * half), workPair(a.get(), b.get(), dx, dy + 3 * half);
        for (int32_t k = 1; k <= horizontalPasses; ++k)
            pass(true, half * (horizontalPasses - k));
    }
    cWidened outerPair(this, dst, dx, dy), workPair(a.get(), b.get(), dx, dy);
    for (int32_t k = 1; k <= verticalPasses; ++k) {
        if (k == verticalPasses && direct)
            to = dst;
        pass(false, half * (verticalPasses - k));
    }
    if (direct)
        return;
    // Without a pass dst takes this block's pixels (from their copy when there is one).
    cPixelBlock* last = written ? written : unwritten ? this : a.get();
    last->CopyRegion(dst, dst->inner.x0, dst->inner.y0, dst->inner.x0, dst->inner.y0, dst->inner);
}

void cRGB32PixelBlock::BoxBlur(float radius, cPixelBlock* dst, Extension extension)
{
    if (sampling <= 0)
        return;
    const auto r = int32_t(radius);
    const int32_t c = r / sampling;
    const int32_t window = 2 * c + 1;
    const int32_t passes = radius - float(r) >= 0.5f ? 3 : 2;
    MovingAverage(window, c * sampling, 1.0f / float(window), passes, passes, -1, dst, extension);
}

void cRGB32PixelBlock::BoxBlurChannel(float radius, int32_t channel, cPixelBlock* dst, Extension extension)
{
    if (sampling <= 0)
        return;
    const auto r = int32_t(radius);
    const float stored = radius / float(sampling);
    const auto window = int32_t(2.0f * stored + 1.0f);
    const auto half = int32_t(float(sampling) * stored);
    const int32_t passes = radius - float(r) >= 0.5f ? 3 : 2;
    MovingAverage(window, half, 1.0f / float(window), passes, 3, channel, dst, extension);
}

void cRGB32PixelBlock::Blur(double radius, cPixelBlock* dst, Extension extension)
{
    const double r = std::max(radius, kMinimumRadius);
    if (r >= kBoxRadius)
        BoxBlur(float(r), dst, extension);
    else
        GaussianBlur(r, dst, extension);
}

void cRGB32PixelBlock::BlurChannel(double radius, int32_t channel, cPixelBlock* dst, Extension extension)
{
    const double r = std::max(radius, kMinimumRadius);
    if (r >= kBoxRadius)
        BoxBlurChannel(float(r), channel, dst, extension);
    else
        GaussianBlurChannel(r, channel, dst, extension);
}

} // namespace KERNEL
