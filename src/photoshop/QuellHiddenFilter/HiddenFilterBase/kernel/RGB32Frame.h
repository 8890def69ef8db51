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
