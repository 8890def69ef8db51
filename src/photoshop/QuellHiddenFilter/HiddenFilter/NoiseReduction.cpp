// The multi-scale noise-reduction routines of the processing steps. They work
// on channel 0 of working-mode blocks at full resolution and read and write
// the stored samples directly: the area of a block is always clipped to it.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "ModePixelBlocks.h"
#include "RGB32Frame.h"
#include "Steps.h"

using KERNEL::cPixelBlock;
using KERNEL::cRect;

namespace {

constexpr int32_t kNoDetail = 32000;

int32_t* sampleAt(const cPixelBlock& b, int32_t x, int32_t y)
{
    return reinterpret_cast<int32_t*>(b.data + (x - b.outer.x0) * b.bytesPerPixel + (y - b.outer.y0) * b.rowStride);
}

// The part of a rectangle that lies in the block.
cRect clipped(const cRect& r, const cRect& block)
{
    return cRect(std::max(r.x0, block.x0), std::min(r.x1, block.x1), std::max(r.y0, block.y0),
                 std::min(r.y1, block.y1));
}

// Rows y0..y1 of `width` pixels each, of a block spanning `outer`.
void forRows(int32_t y0, int32_t y1, int32_t width, const cRect& outer, const std::function<void(int32_t)>& row)
{
    if (y1 <= y0)
        return;
    KERNEL::cRowPool::ForRanges(y1 - y0, [&](int32_t first, int32_t last) {
        for (int32_t i = first; i < last; ++i)
            row(y0 + i);
    }, width, 0, y0 - outer.y0, outer.Height());
}

// The area a split writes in a level of a block's geometry: the inner
// rectangle and one more column and row, inside the block.
cRect splitArea(const cPixelBlock& level)
{
    return clipped(cRect(level.inner.x0, level.inner.x1 + 1, level.inner.y0, level.inner.y1 + 1), level.outer);
}

// Temporary blocks like the input (at full resolution). Each starts as a copy
// of the input, so that the taps reaching past the processed area read image
// values, never stale memory: the result depends on the image alone. A block
// may leave out a hole (image positions) that is written before it is ever
// read. One pass over the input's rows fills them all.
std::vector<std::unique_ptr<cPixelBlock>> temporariesLike(cPixelBlock& input, const std::vector<cRect>& holes)
{
    std::vector<std::unique_ptr<cPixelBlock>> blocks;
    for (size_t i = 0; i < holes.size(); ++i)
        blocks.push_back(KERNEL::LockedBlockLike(input));
    const int32_t rows = input.StoredHeight(), width = std::max(input.StoredWidth(), 0);
    const int32_t bpp = input.bytesPerPixel;
    if (!input.data || rows <= 0 || width == 0)
        return blocks;
    const cRect& o = input.outer;
    KERNEL::cRowPool::ForRanges(rows, [&](int32_t first, int32_t last) {
        for (int32_t y = first; y < last; ++y) {
            const uint8_t* from = input.data + int64_t(y) * input.rowStride;
            for (size_t i = 0; i < blocks.size(); ++i) {
                uint8_t* to = blocks[i]->data;
                if (!to)
                    continue;
                to += int64_t(y) * blocks[i]->rowStride;
                const cRect& hole = holes[i];
                const bool holed = hole.x0 < hole.x1 && hole.y0 <= o.y0 + y && o.y0 + y < hole.y1;
                // The stored columns before and after the hole.
                const int32_t left = holed ? std::clamp(hole.x0 - o.x0, 0, width) : width;
                const int32_t right = holed ? std::clamp(hole.x1 - o.x0, left, width) : width;
                std::memcpy(to, from, size_t(left) * size_t(bpp));
                std::memcpy(to + int64_t(right) * bpp, from + int64_t(right) * bpp, size_t(width - right) * size_t(bpp));
            }
        }
    }, int64_t(width) * int64_t(holes.size()));
    return blocks;
}

} // namespace

int32_t cStepComponent::RemapStrength(int32_t t)
{
    if (t > 33)
        t = 2 * t - 33;
    if (t > 90)
        t = 2 * t - 90;
    return t;
}

int32_t cStepComponent::SoftThreshold(int32_t q, int32_t k)
{
    const int32_t d = q - kNoDetail;
    if (d < k && d > -k)
        return 0;
    return d < 0 ? d + k : d - k;
}

