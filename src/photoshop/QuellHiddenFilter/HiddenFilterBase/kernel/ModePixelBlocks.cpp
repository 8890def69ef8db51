/*
 * Inverts and fills blocks of the working format by visiting paired pixels.
 */
#include "ModePixelBlocks.h"

#include "RGB32Frame.h"

namespace KERNEL {

void cRGB32PixelBlock::Invert(cPixelBlock* dst, Extension extension)
{
    // Both inner rectangles stay widened until this object leaves scope, so the pixel walk must
    // come after it.
    cWidened widened(this, dst, extension);
    ForEachPixel(*this, *dst, [](const cPixel& from, const cPixel& to) {
        for (int c = 0; c < 3; ++c)
            to.SetSample(c, kWhite - from.Sample(c));
    });
}

void cRGB32PixelBlock::Fill(int32_t c0, int32_t c1, int32_t c2)
{
    ForEachPixel(*this, *this, [&](const cPixel&, const cPixel& to) {
        to.SetSample(0, c0);
        to.SetSample(1, c1);
        to.SetSample(2, c2);
    });
}

} // namespace KERNEL
