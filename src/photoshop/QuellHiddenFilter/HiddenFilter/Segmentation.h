#pragma once

#include <cstdint>
#include <vector>

#include "Rect.h"

// The tiles that one host call delivers: the current tile alone, or whole
// rows of tiles that run side by side. outer and inner are what the tiles'
// rectangles cover together.
struct sTileBatch {
    struct sTile {
        KERNEL::cRect outer, inner;
    };
    std::vector<sTile> tiles;
    KERNEL::cRect outer, inner;
};

// Cuts bounds into inner tiles that partition them; each outer tile is its
// inner tile grown by the overlap on every side inside the bounds. A tile is
// cut at the tile size only when more than the overlap would remain.
class cSegmentation {
public:
    cSegmentation() = default;
    cSegmentation(const KERNEL::cRect& bounds, int32_t width, int32_t height, int32_t overlap)
        : bounds(bounds), width(width), height(height), overlap(overlap)
    {
    }
    virtual ~cSegmentation() = default;

    void First();
    // False when the last tile was the current one (nothing changes then).
    bool Next();
    // The current tile alone.
    sTileBatch Tile() const;
    // From the current tile to the end of its row and, when that was a whole
    // row, whole rows after it until they hold at least minimumTiles tiles,
    // or until one more row would take the outer rectangle past
    // maximumPixels. The current tile becomes the last one taken.
    sTileBatch TakeRows(int32_t minimumTiles, int64_t maximumPixels);

    KERNEL::cRect bounds, outer, inner;
    int32_t width = 0, height = 0, overlap = 0;
};
