/*
 * Pins down the arithmetic of the pixel operations: the opponent transform pair, the Gaussian and
 * box blurs, and the two median filters. Each test builds small blocks from a function of x, y and
 * channel, runs one operation into a destination block and reads single samples back. Expected
 * values are either worked out by hand or computed by a plain reference loop inside the test. A
 * FakeHost has to exist before the first block is made and must outlive the blocks. The worker
 * count of cRowPool is shared by all tests, so a test that changes it sets it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "FakeHost.h"
#include "OpponentTransform.h"
#include "RowPool.h"

using namespace KERNEL;
using hiddenkernel_test::FakeHost;
using hiddenkernel_test::MakeRGB32;
using hiddenkernel_test::Sample;

namespace {

using Block = std::unique_ptr<cRGB32PixelBlock>;

Block constant(int w, int h, int32_t v, int sampling = 1)
{
    return Block(MakeRGB32(w, h, 0, [v](int, int, int) { return v; }, sampling));
}

TEST(OpponentTransform, GoldenPairs)
{
    FakeHost host;
    struct Case {
        int32_t rgb[3], lab[3], back[3];
    };
    // Channels 1 and 2 of the listed results fit 32767 plus half of red minus blue and half of
    // green minus blue. For 1000, 2000, 3000 that gives 32767 - 1000 = 31767 and 32767 - 500 =
    // 32267. Going back is not exact: even black returns 22 in two channels.
    const Case cases[] = {
        {{0, 0, 0}, {0, 32767, 32767}, {0, 22, 22}},
        {{65280, 65280, 65280}, {65025, 32767, 32767}, {65014, 65047, 65047}},
        {{65280, 0, 0}, {21675, 65407, 32767}, {65174, 0, 0}},
        {{0, 0, 65280}, {10837, 127, 127}, {0, 0, 65238}},
        {{1000, 2000, 3000}, {1826, 31767, 32267}, {982, 2014, 3014}},
    };
    const int n = int(std::size(cases));
    Block rgb(MakeRGB32(n, 1, 0, [&](int x, int, int c) { return cases[x].rgb[c]; }));
    Block lab = constant(n, 1, 0), back = constant(n, 1, 0);
    // The second transform reads what the first one really wrote, so an error in lab shows up in
    // back as well.
    cRGB2LAB().Process(rgb.get(), lab.get());
    cLAB2RGB().Process(lab.get(), back.get());
    for (int x = 0; x < n; ++x)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(Sample(*lab, x, 0, c), cases[x].lab[c]) << "case " << x << " channel " << c;
            EXPECT_EQ(Sample(*back, x, 0, c), cases[x].back[c]) << "case " << x << " channel " << c;
        }
}

TEST(OpponentTransform, DifferencesAreNotClampedButResultsAre)
{
    FakeHost host;
    Block rgb(MakeRGB32(1, 1, 0, [](int, int, int c) { return c == 2 ? 65535 : 0; }));
    Block lab = constant(1, 1, 0);
    cRGB2LAB().Process(rgb.get(), lab.get());
    // Half of 0 - 65535, rounded down, is -32768, and 32767 - 32768 is -1. The value is stored as
    // it is, so code reading these blocks has to cope with negative samples.
    EXPECT_EQ(Sample(*lab, 0, 0, 1), -1);
    Block bright(MakeRGB32(1, 1, 0, [](int, int, int c) { return c == 0 ? 70000 : 32767; }));
    cLAB2RGB().Process(bright.get(), lab.get());
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(Sample(*lab, 0, 0, c), 65535);
}

TEST(GaussianBlur, Weights)
{
    struct Case {
        double radius;
        std::vector<int> weights;
    };
    // The list holds the centre weight and one side only, and the function returns the index of
    // the last weight, not their number. For radius 1 the whole kernel sums to 255 + 2 * (154 + 34
    // + 2) = 635, the divisor that the tests below rely on.
    const Case cases[] = {{1.0, {255, 154, 34, 2}}, {0.2, {255, 20}}, {0.0, {255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        uint8_t w[601] = {};
        const int last = cRGB32PixelBlock::GaussianWeights(c.radius, w);
        ASSERT_EQ(last + 1, int(c.weights.size()));
        for (int k = 0; k <= last; ++k)
            EXPECT_EQ(w[k], c.weights[k]);
    }
}

// The profile of a blurred vertical line of white: columns are constant, so
// the vertical pass only reduces to 8 bits; each value is
// z(w(k) * 255 * 256 / E) * 256.
TEST(GaussianBlur, LineProfileShowsTheWeightSum)
{
    FakeHost host;
    struct Case {
        double radius;
        int sampling;
        std::vector<int32_t> profile; // from the line outwards, one stored column each
    };
    // For radius 1 the line's own column is 255 * 65280 / 635 = 26214, which is 102 whole steps of
    // 256, so 26112. At sampling 2 the weights 154 and 2 drop out and the divisor shrinks to 255 +
    // 2 * 34 = 323, which makes the centre 201 * 256 = 51456.
    const Case cases[] = {
        {1.0, 1, {26112, 15616, 3328, 0}},   // E = 635
        {1.0, 2, {51456, 6656, 0}},          // taps 0 and 2 only: E = 323
        {0.0, 1, {56320, 4352, 0}},          // Blur's minimum radius 0.2: E = 295
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " at sampling " << c.sampling);
        const int s = c.sampling, line = 8 * s;
        Block source(MakeRGB32(16 * s, 4 * s, 0, [&](int x, int, int) { return x == line ? 65280 : 0; }, s));
        Block dst = constant(16 * s, 4 * s, 0, s);
        source->Blur(c.radius, dst.get());
        // Steps of s land on stored columns only. The right side is read from channel 0 and the
        // left from channel 1, so symmetry and two channels are checked together.
        for (size_t k = 0; k < c.profile.size(); ++k) {
            EXPECT_EQ(Sample(*dst, line + int(k) * s, 2 * s, 0), c.profile[k]) << "column +" << k;
            EXPECT_EQ(Sample(*dst, line - int(k) * s, 2 * s, 1), c.profile[k]) << "column -" << k;
        }
    }
}

// A horizontal ramp of 8-bit steps of 10: the taps past the edges read the
// edge pixels (weights 2, 34, 154, 255, ...; sum 635).
TEST(GaussianBlur, TapsPastTheEdgesRepeatTheEdgePixels)
{
    FakeHost host;
    Block ramp(MakeRGB32(16, 3, 0, [](int x, int, int) { return 2560 * x; }));
    Block dst = constant(16, 3, 0);
    ramp->GaussianBlur(1.0, dst.get());
    // At column 0 the left taps all read 0, which leaves 154 * 10 + 34 * 20 + 2 * 30 = 2280;
    // divided by 635 that is 3, stored as 768. At column 15 the right taps repeat 150 and the sum
    // 92970 gives 146, stored as 37376.
    const std::pair<int, int32_t> expected[] = {{0, 768}, {1, 2560}, {2, 5120}, {15, 37376}};
    for (const auto& [x, v] : expected)
        EXPECT_EQ(Sample(*dst, x, 1, 0), v) << "column " << x;
}

TEST(GaussianBlur, ConstantTilesReduceToEightBits)
{
    FakeHost host;
    // The low eight bits are dropped: 65535 becomes 255 * 256 = 65280, while 512 is already a
    // multiple of 256. The corner pixels show that taps past the edge still count with their full
    // weight.
    for (auto [in, out] : {std::pair{65280, 65280}, std::pair{65535, 65280}, std::pair{512, 512}}) {
        Block source = constant(10, 10, in), dst = constant(10, 10, 0);
        source->GaussianBlur(1.5, dst.get());
        EXPECT_EQ(Sample(*dst, 0, 0, 0), out);
        EXPECT_EQ(Sample(*dst, 9, 9, 2), out);
    }
}

TEST(GaussianBlur, ChannelFormWritesOneChannel)
{
    FakeHost host;
    Block source(MakeRGB32(12, 12, 0, [](int x, int, int) { return x * 4096; }));
    Block dst = constant(12, 12, 7);
    source->BlurChannel(1.0, 1, dst.get());
    EXPECT_EQ(Sample(*dst, 5, 5, 0), 7);
    EXPECT_EQ(Sample(*dst, 5, 5, 2), 7);
    EXPECT_NE(Sample(*dst, 5, 5, 1), 7);
}

// A moving average of window U run P times spreads a line over P (U - 1) + 1 columns.
TEST(BoxBlur, WindowAndPassCountsShowInTheSpread)
{
    FakeHost host;
    struct Case {
        double radius;
        int width; // columns reached on the line's row
    };
    // The window is 2 * int(radius) + 1, and a fraction of at least one half adds a third pass. So
    // 3.4 runs a window of 7 twice and reaches 2 * 6 + 1 = 13 columns, while 3.5 runs the same
    // window three times and reaches 19.
    const Case cases[] = {{2.5, 13}, {3.4, 13}, {3.5, 19}, {6.0, 25}, {6.5, 37}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        Block source(MakeRGB32(64, 48, 0, [](int x, int, int) { return x == 32 ? 65280 : 0; }));
        Block dst = constant(64, 48, 0);
        source->Blur(c.radius, dst.get());
        int reached = 0;
        for (int x = 0; x < 64; ++x)
            reached += Sample(*dst, x, 24, 0) != 0;
        EXPECT_EQ(reached, c.width);
        EXPECT_EQ(Sample(*dst, 29, 24, 0), Sample(*dst, 35, 24, 0)); // symmetric
    }
}

TEST(BoxBlur, KeepsConstantTilesAndMayWriteItsOwnSource)
{
    FakeHost host;
    Block flat = constant(30, 30, 65280), out = constant(30, 30, 0);
    flat->BoxBlur(3.4f, out.get());
    EXPECT_EQ(Sample(*out, 15, 15, 0), 65280);
    EXPECT_EQ(Sample(*out, 0, 29, 2), 65280);

    std::mt19937 random(7);
    std::vector<int32_t> noise(30 * 30 * 3);
    for (int32_t& v : noise)
        v = int32_t(random() % 65281);
    const auto picture = [&](int x, int y, int c) { return noise[(y * 30 + x) * 3 + c]; };
    Block apart(MakeRGB32(30, 30, 0, picture)), inPlace(MakeRGB32(30, 30, 0, picture));
    Block apartOut = constant(30, 30, 0);
    apart->BoxBlur(4.5f, apartOut.get());
    // Source and destination are the same block here, so the result must match the run with a
    // separate destination.
    inPlace->BoxBlur(4.5f, inPlace.get());
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(Sample(*inPlace, x, y, 1), Sample(*apartOut, x, y, 1)) << x << "," << y;
}

// The blur's work blocks start as whatever the host's new buffers hold: over
// all channels every pass reads only what the pass before wrote, so the
// result is the same whatever they held, with an extension reaching past the
// block's edges, a border inside it, in place, and into a destination of
// another inner rectangle (which takes the last pass's block by a copy).
TEST(BoxBlur, ResultDoesNotDependOnWhatNewBuffersHold)
{
    std::mt19937 random(11);
    std::vector<int32_t> noise(40 * 34 * 3);
    for (int32_t& v : noise)
        v = int32_t(random() % 65281);
    const auto picture = [&](int x, int y, int c) { return noise[size_t((y * 40 + x) * 3 + c)]; };
    const struct {
        const char* name;
        float radius;
        int border;
        Extension extension;
        bool inPlace, otherInner;
    } cases[] = {
        {"two passes", 3.4f, 0, 0, false, false},
        {"three passes", 4.5f, 0, 0, false, false},
        {"border inside the block", 5.0f, 6, 0, false, false},
        {"extension past the edges", 3.5f, 0, MakeExtension(7, 9), false, false},
        {"border and extension", 2.5f, 4, MakeExtension(3, 2), false, false},
        {"in place", 6.5f, 3, MakeExtension(2, 5), true, false},
        {"destination of another inner rectangle", 4.0f, 5, MakeExtension(1, 1), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> results[2];
        for (int k = 0; k < 2; ++k) {
            FakeHost host;
            // Two different fill bytes make any read of unwritten buffer memory show up as a
            // difference between the two results.
            host.fill = k == 0 ? 0x00 : 0x5a;
            Block source(MakeRGB32(40, 34, c.border, picture));
            Block out = c.inPlace ? nullptr : constant(40, 34, 5);
            cPixelBlock* dst = c.inPlace ? source.get() : out.get();
            // In the plain cases the destination takes over the source's inner rectangle; leaving
            // it different would send each of them down the copying path.
            if (!c.inPlace)
                dst->inner = c.otherInner ? KERNEL::cRect(2, 30, 9, 33) : source->inner;
            source->BoxBlur(c.radius, dst, c.extension);
            for (int y = 0; y < 34; ++y)
                for (int x = 0; x < 40; ++x)
                    for (int ch = 0; ch < 3; ++ch)
                        results[k].push_back(Sample(*dst, x, y, ch));
        }
        EXPECT_TRUE(results[0] == results[1]);
    }
}

// Away from the block's edges (where a pass's positions past the edge leave
// their value on the edge pixel) the blur over all channels is its passes of
// a moving average: first along the rows, then down the columns. With four
// workers the rows split into bands, each starting its window anew.
TEST(BoxBlur, GivesThePassesOfAMovingAverageAwayFromTheEdges)
{
    constexpr int w = 61, h = 47;
    std::mt19937 random(5);
    std::vector<int32_t> noise(size_t(w) * h * 3);
    for (int32_t& v : noise)
        v = int32_t(random() % 65281);
    const auto at = [](const std::vector<int32_t>& p, int x, int y, int c) {
        return p[size_t((std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1)) * 3 + c)];
    };
    for (int workers : {1, 4}) {
        cRowPool::SetWorkers(workers);
        for (float radius : {3.4f, 4.5f, 6.0f}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, radius " << radius);
            // Radius 3.4 gives a window of 7 and 2 passes, 4.5 a window of 9 and 3 passes, and 6.0
            // a window of 13 and 2 passes.
            const int half = int(radius), window = 2 * half + 1, passes = radius - float(half) >= 0.5f ? 3 : 2;
            const float scale = 1.0f / float(window);
            std::vector<int32_t> expected = noise, next(noise.size());
            for (int pass = 0; pass < 2 * passes; ++pass) {
                const bool horizontal = pass < passes;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        for (int c = 0; c < 3; ++c) {
                            int32_t sum = 0;
                            for (int k = -half; k <= half; ++k)
                                sum += horizontal ? at(expected, x + k, y, c) : at(expected, x, y + k, c);
                            // The sum is scaled in float and truncated after every pass.
                            // Truncating only once at the end, or dividing in integers, could
                            // differ by a unit and break the exact comparison.
                            next[size_t((y * w + x) * 3 + c)] = int32_t(scale * float(sum));
                        }
                std::swap(expected, next);
            }
            FakeHost host;
            Block source(MakeRGB32(w, h, 0, [&](int x, int y, int c) { return at(noise, x, y, c); }));
            Block dst = constant(w, h, 0);
            source->BoxBlur(radius, dst.get());
            // The pixels whose passes read no pixel within a window of an edge.
            const int reach = passes * half;
            int wrong = 0;
            for (int y = reach; y < h - reach; ++y)
                for (int x = reach; x < w - reach; ++x)
                    for (int c = 0; c < 3; ++c)
                        wrong += Sample(*dst, x, y, c) != at(expected, x, y, c);
            EXPECT_EQ(wrong, 0);
        }
    }
    // The count is static and would otherwise stay at 4 for the tests that follow.
    cRowPool::SetWorkers(1);
}

TEST(BoxBlur, ChannelFormTakesOtherChannelsFromTheBlockWrittenLast)
{
    FakeHost host;
    // After two passes (3.4) the other channels still hold the destination's 9, but after three
    // (3.5) they hold the source's 1000. A caller of the channel form therefore cannot count on
    // the destination's other channels surviving.
    for (auto [radius, expectOther] : {std::pair{3.4, 9}, std::pair{3.5, 1000}}) {
        SCOPED_TRACE(radius);
        Block source = constant(20, 20, 1000), dst = constant(20, 20, 9);
        source->BlurChannel(radius, 2, dst.get());
        EXPECT_EQ(Sample(*dst, 10, 10, 0), expectOther);
        EXPECT_EQ(Sample(*dst, 10, 10, 2), 1000);
    }
}

// A 3 x 3 tile with `centre` in the middle and `ring` around it; the output
// of the centre pixel, whose window is the whole tile.
int32_t centreAfter(const std::vector<int32_t>& ring, int32_t centre, auto operation)
{
    Block tile(MakeRGB32(3, 3, 0, [&](int x, int y, int) {
        if (x == 1 && y == 1)
            return centre;
        // The ring has eight entries and skips the centre, which would be index 4: the pixel at
        // (2, 2) has i = 8 and reads ring[7].
        const int i = y * 3 + x;
        return ring[i > 4 ? i - 1 : i];
    }));
    // No expected result is -7, so a pixel that was not written stands out.
    Block dst = constant(3, 3, -7);
    operation(*tile, dst.get());
    return Sample(*dst, 1, 1, 0);
}

TEST(Median, ThresholdDecidesWhetherTheMedianReplaces)
{
    FakeHost host;
    const std::vector<int32_t> zeros(8, 0);
    struct Case {
        int32_t centre, threshold, expected;
    };
    // At precision 8 the threshold counts in steps of 256, and the median replaces a sample only
    // when it is strictly closer than that. With threshold 8 the limit is 2048: a centre of 2000
    // is replaced by the median 0, while 2048 is kept.
    const Case cases[] = {{60000, 255, 0}, {60000, 10, 60000}, {65280, 255, 65280}, {2000, 8, 0}, {2048, 8, 2048}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre << " threshold " << c.threshold);
        EXPECT_EQ(centreAfter(zeros, c.centre,
                              [&](cRGB32PixelBlock& t, cPixelBlock* d) { t.Median(1, c.threshold, 0, 8, d); }),
                  c.expected);
    }
}

TEST(Median, RadiusBelowSamplingChangesNothing)
{
    FakeHost host;
    // With a sampling of 2, a radius of 1 reaches no stored neighbour. Both calls then return
    // without copying the source, so the destination has to hold usable samples beforehand.
    Block tile = constant(8, 8, 100, 2), dst = constant(8, 8, -7, 2);
    tile->Median(1, 255, 0, 8, dst.get());
    tile->RankMedian(1, 255, 9, 2, 0, 8, dst.get());
    EXPECT_EQ(Sample(*dst, 0, 0, 0), -7);
}

TEST(Median, PrecisionSixWritesMultiplesOf1024AndKeepsExactSamples)
{
    FakeHost host;
    // Six bits leave bins of 1024, so all of 1500 to 1502 fall into bin 1 and the median comes out
    // as 1024. A kept sample is not rounded to its bin, hence the exact 1502 in the second check.
    Block tile(MakeRGB32(9, 9, 0, [](int x, int y, int) { return 1500 + (x + y) % 3; }));
    Block dst = constant(9, 9, 0);
    tile->Median(2, 255, 0, 6, dst.get());
    EXPECT_EQ(Sample(*dst, 4, 4, 0), 1024);
    tile->Median(2, 0, 0, 6, dst.get()); // nothing is closer than 0: every sample kept
    EXPECT_EQ(Sample(*dst, 4, 4, 0), 1500 + 8 % 3);
}

TEST(Median, SlidingWindowMatchesTheWholeWindowAtEveryPixel)
{
    FakeHost host;
    constexpr int w = 23, h = 11, radius = 2, n = 2 * radius + 1;
    std::mt19937 random(3);
    std::vector<int32_t> values(w * h);
    for (int32_t& v : values)
        v = int32_t(random() % 65536);
    Block tile(MakeRGB32(w, h, 0, [&](int x, int y, int c) { return c == 1 ? values[y * w + x] : 0; }));
    Block dst = constant(w, h, 0);
    tile->Median(radius, 255, 1, 8, dst.get());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::vector<int32_t> bins;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                    bins.push_back(values[std::clamp(y + dy, 0, h - 1) * w + std::clamp(x + dx, 0, w - 1)] >> 8);
            // For 25 values this picks index 12, the 13th smallest. Clamped positions repeat edge
            // pixels, so the window holds 25 values at the corners too.
            std::nth_element(bins.begin(), bins.begin() + (n * n + 1) / 2 - 1, bins.end());
            const int32_t m = bins[(n * n + 1) / 2 - 1] << 8, c = values[y * w + x];
            ASSERT_EQ(Sample(*dst, x, y, 1), std::abs(m - c) < 65280 ? m : c) << x << "," << y;
        }
}

TEST(Median, SamplesOutsideTheHistogramCountInItsEdgeBins)
{
    FakeHost host;
    // Samples may lie outside 0..65535, and without the clamping to bins 0 and 255 they would
    // index past the histogram.
    Block tile(MakeRGB32(5, 5, 0, [](int x, int, int) { return x < 3 ? -1 : 70000; }));
    Block dst = constant(5, 5, 5);
    tile->Median(1, 255, 0, 8, dst.get());
    EXPECT_EQ(Sample(*dst, 0, 2, 0), 0);       // median bin 0
    EXPECT_EQ(Sample(*dst, 4, 2, 0), 65280);   // median bin 255
}

TEST(RankMedian, ReplacesOnlySamplesOutsideTheBandNearTheMedian)
{
    FakeHost host;
    // Window values 0, 256, ..., 2048: median 1024, second smallest 256, largest 2048.
    const std::vector<int32_t> ring = {0, 256, 512, 768, 1280, 1536, 1792, 2048};
    struct Case {
        int32_t centre, threshold, rankA, rankB, expected;
    };
    // Ranks count from 1 in the sorted window of nine, so 2 and 9 give the band from 256 to 2048.
    // Its upper end is not part of it, as a centre of 2048 is replaced. Threshold 1 allows a
    // distance below 256 only, so the last centre stays although it lies outside the band.
    const Case cases[] = {
        {1024 + 5, 255, 9, 2, 1024 + 5}, // inside the band: kept
        {0, 255, 9, 2, 1024},            // the smallest: replaced by the median
        {2048, 255, 2, 9, 1024},         // ranks in either order
        {0, 1, 9, 2, 0},                 // 1024 away from the median: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre << " threshold " << c.threshold);
        std::vector<int32_t> values = ring;
        // When the centre takes an extreme value, the ring's entry of that value becomes 1027,
        // which falls into the median's bin 4. The window thus keeps one value per bin and the
        // same ranks.
        if (c.centre == 0)
            values[0] = 1024 + 3; // keep the window's set of values
        if (c.centre == 2048)
            values[7] = 1024 + 3;
        EXPECT_EQ(centreAfter(values, c.centre,
                              [&](cRGB32PixelBlock& t, cPixelBlock* d) {
                                  t.RankMedian(1, c.threshold, c.rankA, c.rankB, 0, 8, d);
                              }),
                  c.expected);
    }
}

TEST(RankMedian, MaskModeMarksBusyAreas)
{
    FakeHost host;
    // The -4 stands where a channel number would go and selects the mask output. The spread
    // between the two ranks decides: 7 steps of 256 give 65535, while 3 steps or none give 0.
    const auto mask = [](const std::vector<int32_t>& ring, int32_t centre) {
        return centreAfter(ring, centre,
                           [](cRGB32PixelBlock& t, cPixelBlock* d) { t.RankMedian(1, 255, 9, 2, -4, 8, d); });
    };
    EXPECT_EQ(mask(std::vector<int32_t>(8, 5000), 5000), 0);
    EXPECT_EQ(mask({0, 256, 512, 768, 1280, 1536, 1792, 2048}, 1024), 65535); // spread 1792 / 256 = 7
    EXPECT_EQ(mask({0, 0, 0, 512, 768, 768, 768, 768}, 768), 0);             // spread 768 / 256 = 3
}

} // namespace
