/*
 * Fills the per-mode lookup tables and does the arithmetic of rectangles. The tables hold zeros
 * until InitModeTables has run, so it must come before lookups. Rectangle results are computed in
 * int and narrowed by the constructor; both point clamps share one per-axis helper.
 */
#include "Rect.h"

#include <algorithm>
#include <iterator>

namespace KERNEL {

int32_t ModeColorSpace[kModeCount];
int32_t ModeBytesPerPixel[kModeCount];
int32_t ModeChannels[kModeCount];
int32_t ModeBytesPerSample[kModeCount];

void InitModeTables()
{
    // mode:                       0  1   2  3  4  5  6   7  8  9 10 11 12 13 14 15 16  17
    static const int32_t space[] = {1, 4, -1, 0, 2, 5, 1, -1, 4, 3, 4, 0, 3, 2, 0, 0, 0, 0};
    static const int32_t pixel[] = {1, 1, 3, 3, 4, 3, 3, 0, 1, 3, 2, 6, 6, 8, 0, 0, 0, 12};
    static const int32_t chans[] = {1, 1, 3, 3, 4, 3, 3, 0, 1, 3, 2, 3, 3, 4, 0, 0, 0, 3};
    static const int32_t sampl[] = {1, 1, 0, 1, 1, 0, 0, 0, 0, 1, 2, 2, 2, 2, 0, 0, 0, 4};
    // No list may be longer than kModeCount: the copies take their length from the list.
    std::copy(std::begin(space), std::end(space), ModeColorSpace);
    std::copy(std::begin(pixel), std::end(pixel), ModeBytesPerPixel);
    std::copy(std::begin(chans), std::end(chans), ModeChannels);
    std::copy(std::begin(sampl), std::end(sampl), ModeBytesPerSample);
}

void cRect::Union(const cRect& other, cRect& result) const
{
    // The new rectangle is complete before the assignment, so result may be either operand.
    result = cRect(std::min(x0, other.x0), std::max(x1, other.x1), std::min(y0, other.y0), std::max(y1, other.y1));
}

void cRect::Scale(int32_t sx, int32_t sy)
{
    *this = cRect(x0 * sx, x1 * sx, y0 * sy, y1 * sy);
}

void cRect::Offset(int32_t dx, int32_t dy)
{
    *this = cRect(x0 + dx, x1 + dx, y0 + dy, y1 + dy);
}

void cRect::Divide(int32_t sx, int32_t sy)
{
    *this = cRect(x0 / sx, x1 / sx, y0 / sy, y1 / sy);
}

namespace {

// One axis of the clamp: `closed` keeps the upper edge itself as a position.
void clampAxis(int32_t& v, int32_t lo, int32_t hi, bool closed, int32_t* deficit, int32_t* excess)
{
    if (v < lo) {
        if (deficit)
            *deficit = lo - v;
        v = lo;
    }
    // Both tests can apply: with lo and hi 5, a half-open v of 3 reports deficit 2, then excess 1.
    if (v >= hi) {
        // With hi 10, a v of 12 reports 3 and becomes 9, or when closed reports 2 and becomes 10.
        if (excess)
            *excess = closed ? v - hi : v - hi + 1;
        v = closed ? hi : hi - 1;
    }
}

} // namespace

void cRect::ClampPoint(int32_t& x, int32_t& y, int32_t* topDeficit, int32_t* bottomExcess, int32_t* leftDeficit,
                       int32_t* rightExcess) const
{
    clampAxis(x, x0, x1, false, leftDeficit, rightExcess);
    clampAxis(y, y0, y1, false, topDeficit, bottomExcess);
}

void cRect::ClampPointClosed(int32_t& x, int32_t& y, int32_t* topDeficit, int32_t* bottomExcess,
                             int32_t* leftDeficit, int32_t* rightExcess) const
{
    clampAxis(x, x0, x1, true, leftDeficit, rightExcess);
    clampAxis(y, y0, y1, true, topDeficit, bottomExcess);
}

} // namespace KERNEL
