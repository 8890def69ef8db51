/*
 * Checks conversion between pixel modes, through whole blocks and through ConvertPixel. Blocks are
 * built with known bytes, converted, and read back, while the converter in FakeHost counts its
 * calls, which shows whether the kernel's own arithmetic or the host did the work. The fake
 * converter inverts components for the pairs sent to it here, so its results are easy to tell from
 * the direct ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "FakeHost.h"

using namespace KERNEL;
using hiddenkernel_test::FakeHost;

namespace {

// A one-pixel block of the mode holding the given samples (of the mode's width).
std::unique_ptr<cPixelBlock> onePixel(int mode, const std::vector<uint32_t>& samples, int bytesPerPixel = 0)
{
    // Samples are copied from the low bytes of each uint32_t, which relies on a little-endian
    // machine, as sampleOf does when reading back. Channels without a given sample stay 0.
    const int bps = ModeBytesPerSample[mode];
    const int bpp = bytesPerPixel ? bytesPerPixel : ModeBytesPerPixel[mode];
    std::unique_ptr<cPixelBlock> block(NewPixelBlock(1, 1, bps, bpp, 0, 1, mode, 0, 0, 0));
    block->Lock();
    std::memset(block->data, 0, size_t(bpp));
    for (size_t k = 0; k < samples.size(); ++k)
        std::memcpy(block->data + k * bps, &samples[k], size_t(bps));
    return block;
}

uint32_t sampleOf(const cPixelBlock& block, int k)
{
    uint32_t v = 0;
    std::memcpy(&v, block.data + k * block.bytesPerSample, size_t(block.bytesPerSample));
    return v;
}

TEST(ModeConversion, WorkedValues)
{
    FakeHost host;
    struct Case {
        const char* what;
        int from, to;
        std::vector<uint32_t> in, out;
        int hostCalls;
    };
    // Eight bits widen by a shift, so 255 becomes 65280 and not 65535. Sixteen-bit input is capped
    // at 32767 and doubled, so 32768 and 32767 both give 65534. Narrowing from 16 bits shifts
    // right by 7: 128 gives 1, and 32768 gives 256, held at 255. The working sample 0xFFFFFFFF is
    // -1 as an int32_t and yet gives 255. Gray from 200, 10, 10 is 200, not the mean of 73.
    const Case cases[] = {
        {"8-bit RGB to working mode", 3, 17, {255, 0, 128}, {65280, 0, 32768}, 0},
        {"16-bit RGB to working mode", 11, 17, {32768, 32767, 1}, {65534, 65534, 2}, 0},
        {"working mode to 8-bit RGB", 17, 3, {65535, 70000, 0xFFFFFFFFu}, {255, 255, 255}, 0},
        {"16-bit RGB to 8-bit RGB", 11, 3, {32768, 128, 0}, {255, 1, 0}, 0},
        {"16-bit RGB to 8-bit gray", 11, 1, {32768, 5, 5}, {255}, 0},
        {"8-bit RGB to 8-bit gray", 3, 1, {200, 10, 10}, {200}, 0},
        {"8-bit gray to working mode", 1, 17, {128}, {32768, 32768, 32768}, 0},
        {"8-bit Lab to working mode (host inverts)", 9, 17, {255, 0, 10}, {0, 65280, 245 << 8}, 1},
        {"16-bit gray to 8-bit gray goes to the host", 10, 1, {12800}, {255 - (12800 >> 7)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.converter.calls = 0;
        auto source = onePixel(c.from, c.in);
        auto target = onePixel(c.to, {});
        source->ConvertInto(target.get());
        for (size_t k = 0; k < c.out.size(); ++k)
            EXPECT_EQ(sampleOf(*target, int(k)), c.out[k]) << "channel " << k;
        EXPECT_EQ(host.converter.calls, c.hostCalls);
    }
}

// Each pixel takes 4 bytes though the mode uses 3. A loop advancing by 3 would start the second
// pixel at the filler 99 instead of 4.
TEST(ModeConversion, SkipsBytesBeyondTheModesPixel)
{
    FakeHost host;
    std::unique_ptr<cPixelBlock> wide(NewPixelBlock(2, 1, 1, 4, 0, 1, 3, 0, 0, 0));
    wide->Lock();
    const uint8_t bytes[] = {1, 2, 3, 99, 4, 5, 6, 99};
    std::memcpy(wide->data, bytes, sizeof bytes);
    std::unique_ptr<cPixelBlock> working(wide->ConvertedCopy(17));
    working->Lock();
    EXPECT_EQ(working->bytesPerPixel, 12);
    EXPECT_EQ(hiddenkernel_test::Sample(*working, 1, 0, 0), 4 << 8);
    EXPECT_EQ(hiddenkernel_test::Sample(*working, 1, 0, 2), 6 << 8);
}

// The smaller target must keep its 5s: a size mismatch makes CopyTo leave it untouched instead of
// converting the part that fits.
TEST(ModeConversion, CopyToOfDifferentModesConvertsOnlyEqualSizes)
{
    FakeHost host;
    std::unique_ptr<cPixelBlock> rgb(NewPixelBlock(2, 2, 1, 3, 0, 1, 3, 0, 0, 0));
    std::unique_ptr<cPixelBlock> gray(NewPixelBlock(2, 2, 1, 1, 0, 1, 1, 0, 0, 0));
    std::unique_ptr<cPixelBlock> small(NewPixelBlock(1, 2, 1, 1, 0, 1, 1, 0, 0, 0));
    rgb->Lock(), gray->Lock(), small->Lock();
    std::memset(rgb->data, 77, 12);
    std::memset(small->data, 5, 2);
    rgb->CopyTo(gray.get());
    rgb->CopyTo(small.get());
    EXPECT_EQ(gray->data[3], 77);
    EXPECT_EQ(small->data[0], 5);
}

// Whole blocks convert this same mode pair without the host, so the inverted values, such as 225
// << 8 for 30, show that the single-pixel route differs.
TEST(ModeConversion, ConvertPixelAlwaysAsksTheHost)
{
    FakeHost host;
    const uint8_t rgb[3] = {30, 60, 90};
    int32_t working[3] = {};
    ConvertPixel(rgb, working, 3, 17);
    EXPECT_EQ(host.converter.calls, 1);
    EXPECT_EQ(working[0], (255 - 30) << 8);
    EXPECT_EQ(working[2], (255 - 90) << 8);
}

} // namespace
