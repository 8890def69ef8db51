#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "FakeHost.h"
#include "Steps.h"

using hiddenkernel_test::FakeHost;
using hiddenkernel_test::MakeRGB32;
using hiddenkernel_test::Sample;
using KERNEL::cPixelBlock;

namespace {

constexpr int kSize = 24;

using Samples = std::function<int32_t(int x, int y, int c)>;
using Block = std::unique_ptr<cPixelBlock>;

Block tile(const Samples& f) { return Block(MakeRGB32(kSize, kSize, 0, f)); }

// Runs a step of the kind over a tile; the settings given as (n, value).
Block run(cStepComponent& step, int32_t kind, const Samples& input,
          std::initializer_list<std::pair<int, int32_t>> settings = {})
{
    step.SetKind(kind);
    for (auto [n, v] : settings)
        step.SetSetting(n, v);
    Block in = tile(input), out = tile([](int, int, int) { return -1; });
    step.Process(in.get(), out.get());
    return out;
}

// A flat tile with a few marked pixels; the flat values lie on the medians'
// 8-bit bins (multiples of 256), so a median gives them back exactly.
int32_t marked(int x, int y, int c)
{
    if (x == 12 && y == 12 && c == 1)
        return 13240; // 3000 from the colour median
    if (x == 5 && y == 5 && c == 2)
        return 12240; // 2000 from it
    if (x == 18 && y == 6 && c == 0)
        return 60000; // a hot luminance sample
    return c == 0 ? 1024 : 10240;
}

struct Expect {
    int x, y, c;
    int32_t value;
};

void expectSamples(const cPixelBlock& out, const std::vector<Expect>& expect)
{
    for (const Expect& e : expect)
        EXPECT_EQ(Sample(out, e.x, e.y, e.c), e.value) << e.x << "," << e.y << " ch " << e.c;
}

TEST(Step1, ColourMedianWithItsChangeLimit)
{
    FakeHost host;
    cStep1 step(nullptr, 0);
    const struct {
        int32_t kind;
        std::vector<Expect> expect;
    } cases[] = {
        {102, {{12, 12, 1, 10680}, {5, 5, 2, 10240}, {18, 6, 0, 60000}, {0, 0, 1, 10240}}},
        {1, {{12, 12, 1, 10240}, {5, 5, 2, 10240}, {18, 6, 0, 60000}}},  // no limit
        {0, {{12, 12, 1, 13240}, {5, 5, 2, 12240}}},                     // off: a copy
        {107, {{12, 12, 1, 13240}, {5, 5, 2, 12240}}},                   // passes through
        {50, {{12, 12, 1, 13240}}},                                      // unknown: no median
        {-4, {{12, 12, 1, 13240}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        expectSamples(*run(step, c.kind, marked), c.expect);
    }
}

// Step 1's colour medians work in a block that starts as whatever the host's
// new buffers hold: the result is the same whatever they held, over a whole
// tile and over an inner rectangle whose windows reach past the tile.
TEST(Step1, ColourMediansDoNotDependOnWhatNewBuffersHold)
{
    const auto noisy = [](int x, int y, int c) { return int32_t((x * 7919 + y * 104729 + c * 4099) % 50000) + 5000; };
    const struct {
        int32_t kind;
        KERNEL::cRect inner;
    } cases[] = {
        {102, KERNEL::cRect(0, kSize, 0, kSize)},
        {102, KERNEL::cRect(5, 19, 3, 20)},
        {4, KERNEL::cRect(0, 17, 6, kSize)}, // with the block edges smoothed
        {1, KERNEL::cRect(2, 22, 2, 22)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", inner from " << c.inner.x0 << "," << c.inner.y0);
        std::vector<int32_t> results[2];
        for (int k = 0; k < 2; ++k) {
            FakeHost host;
            host.fill = k == 0 ? 0x00 : 0x5a;
            cStep1 step(nullptr, c.kind);
            Block in = tile(noisy), out = tile([](int, int, int) { return -1; });
            in->inner = out->inner = c.inner;
            step.Process(in.get(), out.get());
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    for (int ch = 0; ch < 3; ++ch)
                        results[k].push_back(Sample(*out, x, y, ch));
        }
        EXPECT_TRUE(results[0] == results[1]);
    }
}

TEST(Step2, KindsOnSmallTiles)
{
    FakeHost host;
    cStep2 step(nullptr, 0);
    const struct {
        int32_t kind;
        std::vector<Expect> expect;
    } cases[] = {
        // Rank median of radius 4: the hot sample is outside the 7th..75th of 81.
        {103, {{18, 6, 0, 1024}, {0, 0, 0, 1024}, {12, 12, 1, 13240}}},
        // Colour blurred, moved by at most 2000; luminance untouched.
        {107, {{18, 6, 0, 60000}, {12, 12, 1, 11240}}},
        {8, {{18, 6, 0, 60000}, {12, 12, 1, 13240}}},  // copy
        {55, {{18, 6, 0, 60000}, {12, 12, 1, 13240}}}, // unknown kinds copy
        {-1, {{18, 6, 0, 60000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        expectSamples(*run(step, c.kind, marked), c.expect);
    }
}

TEST(Step2, BlurMixesOfTheLuminance)
{
    FakeHost host;
    cStep2 step(nullptr, 0);
    // Beside a vertical edge the blur raises the dark side: each kind lands
    // between input and blur by its weights, (2 in + blur) / 3 lowest, then
    // (in + blur) / 2, then (in + 2 blur) / 3 (that one with a smaller radius).
    auto edge = [](int x, int, int c) { return c == 0 ? (x < 12 ? 0 : 30000) : 20000; };
    int32_t at[3] = {};
    const int32_t kinds[] = {104, 100, 101};
    for (int k = 0; k < 3; ++k) {
        Block out = run(step, kinds[k], edge);
        at[k] = Sample(*out, 11, 12);
        EXPECT_EQ(Sample(*out, 11, 12, 1), 20000) << kinds[k]; // a flat colour stays
    }
    EXPECT_GT(at[0], 0);
    EXPECT_LT(at[0], at[1]);
    EXPECT_LT(at[1], at[2]);
    EXPECT_LT(at[2], 30000);
}

TEST(Steps, SettingsFromATextAreBounded)
{
    FakeHost host;
    cStep1 step1(nullptr, 0);
    cStep2 step2(nullptr, 0);
    // Windows of 2^31: the run ends (bounded) and gives a median result.
    Block a = run(step1, 1, marked, {{1, INT_MAX}});
    EXPECT_EQ(Sample(*a, 12, 12, 1), 10240);
    Block b = run(step2, 2, marked, {{3, INT_MAX}, {4, INT_MIN}});
    EXPECT_EQ(Sample(*b, 18, 6), 1024);
    Block c = run(step2, 3, marked, {{5, INT_MIN}});
    EXPECT_EQ(Sample(*c, 0, 0), 1024);
}

TEST(Steps, MarginsAndParameters)
{
    const struct {
        std::unique_ptr<cStepComponent> step;
        int32_t kind, margin;
    } cases[] = {{std::make_unique<cStep1>(nullptr, 102), 102, 10},
                 {std::make_unique<cStep2>(nullptr, 102), 102, 20},
                 {std::make_unique<cStep2>(nullptr, 108), 108, 30},
                 {std::make_unique<cStep3>(nullptr, 0), 0, 0},
                 {std::make_unique<cStep4>(nullptr, 0), 0, 0}};
    for (const auto& c : cases) {
        int32_t x = -1, y = -1;
        c.step->GetMargin(x, y);
        EXPECT_EQ(x, c.margin);
        EXPECT_EQ(y, c.margin);
        EXPECT_EQ(c.step->IsEnabled(), c.kind != 0);
    }
}

} // namespace

namespace {

TEST(Step2, FlatTilesStayFlat)
{
    FakeHost host;
    cStep2 step(nullptr, 0);
    // The mixes after a moving-average blur keep a flat tile exactly.
    for (int32_t kind : {100, 101, 104, 107}) {
        SCOPED_TRACE(kind);
        Block out = run(step, kind, [](int, int, int c) { return c == 0 ? 30000 : 20000; });
        for (int y = 0; y < kSize; y += 5)
            for (int x = 0; x < kSize; x += 5) {
                EXPECT_EQ(Sample(*out, x, y, 0), 30000) << x << "," << y;
                EXPECT_EQ(Sample(*out, x, y, 1), 20000) << x << "," << y;
            }
    }
}

} // namespace

namespace {

// Luminance rows below 8 at 10000 and from 8 on at `lower`; flat colours.
Samples blockEdge(int32_t lower)
{
    return [lower](int, int y, int c) { return c == 0 ? (y < 8 ? 10000 : lower) : 10240; };
}

TEST(Step1, BlockEdgeSmoothingAndDetailLift)
{
    FakeHost host;
    cStep1 step(nullptr, 0);
    auto bright = [](int x, int y, int c) {
        if (c > 0)
            return 10240;
        return x == 20 && y == 20 ? 14000 : x == 4 && y == 20 ? 11500 : 10000;
    };
    const struct {
        const char* what;
        int32_t kind;
        Samples input;
        std::vector<Expect> expect;
    } cases[] = {
        // The edge between rows 7 and 8 is smoothed from both sides.
        {"edge", 4, blockEdge(11000),
         {{3, 5, 0, 10000}, {3, 6, 0, 10111}, {3, 7, 0, 10333}, {3, 8, 0, 10666}, {3, 9, 0, 10888},
          {3, 10, 0, 11000}, {3, 8, 1, 10240}}},
        {"strength from s4 with kind 105", 105, blockEdge(11000), {{17, 8, 0, 10666}, {17, 7, 0, 10333}}},
        {"kind 3 with s6 = 4", 3, blockEdge(11000), {{17, 8, 0, 10666}}},
        // A step of 5000 or more across the edge is left alone.
        {"strong edge", 4, blockEdge(16000), {{3, 7, 0, 10000}, {3, 8, 0, 16000}}},
        // Other kinds do not touch the luminance.
        {"colour only", 102, blockEdge(11000), {{3, 7, 0, 10000}, {3, 8, 0, 11000}}},
        // A detail 2001 to 19999 above its neighbours rises by a quarter.
        {"lift", 4, bright, {{20, 20, 0, 15000}, {4, 20, 0, 11500}, {21, 20, 0, 10000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t s6 = c.kind == 3 ? 4 : 0;
        expectSamples(*run(step, c.kind, c.input, {{6, s6}}), c.expect);
    }
}

// 64 x 64: a flat luminance of 20000 with one sample of 23000 in the middle.
Block spikeTile(int32_t c1 = 30000, int32_t c2 = 31000)
{
    return Block(MakeRGB32(64, 64, 0, [=](int x, int y, int c) {
        return c == 0 ? (x == 32 && y == 32 ? 23000 : 20000) : c == 1 ? c1 : c2;
    }));
}

TEST(Step2, MultiScaleKindsLowerADetailAndKeepTheColours)
{
    FakeHost host;
    cStep2 step(nullptr, 0);
    const struct {
        int32_t kind, s16;
        bool reduces;
    } cases[] = {{102, 0, true}, {105, 0, true}, {106, 0, true}, {9, 2, true}, {9, 3, true},
                 {9, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " s16 " << c.s16);
        step.SetKind(c.kind);
        step.SetSetting(16, c.s16);
        Block in = spikeTile(), out(MakeRGB32(64, 64, 0, [](int, int, int) { return -1; }));
        step.Process(in.get(), out.get());
        if (c.reduces) {
            EXPECT_LT(Sample(*out, 32, 32), 23000);
            EXPECT_GT(Sample(*out, 32, 32), 20000);
        }
        EXPECT_EQ(Sample(*out, 2, 2), 20000);
        EXPECT_EQ(Sample(*out, 32, 32, 1), 30000);
        EXPECT_EQ(Sample(*out, 32, 32, 2), 31000);
    }
    // s16 = 5 is a copy, spike included.
    step.SetKind(9);
    step.SetSetting(16, 5);
    Block in = spikeTile(), out(MakeRGB32(64, 64, 0, [](int, int, int) { return -1; }));
    step.Process(in.get(), out.get());
    EXPECT_EQ(Sample(*out, 32, 32), 23000);
}

TEST(Step2, ColourProtectedDenoisingFollowsTheReferenceColour)
{
    FakeHost host;
    cStep2 step(nullptr, 7);
    // The reference colour (40, 50, 70) in the opponent form.
    const int32_t r = 40 * 256, g = 50 * 256, b = 70 * 256;
    const int32_t ar = ((r - b) >> 1) + 32767, br = ((g - b) >> 1) + 32767;
    for (bool near : {true, false}) {
        SCOPED_TRACE(near ? "near the reference" : "far from it");
        Block in = spikeTile(near ? ar : ar + 40000, br);
        Block out(MakeRGB32(64, 64, 0, [](int, int, int) { return -1; }));
        step.Process(in.get(), out.get());
        if (near)
            EXPECT_LT(Sample(*out, 32, 32), 23000);
        else
            EXPECT_EQ(Sample(*out, 32, 32), 23000);
        EXPECT_EQ(Sample(*out, 32, 32, 1), near ? ar : ar + 40000);
    }
}

TEST(Step2, ImpulseAndEdgeGuidedKinds)
{
    FakeHost host;
    cStep2 step(nullptr, 0);
    // A flat area over an edge to 30000 at row 19, with one sample at (6, 6).
    auto withSample = [](int32_t v) -> Samples {
        return [v](int x, int y, int c) {
            if (c > 0)
                return 10240;
            if (x == 6 && y == 6)
                return v;
            if (y == 18 && x == 12)
                return 20000;
            return y >= 19 ? 30000 : 10240;
        };
    };
    const struct {
        int32_t kind;
        Samples input;
        std::vector<Expect> expect;
    } cases[] = {
        // (2 mean + c) / 3 on a flat neighbourhood, unchanged beside an edge.
        {1, withSample(20000), {{6, 6, 0, 13493}, {12, 18, 0, 20000}, {3, 3, 0, 10240}, {6, 6, 1, 10240}}},
        {1, withSample(5000), {{6, 6, 0, 8493}}},
        // The medians clean a small deviation; at the edge the input comes back.
        {4, withSample(11240), {{6, 6, 0, 10240}, {3, 3, 0, 10240}, {3, 18, 0, 10240}, {3, 19, 0, 29997}, {6, 6, 2, 10240}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        expectSamples(*run(step, c.kind, c.input), c.expect);
    }
}

} // namespace
