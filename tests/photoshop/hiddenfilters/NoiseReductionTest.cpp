#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FakeHost.h"
#include "Steps.h"

using hiddenkernel_test::FakeHost;
using hiddenkernel_test::MakeRGB32;
using hiddenkernel_test::Sample;
using KERNEL::cPixelBlock;

namespace {

using Block = std::unique_ptr<cPixelBlock>;

constexpr int32_t kNoDetail = 32000;

TEST(NoiseReduction, StrengthRemappingAndSoftThreshold)
{
    const struct {
        int32_t in, out;
    } strengths[] = {{25, 25}, {33, 33}, {40, 47}, {60, 87}, {62, 92}, {100, 244}, {0, 0}};
    for (const auto& c : strengths)
        EXPECT_EQ(cStepComponent::RemapStrength(c.in), c.out) << c.in;

    const struct {
        int32_t q, k, out;
    } details[] = {{32060, 50, 10}, {31940, 50, -10}, {32040, 50, 0}, {31960, 50, 0},
                   {32000, 0, 0},   {32050, 50, 0},   {32051, 50, 1}, {32100, 0, 100}};
    for (const auto& c : details)
        EXPECT_EQ(cStepComponent::SoftThreshold(c.q, c.k), c.out) << c.q << " " << c.k;
}

TEST(NoiseReduction, SplitDetailSeparatesAMeanAndItsDetail)
{
    FakeHost host;
    // One bright sample of 900 over 0: with taps one apart the 3 x 3 mean
    // spreads it as 100 over its neighbours; two apart it reaches only the
    // samples two away.
    const struct {
        int32_t spacing;
        int x, y;
        int32_t smooth, detail;
    } cases[] = {
        {1, 10, 10, 100, 32800}, {1, 9, 9, 100, 31900}, {1, 12, 10, 0, 32000},
        {2, 12, 12, 100, 31900}, {2, 11, 11, 0, 32000}, {2, 10, 10, 100, 32800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "spacing " << c.spacing << " at " << c.x << "," << c.y);
        Block level(MakeRGB32(24, 24, 0, [](int x, int y, int ch) { return ch == 0 && x == 10 && y == 10 ? 900 : 0; }));
        Block smooth(MakeRGB32(24, 24, 0, [](int, int, int) { return -1; }));
        cStepComponent::SplitDetail(c.spacing, level.get(), smooth.get());
        EXPECT_EQ(Sample(*smooth, c.x, c.y), c.smooth);
        EXPECT_EQ(Sample(*level, c.x, c.y), c.detail);
    }
}

TEST(NoiseReduction, SplitDetailAreaAndFlatBlocks)
{
    FakeHost host;
    // A flat block: details of exactly 32000 and the value as the mean.
    Block level(MakeRGB32(20, 20, 0, [](int, int, int) { return 23456; }));
    Block smooth(MakeRGB32(20, 20, 0, [](int, int, int) { return -1; }));
    cStepComponent::SplitDetail(4, level.get(), smooth.get());
    for (int y = 0; y < 20; y += 3)
        for (int x = 0; x < 20; x += 3) {
            EXPECT_EQ(Sample(*level, x, y), kNoDetail);
            EXPECT_EQ(Sample(*smooth, x, y), 23456);
            EXPECT_EQ(Sample(*smooth, x, y, 1), -1); // not written
        }

    // Inner rectangle inset by 5: one more column and row are processed.
    Block inset(MakeRGB32(20, 20, 0, [](int, int, int) { return 1000; }));
    Block out(MakeRGB32(20, 20, 0, [](int, int, int) { return -1; }));
    inset->inner = KERNEL::cRect(5, 15, 5, 15);
    cStepComponent::SplitDetail(1, inset.get(), out.get());
    EXPECT_EQ(Sample(*out, 5, 5), 1000);
    EXPECT_EQ(Sample(*out, 15, 15), 1000);
    EXPECT_EQ(Sample(*out, 16, 10), -1);
    EXPECT_EQ(Sample(*out, 10, 16), -1);
    EXPECT_EQ(Sample(*out, 4, 10), -1);
}

// A flat tile of 64 x 64 with one bright sample in its middle and colour
// channels of their own.
int32_t spike(int x, int y, int c)
{
    if (c > 0)
        return c == 1 ? 30000 + x : 31000 + y;
    return x == 32 && y == 32 ? 23000 : 20000;
}

TEST(NoiseReduction, DenoisersShrinkDetailsAndKeepTheRest)
{
    FakeHost host;
    const struct {
        const char* what;
        std::function<void(cPixelBlock*, cPixelBlock*)> run;
        bool reduces;
    } cases[] = {
        {"five levels", [](cPixelBlock* in, cPixelBlock* out) { cStepComponent::WaveletDenoise5(30, 25, 15, 10, 5, 0, in, out); }, true},
        {"three levels", [](cPixelBlock* in, cPixelBlock* out) { cStepComponent::WaveletDenoise3(15, 10, 4, 0, in, out); }, true},
        // Without thresholds the levels add up to the input again.
        {"five levels, no strength", [](cPixelBlock* in, cPixelBlock* out) { cStepComponent::WaveletDenoise5(0, 0, 0, 0, 0, 0, in, out); }, false},
        {"three levels, no strength", [](cPixelBlock* in, cPixelBlock* out) { cStepComponent::WaveletDenoise3(0, 0, 0, 0, in, out); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Block in(MakeRGB32(64, 64, 0, spike));
        Block out(MakeRGB32(64, 64, 0, [](int, int, int) { return -1; }));
        c.run(in.get(), out.get());
        if (c.reduces) {
            EXPECT_LT(Sample(*out, 32, 32), 23000);
            EXPECT_GT(Sample(*out, 32, 32), 20000);
        } else {
            for (int y = 28; y < 37; ++y)
                for (int x = 28; x < 37; ++x)
                    ASSERT_EQ(Sample(*out, x, y), spike(x, y, 0)) << x << "," << y;
        }
        EXPECT_EQ(Sample(*out, 0, 0), 20000);   // beyond every level's reach
        EXPECT_EQ(Sample(*out, 63, 63), 20000);
        EXPECT_EQ(Sample(*out, 40, 7, 1), 30040); // colours copied
        EXPECT_EQ(Sample(*out, 40, 7, 2), 31007);
    }
}

// The denoisers' levels start as whatever the host's new buffers hold, apart
// from what a split reads before it writes: the result is the same whatever
// they held, over a whole block and over an inner rectangle whose coarse taps
// reach past it and past the block's edges, and when a level is shown.
TEST(NoiseReduction, DenoisersDoNotDependOnWhatNewBuffersHold)
{
    const auto noisy = [](int x, int y, int c) { return int32_t((x * 7919 + y * 104729 + c * 31) % 40000) + 10000; };
    const struct {
        const char* what;
        KERNEL::cRect inner;
        int32_t levels, show;
    } cases[] = {
        {"five levels, whole block", KERNEL::cRect(0, 48, 0, 40), 5, 0},
        {"five levels, inner inset by 9", KERNEL::cRect(9, 39, 9, 31), 5, 0},
        {"three levels, inner inset by 3", KERNEL::cRect(3, 45, 3, 37), 3, 0},
        {"five levels, inner touching two edges", KERNEL::cRect(0, 30, 12, 40), 5, 0},
        {"three levels, the second shown", KERNEL::cRect(5, 43, 4, 36), 3, 2},
        {"five levels, the residual shown", KERNEL::cRect(6, 42, 6, 34), 5, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> results[2];
        for (int k = 0; k < 2; ++k) {
            FakeHost host;
            host.fill = k == 0 ? 0x00 : 0x5a;
            Block in(MakeRGB32(48, 40, 0, noisy));
            Block out(MakeRGB32(48, 40, 0, [](int, int, int) { return -1; }));
            in->inner = out->inner = c.inner;
            if (c.levels == 5)
                cStepComponent::WaveletDenoise5(60, 45, 25, 20, 15, c.show, in.get(), out.get());
            else
                cStepComponent::WaveletDenoise3(40, 30, 20, c.show, in.get(), out.get());
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 48; ++x)
                    for (int ch = 0; ch < 3; ++ch)
                        results[k].push_back(Sample(*out, x, y, ch));
        }
        EXPECT_TRUE(results[0] == results[1]);
    }
}

TEST(NoiseReduction, DisplaySelectorsAndSubsampledInput)
{
    FakeHost host;
    // show = 2 shows the second level's detail, doubled, around 32000.
    Block flat(MakeRGB32(32, 32, 0, [](int, int, int c) { return c == 0 ? 15000 : 1234; }));
    Block out(MakeRGB32(32, 32, 0, [](int, int, int) { return -1; }));
    cStepComponent::WaveletDenoise3(15, 10, 4, 2, flat.get(), out.get());
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(Sample(*out, 16, 16, c), kNoDetail) << c;
    // Any other positive value shows the residual.
    cStepComponent::WaveletDenoise5(1, 1, 1, 1, 1, 9, flat.get(), out.get());
    EXPECT_EQ(Sample(*out, 16, 16), 15000);
    EXPECT_EQ(Sample(*out, 16, 16, 1), kNoDetail);

    // Subsampled: a copy.
    Block coarse(MakeRGB32(64, 64, 0, spike, 2));
    Block copy(MakeRGB32(64, 64, 0, [](int, int, int) { return -1; }, 2));
    cStepComponent::WaveletDenoise5(60, 45, 25, 20, 15, 0, coarse.get(), copy.get());
    EXPECT_EQ(Sample(*copy, 32, 32), 23000);
}

TEST(NoiseReduction, SoftenFlatAreasPullsTowardTheBlurWithinItsBudget)
{
    FakeHost host;
    // Only the pull (no mask, no rank median): a spike far above its blur
    // moves 250 per pass while the tile's budget (400 h) lasts; the others
    // take the blur at no cost.
    auto input = [](int x, int y, int c) { return c == 0 ? (x == 10 && y == 10 ? 25000 : 20000) : 7; };
    Block in(MakeRGB32(40, 40, 0, input));
    Block blur(MakeRGB32(40, 40, 0, [](int, int, int) { return 0; }));
    in->Blur(3, blur.get());
    const int32_t above = 25000 - Sample(*blur, 10, 10);
    ASSERT_GT(above, 1500);
    const struct {
        int32_t budget, left;
    } cases[] = {{1, above - 500}, {3, above - 1250}, {20, 0}, {0, above}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        Block out(MakeRGB32(40, 40, 0, [](int, int, int) { return -1; }));
        cStepComponent::SoftenFlatAreas(in.get(), out.get(), 0, 3, 4, 3, 0, 2, 5, c.budget, 0);
        EXPECT_EQ(Sample(*out, 10, 10) - Sample(*blur, 10, 10), c.left);
        EXPECT_EQ(Sample(*out, 12, 11), c.budget ? Sample(*blur, 12, 11) : 20000);
        EXPECT_EQ(Sample(*out, 12, 11, 1), 7);
    }
}

TEST(NoiseReduction, SoftenFlatAreasLeavesDarkAndBusyAreas)
{
    FakeHost host;
    // Averaging with the blur (the mask step alone): a bright flat area is
    // averaged, a dark one and a busy one are kept.
    const struct {
        const char* what;
        std::function<int32_t(int, int)> luminance;
        bool averaged;
    } cases[] = {
        {"bright and flat", [](int x, int y) { return 30000 + ((x + y) % 2) * 256; }, true},
        {"dark", [](int x, int y) { return 8000 + ((x + y) % 2) * 256; }, false},
        {"busy", [](int x, int y) { return 30000 + ((x * 7 + y * 3) % 5) * 3000; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Block in(MakeRGB32(24, 24, 0, [&](int x, int y, int ch) { return ch == 0 ? c.luminance(x, y) : 100; }));
        Block blur(MakeRGB32(24, 24, 0, [](int, int, int) { return 0; }));
        in->Blur(2, blur.get());
        Block out(MakeRGB32(24, 24, 0, [](int, int, int) { return -1; }));
        cStepComponent::SoftenFlatAreas(in.get(), out.get(), 3, 3, 4, 2, 0, 2, 5, 0, 0);
        const int32_t v = c.luminance(12, 13);
        EXPECT_EQ(Sample(*out, 12, 13), c.averaged ? (v + Sample(*blur, 12, 13)) >> 1 : v);
        EXPECT_EQ(Sample(*out, 12, 13, 2), 100);
    }
}

} // namespace
