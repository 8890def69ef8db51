/*
 * Walks a rectangle tile by tile, row by row, with the tiler's inner and outer rectangles as its
 * whole state. First sets the top left tile, Next moves on from it, and TakeRows uses both the
 * current tile and Next to gather rows into one batch.
 */
#include "Segmentation.h"

namespace {

// The first span from lo: cut at size only when more than the overlap would remain.
void firstSpan(int32_t lo, int32_t hi, int32_t size, int32_t overlap, int16_t& inner1, int16_t& outer1)
{
    // With size 200 and overlap 50, a span of 250 stays whole, while 251 is cut to inner 0..200
    // and outer 0..250.
    if (hi - lo > size + overlap) {
        inner1 = int16_t(lo + size);
        outer1 = int16_t(lo + size + overlap);
    } else {
        inner1 = outer1 = int16_t(hi);
    }
}

// The span after the current one, which ended at inner1.
void nextSpan(int32_t hi, int32_t size, int32_t overlap, int16_t& inner0, int16_t& inner1, int16_t& outer0,
              int16_t& outer1)
{
    // Both starts come from the old inner1, so they are set before it moves. Over 0..600 the
    // second span is inner 200..400, outer 150..450, and the third ends at 600.
    outer0 = int16_t(inner1 - overlap);
    inner0 = inner1;
    if (int32_t(inner1) + size + overlap < hi) {
        inner1 = int16_t(inner1 + size);
        outer1 = int16_t(outer1 + size);
    } else {
        inner1 = outer1 = int16_t(hi);
    }
}

// The rectangle that covers both.
KERNEL::cRect cover(const KERNEL::cRect& a, const KERNEL::cRect& b)
{
    KERNEL::cRect both;
    a.Union(b, both);
    return both;
}

} // namespace

void cSegmentation::First()
{
    inner.x0 = outer.x0 = bounds.x0;
    firstSpan(bounds.x0, bounds.x1, width, overlap, inner.x1, outer.x1);
    inner.y0 = outer.y0 = bounds.y0;
    firstSpan(bounds.y0, bounds.y1, height, overlap, inner.y1, outer.y1);
}

bool cSegmentation::Next()
{
    // An outer edge short of the bounds means more tiles in this row, as the last span sets both
    // its ends to the bound.
    if (outer.x1 < bounds.x1) {
        nextSpan(bounds.x1, width, overlap, inner.x0, inner.x1, outer.x0, outer.x1);
        return true;
    }
    if (outer.y1 >= bounds.y1)
        return false;
    inner.x0 = outer.x0 = bounds.x0;
    firstSpan(bounds.x0, bounds.x1, width, overlap, inner.x1, outer.x1);
    nextSpan(bounds.y1, height, overlap, inner.y0, inner.y1, outer.y0, outer.y1);
    return true;
}

sTileBatch cSegmentation::Tile() const { return sTileBatch{{{outer, inner}}, outer, inner}; }

sTileBatch cSegmentation::TakeRows(int32_t minimumTiles, int64_t maximumPixels)
{
    sTileBatch batch;
    // Moves a copy and stores it back only once a row is accepted, so a refused row is still next.
    // The first row is taken whatever its size.
    for (cSegmentation at = *this;;) {
        sTileBatch row = at.Tile();
        while (at.outer.x1 < bounds.x1) {
            at.Next();
            row.tiles.push_back({at.outer, at.inner});
            row.outer = cover(row.outer, at.outer);
            row.inner = cover(row.inner, at.inner);
        }
        if (!batch.tiles.empty()) {
            // A part of a row and the rows below it make no rectangle.
            if (batch.outer.x0 != bounds.x0 || int64_t(batch.tiles.size()) >= minimumTiles ||
                cover(batch.outer, row.outer).Area() > maximumPixels)
                break;
            row.outer = cover(batch.outer, row.outer);
            row.inner = cover(batch.inner, row.inner);
            row.tiles.insert(row.tiles.begin(), batch.tiles.begin(), batch.tiles.end());
        }
        batch = std::move(row);
        *this = at;
        if (!at.Next())
            break;
    }
    return batch;
}