void cStepComponent::SplitDetail(int32_t a, cPixelBlock* level, cPixelBlock* smooth)
{
    const cRect& o = level->outer;
    const cRect area = splitArea(*level);
    if (area.x1 <= area.x0 || area.y1 <= area.y0 || a < 1)
        return;
    const int32_t bpp = level->bytesPerPixel / 4;
    forRows(area.y0, area.y1, area.x1 - area.x0, o, [&](int32_t y) {
        const int32_t* row = sampleAt(*level, o.x0, y);
        int32_t* out = sampleAt(*level, area.x0, y) + 1;
        const int32_t last = o.x1 - 1 - o.x0;
        for (int32_t x = area.x0 - o.x0; x < area.x1 - o.x0; ++x, out += bpp) {
            const int32_t l = std::max(x - a, 0), r = std::min(x + a, last);
            *out = (row[l * bpp] + row[x * bpp] + row[r * bpp]) / 3;
        }
    });
    forRows(area.y0, area.y1, area.x1 - area.x0, o, [&](int32_t y) {
        const int32_t* up = sampleAt(*level, area.x0, std::max(y - a, int32_t(o.y0))) + 1;
        const int32_t* mid = sampleAt(*level, area.x0, y) + 1;
        const int32_t* down = sampleAt(*level, area.x0, std::min(y + a, o.y1 - 1)) + 1;
        int32_t* l = sampleAt(*level, area.x0, y);
        int32_t* s = sampleAt(*smooth, area.x0, y);
        const int32_t sbpp = smooth->bytesPerPixel / 4;
        for (int32_t i = 0, n = area.x1 - area.x0; i < n; ++i) {
            const int32_t m = (up[i * bpp] + mid[i * bpp] + down[i * bpp]) / 3;
            s[i * sbpp] = m;
            l[i * bpp] += kNoDetail - m;
        }
    });
}

void cStepComponent::WaveletDenoise(int32_t levels, const int32_t* strengths, int32_t show, cPixelBlock* input,
                                    cPixelBlock* output)
{
    if (input->sampling > 1) {
        input->CopyTo(output);
        return;
    }
    static const int32_t factors[] = {50, 30, 20, 15, 10};
    int32_t k[5];
    for (int32_t i = 0; i < levels; ++i)
        k[i] = factors[i] * RemapStrength(std::clamp(strengths[i], -1000, 1000));
    // R, then the levels from the coarsest to L1, as the splits fill them.
    // Each split writes the same area of its level (all of it but L1 is the
    // split before's smooth there) and of the next, and the residual is read
    // only inside it: only L1 starts as a whole copy of the input, the other
    // levels without the area, the residual with nothing. Without a split
    // the residual is the input.
    levels = std::clamp(levels, 0, 5);
    const cRect area0 = splitArea(*input);
    const bool splits = levels > 0 && area0.x0 < area0.x1 && area0.y0 < area0.y1;
    std::vector<cRect> holes(size_t(levels) + 1, splits ? area0 : cRect());
    if (splits) {
        holes[0] = input->outer;
        holes[size_t(levels)] = cRect();
    }
    std::vector<std::unique_ptr<cPixelBlock>> temporaries = temporariesLike(*input, holes);
    std::unique_ptr<cPixelBlock> residual = std::move(temporaries[0]);
    std::unique_ptr<cPixelBlock> level[5];
    for (int32_t i = levels - 1; i >= 0; --i)
        level[i] = std::move(temporaries[size_t(levels - i)]);
    for (int32_t i = 0; i < levels; ++i)
        SplitDetail(1 << i, level[i].get(), i + 1 < levels ? level[i + 1].get() : residual.get());

    const cRect area = clipped(input->inner, input->outer);
    if (area.x1 <= area.x0)
        return;
    forRows(area.y0, area.y1, area.x1 - area.x0, input->outer, [&](int32_t y) {
        const int32_t* in = sampleAt(*input, area.x0, y);
        const int32_t* r = sampleAt(*residual, area.x0, y);
        const int32_t* d[5] = {};
        for (int32_t i = 0; i < levels; ++i)
            d[i] = sampleAt(*level[i], area.x0, y);
        int32_t* out = sampleAt(*output, area.x0, y);
        const int32_t step = input->bytesPerPixel / 4, ostep = output->bytesPerPixel / 4;
        for (int32_t n = area.x1 - area.x0, j = 0; j < n; ++j, in += step, r += step, out += ostep) {
            const int32_t at = j * step;
            if (show <= 0) {
                int32_t sum = *r;
                for (int32_t i = 0; i < levels; ++i)
                    sum += SoftThreshold(d[i][at], k[i]);
                out[0] = sum, out[1] = in[1], out[2] = in[2];
            } else {
                out[0] = show <= levels ? 2 * SoftThreshold(d[show - 1][at], k[show - 1]) + kNoDetail : *r;
                out[1] = out[2] = kNoDetail;
            }
        }
    });
}

