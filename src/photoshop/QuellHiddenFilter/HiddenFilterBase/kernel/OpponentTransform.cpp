/*
 * Converts pixels to a lightness and two halved colour differences and back, using integer
 * products and shifts.
 */
#include "OpponentTransform.h"

#include <algorithm>

#include "PixelBlock.h"
#include "RGB32Frame.h"

namespace KERNEL {

namespace {

constexpr int32_t kNeutral = 32767;

int32_t clamp16(int32_t v) { return std::clamp(v, 0, 65535); }

} // namespace

void cRGB2LAB::Process(cPixelBlock* input, cPixelBlock* output)
{
    ForEachPixel(*input, *output, [](const cPixel& from, const cPixel& to) {
        const int32_t r = from.Sample(0), g = from.Sample(1), b = from.Sample(2);
        // The weights sum to 1020, not 1024, so white at 65280 gives 65025.
        to.SetSample(0, clamp16((340 * r + 510 * g + 170 * b) >> 10));
        to.SetSample(1, ((r - b) >> 1) + kNeutral);
        to.SetSample(2, ((g - b) >> 1) + kNeutral);
    });
}

void cLAB2RGB::Process(cPixelBlock* input, cPixelBlock* output)
{
    // This direction walks the output's inner rectangle.
    ForEachPixel(*output, *input, [](const cPixel& to, const cPixel& from) {
        const int32_t l = from.Sample(0), a = from.Sample(1), b = from.Sample(2);
        // These are about 4/3 and 2/3 of a. For a = b = 32767 they are 43678 and 21823, giving l -
        // 11, l + 22 and l + 22.
        const int32_t wide = (1365 * a) >> 10, narrow = (682 * a) >> 10;
        to.SetSample(0, clamp16(l - 10922 + wide - b));
        to.SetSample(1, clamp16(l - 10922 + b - narrow));
        to.SetSample(2, clamp16(l + 54612 - narrow - b));
    });
}

} // namespace KERNEL
