#pragma once

#include "orv/Geometry.h"

#include <cstdint>

// Scale levels. Level n shows the image at 2^-n of its full size; a side of
// s pixels becomes ceil(s / 2^n) pixels (never less than one), so that every
// full-resolution pixel belongs to exactly one pixel of each level.
namespace Orv {

// Levels beyond this one are never used: every side is 1 pixel there.
inline constexpr unsigned kMaxScaleLevel = 31;

// The coarsest level the previews use has its longer side at most this long.
inline constexpr std::int32_t kFullScaleMaxSide = 512;

// The size of the image at a level; an empty size stays empty.
Size ScaledSize(const Size& fullSize, unsigned level);

// The pixels of a level that cover a full-resolution rectangle: the left and
// top edges rounded down, the right and bottom edges rounded up.
Rect ScaledDownRect(const Rect& fullResolution, unsigned level);

// The number of scale steps of a size: the smallest level at which the longer
// side is at most kFullScaleMaxSide (0 for an empty size).
int FullScaleForImageSize(const Size& size);

// The smallest level at which the longer side is at most maxDimension, but
// never a level at which the shorter side would drop below minDimension
// (then the last level before that; 0 when even level 1 is too small).
unsigned RequiredScaleForSmallerThanTargetDimension(const Size& size, std::int32_t maxDimension,
                                                    std::int32_t minDimension);

// The coarsest level that still has at least pixelBudget pixels (width x
// height), so that an image rendered there is reduced, not enlarged, to the
// budget; 0 when the full size itself has no more pixels than the budget.
unsigned RequiredScaleForTargetImageSize(const Size& size, std::int64_t pixelBudget);

} // namespace Orv