void cStepComponent::WaveletDenoise5(int32_t t1, int32_t t2, int32_t t3, int32_t t4, int32_t t5, int32_t show,
                                     cPixelBlock* input, cPixelBlock* output)
{
    const int32_t strengths[] = {t1, t2, t3, t4, t5};
    WaveletDenoise(5, strengths, show, input, output);
}

void cStepComponent::WaveletDenoise3(int32_t t1, int32_t t2, int32_t t3, int32_t show, cPixelBlock* input,
                                     cPixelBlock* output)
{
    const int32_t strengths[] = {t1, t2, t3};
    WaveletDenoise(3, strengths, show, input, output);
}

void cStepComponent::SoftenFlatAreas(cPixelBlock* input, cPixelBlock* output, int32_t maskRadius, int32_t maskSpread,
                                     int32_t maskRank, int32_t blurRadius, int32_t rankRadius, int32_t rankOffset,
                                     int32_t rankThreshold, int32_t budget, int32_t show)
{
    const int32_t a = maskRadius, c = maskRank, e = rankRadius, f = rankOffset;
    std::vector<std::unique_ptr<cPixelBlock>> temporaries = temporariesLike(*input, std::vector<cRect>(2));
    std::unique_ptr<cPixelBlock> mask = std::move(temporaries[0]);
    std::unique_ptr<cPixelBlock> blur = std::move(temporaries[1]);
    input->CopyTo(output);
    input->Blur(blurRadius, blur.get());

    const int32_t s = input->sampling;
    if (a > 0) {
        input->RankMedian(a, 15, (2 * a + 1) * (2 * a + 1) - c, c + 2, -maskSpread, 8, mask.get());
        const cRect& r = input->inner;
        for (int32_t y = r.y0; y < r.y1; y += s) {
            KERNEL::cPixel in, m, b, out;
            input->GetCursor(in, r.x0, y);
            mask->GetCursor(m, r.x0, y);
            blur->GetCursor(b, r.x0, y);
            output->GetCursor(out, r.x0, y);
            if (!in.ch[0] || !out.ch[0])
                break;
            for (int32_t x = r.x0; x < r.x1; x += s) {
                const int32_t v = in.Sample(0);
                int32_t o = v;
                if (m.Sample(0) <= kNoDetail && v >= 12000) {
                    o = (v + b.Sample(0)) >> 1;
                    if (show == 1 && (x + y) % 3 == 0)
                        o = std::max(o - 10000, 0);
                }
                out.SetSample(0, o);
                out.SetSample(1, in.Sample(1));
                out.SetSample(2, in.Sample(2));
                in.StepRight(), m.StepRight(), b.StepRight(), out.StepRight();
            }
        }
    }
    if (e > 0 && show != 1 && show != 2) {
        output->CopyTo(mask.get());
        mask->RankMedian(e, rankThreshold, (2 * e + 1) * (2 * e + 1) - f, f + 2, 0, 8, output);
    }
    if (s != 1 || budget <= 0 || (show >= 1 && show <= 3))
        return;
    // Pull the output towards the blur, 250 at a time, within a budget per 20 x 20 tile.
    constexpr int32_t kTile = 20, kStepSize = 250;
    const cRect& r = input->inner;
    const cRect& o = output->outer;
    auto at = [&](const cPixelBlock& block, int32_t x, int32_t y) {
        return sampleAt(block, std::clamp(x, int32_t(o.x0), o.x1 - 1), std::clamp(y, int32_t(o.y0), o.y1 - 1));
    };
    for (int32_t ty = r.y0 - r.y0 % kTile; ty < r.y1; ty += kTile)
        for (int32_t tx = r.x0 - r.x0 % kTile; tx < r.x1; tx += kTile) {
            int64_t left = 400 * int64_t(budget), before;
            do {
                before = left;
                for (int32_t y = ty; y < ty + kTile; ++y)
                    for (int32_t x = tx; x < tx + kTile; ++x) {
                        int32_t& v = *at(*output, x, y);
                        const int32_t target = *at(*blur, x, y);
                        if (v < target - kStepSize)
                            v += kStepSize, left -= kStepSize;
                        else if (v > target + kStepSize)
                            v -= kStepSize, left -= kStepSize;
                        else
                            v = target;
                    }
            } while (left > 0 && left != before);
        }
}
