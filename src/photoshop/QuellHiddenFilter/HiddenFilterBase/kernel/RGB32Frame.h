#pragma once

#include <algorithm>
#include <memory>

#include "PixelBlock.h"
#include "RowPool.h"

namespace KERNEL {

// The operation frame: every stored pixel of the source's inner rectangle
// with the destination's pixel at the same position (cursors repeat edges).
template <class Visit> void ForEachPixel(const cPixelBlock& source, const cPixelBlock& dst, Visit visit)
{
    const int32_t s = source.sampling;
    const cRect& r = source.inner;
    // Either block may be the one written.
    const int32_t lo = std::max(source.outer.y0, dst.outer.y0), hi = std::min(source.outer.y1, dst.outer.y1);
    cRowPool::ForLines(r.y0, PositionCount(r.y0, r.y1, s), s, lo, hi, [&](int32_t first, int32_t last) {
        for (int32_t i = first; i < last; ++i) {
            const int32_t y = r.y0 + i * s;
            cPixel from, to;
            source.GetCursor(from, r.x0, y);
            dst.GetCursor(to, dst.inner.x0, y);
            if (!from.ch[0] || !to.ch[0])
                return;
            for (int32_t x = r.x0; x < r.x1; x += s) {
                visit(from, to);
                from.StepRight();
                to.StepRight();
            }
        }
    }, PositionCount(r.x0, r.x1, s));
}

// The samples of a full-resolution working-mode block by image position:
// positions past the block repeat its edge samples, as the cursors do.
class cSampleRows {
public:
    explicit cSampleRows(const cPixelBlock& block) : block_(block) {}
    // The first sample of the row at y.
    int32_t* Row(int32_t y) const
    {
        const int32_t stored = std::clamp(y, int32_t(block_.outer.y0), block_.outer.y1 - 1) - block_.outer.y0;
        return reinterpret_cast<int32_t*>(block_.data + int64_t(stored) * block_.rowStride);
    }
    // Where in a row the pixel at x starts, in samples.
    int32_t Column(int32_t x) const
    {
        return (std::clamp(x, int32_t(block_.outer.x0), block_.outer.x1 - 1) - block_.outer.x0) *
               (block_.bytesPerPixel / 4);
    }
    // Where in a pixel channel c lies, in samples.
    int32_t Channel(int32_t c) const { return c * (block_.bytesPerSample / 4); }

private:
    const cPixelBlock& block_;
};

// The channels an operation touches: one, or all three for a negative channel.
struct sChannels {
    explicit sChannels(int32_t channel) : first(channel < 0 ? 0 : channel), last(channel < 0 ? 2 : channel) {}
    int32_t first;
    int32_t last;
};

inline std::unique_ptr<cPixelBlock> LockedClone(cPixelBlock& block)
{
    std::unique_ptr<cPixelBlock> clone(block.Clone());
    clone->Lock();
    return clone;
}

// A locked block of the same geometry and mode, its pixels not set: for work
// an operation writes before it reads it.
inline std::unique_ptr<cPixelBlock> LockedBlockLike(cPixelBlock& block)
{
    std::unique_ptr<cPixelBlock> like(block.NewLike());
    like->Lock();
    return like;
}

// The block an operation reads: a locked copy when the operation also writes
// the block, so that it never reads pixels it has already changed.
inline cPixelBlock& ReadableSource(cPixelBlock& self, const cPixelBlock* dst, std::unique_ptr<cPixelBlock>& copy)
{
    if (dst != &self)
        return self;
    copy = LockedClone(self);
    return *copy;
}

} // namespace KERNEL
