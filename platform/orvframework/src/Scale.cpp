/*
 * Computes image sizes and rectangles at halving levels, where level n divides by 2 to the n, and
 * picks a level for a given limit. Sizes round up, so a non-empty image keeps at least one pixel a
 * side. The pickers climb from level 0, measuring each step with ScaledSize(), and give 0 for an
 * empty size.
 */
#include "orv/Scale.h"

#include <algorithm>

namespace Orv {

namespace {

bool IsEmpty(const Size& size)
{
    return size.width <= 0 || size.height <= 0;
}

// For 5 at level 1, -5 shifts to -3, which gives 3.
std::int64_t CeilShift(std::int64_t value, unsigned level)
{
    // Arithmetic shifts round toward minus infinity, so this is a ceiling
    // for negative values too.
    return -((-value) >> level);
}

std::int64_t LongSide(const Size& size)
{
    return std::max(size.width, size.height);
}

std::int64_t ShortSide(const Size& size)
{
    return std::min(size.width, size.height);
}

} // namespace

Size ScaledSize(const Size& fullSize, unsigned level)
{
    if (IsEmpty(fullSize))
        return fullSize;
    level = std::min(level, kMaxScaleLevel);
    return Size(static_cast<std::int32_t>(CeilShift(fullSize.width, level)),
                static_cast<std::int32_t>(CeilShift(fullSize.height, level)));
}

Rect ScaledDownRect(const Rect& fullResolution, unsigned level)
{
    if (fullResolution.Empty())
        return Rect();
    level = std::min(level, kMaxScaleLevel);
    // Near edges round down and far edges up, so the result covers every pixel touched. With x 3,
    // width 4 and level 1 the edges are 1 and 4, so the width is 3; scaling the width alone would
    // give 2 and lose a column.
    const std::int64_t left = std::int64_t{fullResolution.x} >> level;
    const std::int64_t top = std::int64_t{fullResolution.y} >> level;
    const std::int64_t right = CeilShift(std::int64_t{fullResolution.x} + fullResolution.width, level);
    const std::int64_t bottom = CeilShift(std::int64_t{fullResolution.y} + fullResolution.height, level);
    return Rect(static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top));
}

int FullScaleForImageSize(const Size& size)
{
    if (IsEmpty(size))
        return 0;
    unsigned level = 0;
    while (level < kMaxScaleLevel && LongSide(ScaledSize(size, level)) > kFullScaleMaxSide)
        ++level;
    return static_cast<int>(level);
}

unsigned RequiredScaleForSmallerThanTargetDimension(const Size& size, std::int32_t maxDimension,
                                                    std::int32_t minDimension)
{
    if (IsEmpty(size))
        return 0;
    unsigned level = 0;
    while (level < kMaxScaleLevel && LongSide(ScaledSize(size, level)) > maxDimension) {
        // The minimum wins over the maximum: 4000x1000 with limits 1000 and 600 stays at level 0,
        // because level 1 would cut the short side to 500.
        if (ShortSide(ScaledSize(size, level + 1)) < minDimension)
            break;
        ++level;
    }
    return level;
}

unsigned RequiredScaleForTargetImageSize(const Size& size, std::int64_t pixelBudget)
{
    if (IsEmpty(size))
        return 0;
    const auto pixels = [](const Size& s) { return std::int64_t{s.width} * s.height; };
    unsigned level = 0;
    while (level < kMaxScaleLevel) {
        const Size next = ScaledSize(size, level + 1);
        // Stops before falling under the budget: 4000x3000 with 1000000 gives level 1 (3000000
        // pixels), as level 2 has only 750000. Equal sizes mean 1x1, which cannot shrink further.
        if (next == ScaledSize(size, level) || pixels(next) < pixelBudget)
            break;
        ++level;
    }
    return level;
}

} // namespace Orv
