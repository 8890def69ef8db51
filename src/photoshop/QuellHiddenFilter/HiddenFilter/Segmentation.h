#pragma once

#include <cstdint>

#include "Rect.h"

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

    KERNEL::cRect bounds, outer, inner;
    int32_t width = 0, height = 0, overlap = 0;
};
