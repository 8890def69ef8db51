/*
 * Runs the 8-bit RGB operations on small generated pictures and compares single pixels with values
 * worked out by hand. A picture is a function of x, y and channel; runOp fills a source from it,
 * applies one operation and returns the destination, which starts out filled with 7 so that
 * untouched pixels can be told apart. Operations that draw random numbers are made repeatable by
 * replacing the generator's clock. The last test enters through a working-mode block instead, with
 * samples 256 times as large.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "FakeHost.h"
#include "Random.h"

using namespace KERNEL;
using hiddenkernel_test::FakeHost;
using hiddenkernel_test::MakeRGB32;
using hiddenkernel_test::Sample;

namespace {

using Block = std::unique_ptr<cRGBPixelBlock>;
using Pixels = std::function<int(int x, int y, int c)>;

constexpr int kSize = 8;

// Coordinates are those of the full picture even when the block is subsampled, so the loops
// advance by the sampling and visit each stored pixel once. Values outside 0 to 255 would wrap in
// the cast.
Block rgb(const Pixels& f, int sampling = 1, int size = kSize)
{
    Block b(new cRGBPixelBlock(size, size, 3, 0, sampling, 0, 0, 0));
    b->Lock();
    for (int y = 0; y < size; y += sampling)
        for (int x = 0; x < size; x += sampling)
            for (int c = 0; c < 3; ++c)
                b->PixelAt(x, y)[c] = uint8_t(f(x, y, c));
    return b;
}

Pixels flat(int r, int g, int b)
{
    return [=](int, int, int c) { return c == 0 ? r : c == 1 ? g : b; };
}

// Returns an int, so that differences between two pixels can go negative.
int at(const cPixelBlock& b, int x, int y, int c = 0) { return b.PixelAt(x, y)[c]; }

// Two fixed times one second apart, enough to give the generator a different seed.
std::time_t fixedClock() { return 1000; }
std::time_t laterClock() { return 1001; }

// Runs an operation from a source of f into a destination filled with 7.
Block runOp(const Pixels& f, const std::function<void(cRGBPixelBlock&, cPixelBlock*)>& op, int sampling = 1)
{
    Block source = rgb(f, sampling), dst = rgb(flat(7, 7, 7), sampling);
    op(*source, dst.get());
    return dst;
}

TEST(RGBOperations, PointOperationsWorkedValues)
{
    FakeHost host;
    // Operations of strength 0 have to copy the source, not skip the work, or the 7 of the
    // destination would show; only the reserved one is expected to leave it. Channel numbers
    // outside 0 to 2 act as the nearest valid one, so -1 gives the result of 0. Relief adds the
    // drop across the step to the pixel: 100 + (100 - 50) = 150.
    const struct {
        const char* what;
        Pixels input;
        std::function<void(cRGBPixelBlock&, cPixelBlock*)> op;
        int r, g, b;
    } cases[] = {
        {"invert", flat(0, 128, 255), [](cRGBPixelBlock& s, cPixelBlock* d) { s.Invert(d); }, 255, 127, 0},
        {"desaturate", flat(10, 20, 30), [](cRGBPixelBlock& s, cPixelBlock* d) { s.Desaturate(d); }, 22, 22, 22},
        {"emphasize red", flat(200, 100, 100), [](cRGBPixelBlock& s, cPixelBlock* d) { s.EmphasizeChannel(0, 100, d); }, 255, 200, 200},
        {"channel 7 is blue", flat(100, 100, 200), [](cRGBPixelBlock& s, cPixelBlock* d) { s.EmphasizeChannel(7, 100, d); }, 150, 150, 250},
        {"channel -1 is red", flat(200, 100, 100), [](cRGBPixelBlock& s, cPixelBlock* d) { s.EmphasizeChannel(-1, 100, d); }, 255, 200, 200},
        {"no noise", flat(1, 2, 3), [](cRGBPixelBlock& s, cPixelBlock* d) { s.AddNoise(0, d); }, 1, 2, 3},
        {"no grain", flat(1, 2, 3), [](cRGBPixelBlock& s, cPixelBlock* d) { s.AddGrain(0, d); }, 1, 2, 3},
        {"no scatter", flat(1, 2, 3), [](cRGBPixelBlock& s, cPixelBlock* d) { s.Scatter(0, d); }, 1, 2, 3},
        {"reserved", flat(1, 2, 3), [](cRGBPixelBlock& s, cPixelBlock* d) { s.Reserved(d); }, 7, 7, 7},
        {"no unsharp mask", flat(1, 2, 3), [](cRGBPixelBlock& s, cPixelBlock* d) { s.UnsharpMask(2, 0, d); }, 1, 2, 3},
        {"high pass of a flat area", flat(1, 2, 200), [](cRGBPixelBlock& s, cPixelBlock* d) { s.HighPass(2, d); }, 128, 128, 128},
        {"edges of a flat area", flat(1, 2, 200), [](cRGBPixelBlock& s, cPixelBlock* d) { s.FindEdges(d); }, 0, 0, 0},
        {"small pyramid radius", flat(1, 2, 200), [](cRGBPixelBlock& s, cPixelBlock* d) { s.PyramidBlur(0.25f, d); }, 1, 2, 200},
        {"pyramid of radius 5 on a flat area", flat(1, 2, 200), [](cRGBPixelBlock& s, cPixelBlock* d) { s.PyramidBlur(5, d); }, 1, 2, 200},
        {"emboss", [](int x, int, int) { return x < 4 ? 250 : 50; }, [](cRGBPixelBlock& s, cPixelBlock* d) { s.Emboss(1, 0, 100, d); }, 72, 72, 72},
        {"relief", [](int x, int, int) { return x < 4 ? 100 : 50; }, [](cRGBPixelBlock& s, cPixelBlock* d) { s.Relief(1, 0, 100, d); }, 150, 150, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Block out = runOp(c.input, c.op);
        // Column 3 is the last one before the step at column 4, so the directional cases see both
        // sides of it here.
        EXPECT_EQ(at(*out, 3, 3, 0), c.r);
        EXPECT_EQ(at(*out, 3, 3, 1), c.g);
        EXPECT_EQ(at(*out, 3, 3, 2), c.b);
    }
}

TEST(RGBOperations, FramesStayInTheInnerRectangle)
{
    FakeHost host;
    // Desaturate and the directional operations keep to the inner rectangle,
    // far edges excluded; Fill too.
    const std::function<void(cRGBPixelBlock&, cPixelBlock*)> ops[] = {
        [](cRGBPixelBlock& s, cPixelBlock* d) { s.Desaturate(d); },
        [](cRGBPixelBlock& s, cPixelBlock* d) { s.DirectionalDifference(1, 0, 100, d); },
        [](cRGBPixelBlock& s, cPixelBlock* d) { s.Emboss(2, 1, 100, d); },
        [](cRGBPixelBlock& s, cPixelBlock* d) { s.Relief(0, 0, 100, d); },
        [](cRGBPixelBlock&, cPixelBlock* d) { d->Fill(1, 2, 3); },
    };
    for (const auto& op : ops) {
        Block source = rgb(flat(10, 20, 30)), dst = rgb(flat(7, 7, 7));
        // The frame covers columns and rows 2 to 5: (5, 5) is the last pixel inside, and 6 is
        // already outside. An operation that narrows or widens the frame has to put it back.
        source->inner = dst->inner = cRect(2, 6, 2, 6);
        op(*source, dst.get());
        EXPECT_NE(at(*dst, 5, 5), 7);
        EXPECT_EQ(at(*dst, 6, 3), 7);
        EXPECT_EQ(at(*dst, 3, 6), 7);
        EXPECT_EQ(at(*dst, 1, 1), 7);
        EXPECT_EQ(dst->inner, cRect(2, 6, 2, 6));
    }
}

TEST(RGBOperations, EdgesDirectionsAndRanks)
{
    FakeHost host;
    // A vertical step from 0 to 100 at column 4.
    Block edges = runOp([](int x, int, int) { return x < 4 ? 0 : 100; }, [](cRGBPixelBlock& s, cPixelBlock* d) { s.FindEdges(d); });
    // Column 3 touches the step and gets twice its height, 2 * 100. The neighbours of column 2 are
    // all 0.
    EXPECT_EQ(at(*edges, 3, 2), 200);
    EXPECT_EQ(at(*edges, 2, 2), 0);
    Block gray = runOp([](int x, int, int c) { return x < 4 ? 0 : 10 * (c + 1); }, [](cRGBPixelBlock& s, cPixelBlock* d) { s.FindEdgesGray(d); });
    EXPECT_EQ(at(*gray, 3, 2, 1), 2 * (10 + 20 + 30));

    // Distance 0 at angle 0 looks one pixel to the right.
    Block diff = runOp([](int x, int, int) { return 10 * x; }, [](cRGBPixelBlock& s, cPixelBlock* d) { s.DirectionalDifference(0, 0, 100, d); });
    // The pixel holds 30 and its right neighbour 40; the difference of -10 is laid on a middle
    // gray of 128.
    EXPECT_EQ(at(*diff, 3, 3), 128 - 10);

    // Rank filter of radius 1: the second smallest of each 3 x 3 window.
    Block ranked = runOp([](int x, int y, int) { return (x * 37 + y * 11) % 97; }, [](cRGBPixelBlock& s, cPixelBlock* d) { s.RankFilter(1, 0, 0, d); });
    int values[9], n = 0;
    for (int y = 2; y <= 4; ++y)
        for (int x = 2; x <= 4; ++x)
            values[n++] = (x * 37 + y * 11) % 97;
    std::sort(values, values + 9);
    // The window around (3, 3) holds 10, 21, 36, 47, 58, 51, 73, 84 and 95, so the second smallest
    // is 21, well away from the pixel's own 47.
    EXPECT_EQ(at(*ranked, 3, 3, 0), values[1]);
    EXPECT_EQ(at(*ranked, 3, 3, 1), 7); // channel 0 only
}

TEST(RGBOperations, BlursAndTheirRadius)
{
    FakeHost host;
    EXPECT_NEAR(cRGBPixelBlock::GaussianRadiusFor(1), 1.6, 1e-12);
    EXPECT_NEAR(cRGBPixelBlock::GaussianRadiusFor(0.5), 0.7, 1e-12);
    EXPECT_NEAR(cRGBPixelBlock::GaussianRadiusFor(1.4), 2.44, 1e-12);
    // Every blur keeps a flat area and spreads a bright pixel over its neighbours.
    const std::function<void(cRGBPixelBlock&, cPixelBlock*)> blurs[] = {
        [](cRGBPixelBlock& s, cPixelBlock* d) { s.Blur(1, d); },
        [](cRGBPixelBlock& s, cPixelBlock* d) { s.Blur(3, d); },
        [](cRGBPixelBlock& s, cPixelBlock* d) { s.GaussianBlur(1.5, d); },
        [](cRGBPixelBlock& s, cPixelBlock* d) { s.BoxBlur(2.5f, d); },
        [](cRGBPixelBlock& s, cPixelBlock* d) { s.PyramidBlur(2, d); },
    };
    for (const auto& blur : blurs) {
        Block same = runOp(flat(90, 90, 90), blur);
        // The corner shows that pixels beyond the edge do not darken the result.
        EXPECT_EQ(at(*same, 0, 0), 90);
        EXPECT_EQ(at(*same, 4, 4), 90);
        Block spread = runOp([](int x, int y, int) { return x == 4 && y == 4 ? 250 : 10; }, blur);
        // The blurs spread the pixel by different amounts, so only the direction of the change is
        // checked.
        EXPECT_LT(at(*spread, 4, 4), 250);
        EXPECT_GT(at(*spread, 4, 5), 10);
    }
    // Unsharp masking raises the bright pixel further.
    Block sharper = runOp([](int x, int y, int) { return x == 4 && y == 4 ? 150 : 100; },
                          [](cRGBPixelBlock& s, cPixelBlock* d) { s.UnsharpMask(2, 100, d); });
    EXPECT_GT(at(*sharper, 4, 4), 150);
}

TEST(RGBOperations, NoiseFromTheSeededGenerator)
{
    FakeHost host;
    cRandom::SetClock(fixedClock);
    auto grain = [](cRGBPixelBlock& s, cPixelBlock* d) { s.AddGrain(30, d); };
    // Both runs give the same bytes because each operation starts its random sequence afresh from
    // the clock; a generator carried over from the first run would make the second differ.
    Block a = runOp(flat(128, 128, 128), grain), b = runOp(flat(128, 128, 128), grain);
    EXPECT_EQ(std::memcmp(a->data, b->data, size_t(a->rowStride) * kSize), 0); // the same second: the same noise
    cRandom::SetClock(laterClock);
    Block c = runOp(flat(128, 128, 128), grain);
    EXPECT_NE(std::memcmp(a->data, c->data, size_t(a->rowStride) * kSize), 0);

    // Noise never wraps, and one value goes to all three channels.
    Block dark = runOp(flat(3, 3, 3), [](cRGBPixelBlock& s, cPixelBlock* d) { s.AddNoise(100, d); });
    int zeros = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // A clamped sample stops at 0, whereas a wrapped one would turn up near the top: 3 -
            // 10 would become 249 and break the limit of 203. At least one zero is required below,
            // since otherwise no pixel would have put the clamping to the test.
            zeros += at(*dark, x, y) == 0;
            EXPECT_LE(at(*dark, x, y), 3 + 200);
            EXPECT_EQ(at(*dark, x, y, 1), at(*dark, x, y, 0));
        }
    EXPECT_GT(zeros, 0);

    // At sampling 4 the same draw is halved.
    cRandom::SetClock(fixedClock);
    Block full = runOp(flat(128, 128, 128), [](cRGBPixelBlock& s, cPixelBlock* d) { s.AddNoise(20, d); });
    Block coarse = runOp(flat(128, 128, 128), [](cRGBPixelBlock& s, cPixelBlock* d) { s.AddNoise(20, d); }, 4);
    // The first pixel is compared because it gets the first draw in both runs. The subtraction
    // comes before the halving, so a negative offset is halved towards 0 like a positive one.
    EXPECT_EQ(at(*coarse, 0, 0) - 128, (at(*full, 0, 0) - 128) / 2);

    // Scatter copies pixels from along the diagonal.
    Block scattered = runOp([](int x, int y, int) { return x == y ? 200 : 0; }, [](cRGBPixelBlock& s, cPixelBlock* d) { s.Scatter(3, d); });
    // Every pixel on the diagonal is 200, so the result is the same whichever distance along it is
    // drawn.
    EXPECT_EQ(at(*scattered, 5, 5), 200);
    // The clock is set for the whole class and would otherwise stay fixed for tests that run
    // later.
    cRandom::SetClock(nullptr);
}

TEST(RGBOperations, OtherModesRunOnAnRGBCopy)
{
    FakeHost host;
    // A working-mode block desaturates through 8 bits; its destination gets
    // the result on its own scale.
    std::unique_ptr<cRGB32PixelBlock> source(MakeRGB32(4, 4, 0, [](int, int, int c) { return (10 + 10 * c) * 256; }));
    std::unique_ptr<cRGB32PixelBlock> dst(MakeRGB32(4, 4, 0, [](int, int, int) { return 0; }));
    // The samples 2560, 5120 and 7680 become 10, 20 and 30 in 8 bits, the input of the desaturate
    // case above. Its 22 comes back as 22 * 256 = 5632.
    source->Desaturate(dst.get());
    EXPECT_EQ(Sample(*dst, 2, 2, 0), 22 * 256);
    EXPECT_EQ(Sample(*dst, 2, 2, 2), 22 * 256);
}

} // namespace
