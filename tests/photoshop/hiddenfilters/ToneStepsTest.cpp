/*
 * Runs the steps cStep3 and cStep4 over 16 by 16 tiles and checks the samples they write. Each
 * test first declares a FakeHost, whose constructor installs it as the kernel's host for the
 * blocks' memory; being declared first, it is also destroyed last. The helper run selects a kind,
 * applies settings, processes a fresh input and hands back the output block. The step objects are
 * shared by the cases of a test, so the order of the cases matters wherever a step keeps its
 * settings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "FakeHost.h"
#include "PhotoshopPluginHost.h"
#include "Random.h"
#include "Steps.h"

using hiddenkernel_test::FakeHost;
using hiddenkernel_test::MakeRGB32;
using hiddenkernel_test::Sample;
using KERNEL::cPixelBlock;

namespace {

using Block = std::unique_ptr<cPixelBlock>;
using Samples = std::function<int32_t(int x, int y, int c)>;

// The graduated darkening test uses this edge for its filter rectangle as well, so that the fall
// spans the whole tile.
constexpr int kSize = 16;

// A colourful tile: every channel runs through the range in its own way.
int32_t colourful(int x, int y, int c) { return (x * 4111 + y * 977 + c * 20011) % 65536; }
Samples grey(int32_t v) { return [v](int, int, int) { return v; }; }

// The blocks come from MakeRGB32 already locked, so Process can reach their samples at once. The
// input is freed on return, while the caller owns the output and must let it go before the
// FakeHost is destroyed.
Block run(cStepComponent& step, int32_t kind, const Samples& input, std::initializer_list<std::pair<int, int32_t>> settings = {})
{
    step.SetKind(kind);
    for (auto [n, v] : settings)
        step.SetSetting(n, v);
    // The output starts at -1, a value no test accepts, so a sample that the step leaves unwritten
    // shows up as a failure instead of passing for a result.
    Block in(MakeRGB32(kSize, kSize, 0, input)), out(MakeRGB32(kSize, kSize, 0, [](int, int, int) { return -1; }));
    step.Process(in.get(), out.get());
    return out;
}

// Besides neutral settings this covers kinds outside the known range, which must still copy input
// to output: with the output prefilled with -1, a step that simply returned would fail here.
TEST(ToneSteps, NeutralSettingsLeaveTheImage)
{
    FakeHost host;
    cStep3 step3(nullptr, 0);
    cStep4 step4(nullptr, 0);
    const struct {
        const char* what;
        cStepComponent* step;
        int32_t kind;
        std::initializer_list<std::pair<int, int32_t>> settings;
    } cases[] = {
        {"warm boost of 0", &step3, 1, {{1, 0}}},
        {"offsets of 0 and full saturation", &step3, 2, {{2, 100}, {3, 100}}},
        {"levels 0 and 0", &step4, 1, {{1, 0}, {2, 0}}},
        {"a kind past the last", &step3, 6, {}},
        {"a negative kind", &step4, -3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Block out = run(*c.step, c.kind, colourful, c.settings);
        for (int y = 0; y < kSize; y += 3)
            for (int x = 0; x < kSize; x += 3)
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(Sample(*out, x, y, ch), colourful(x, y, ch)) << x << "," << y << " ch " << ch;
    }
}

// The two toward-red rows share the factors 4.6, 2.6 and -4.4. At mid grey 2000 times them adds
// 9200, 5200 and -8800 to 32768. At black 635 times them gives 2921, 1651 and -2794, and the last
// is held at 0. Toward blue uses the same amounts with opposite signs. For the levels row, 32768 *
// 1065 / 1024 is 34080, and less 2560 that is 31520.
TEST(ToneSteps, WorkedValues)
{
    FakeHost host;
    cStep3 step3(nullptr, 0);
    cStep4 step4(nullptr, 0);
    const struct {
        const char* what;
        cStepComponent* step;
        int32_t kind;
        std::initializer_list<std::pair<int, int32_t>> settings;
        int32_t in, r, g, b;
    } cases[] = {
        // Mid-tone balance: weight 2000 at mid grey, 635 at 0.
        {"toward red at mid grey", &step3, 3, {}, 32768, 41968, 37968, 23968},
        {"toward red at black", &step3, 3, {}, 0, 2921, 1651, 0},
        {"toward blue at mid grey", &step3, 4, {}, 32768, 23568, 27568, 41568},
        // Levels: black 20 gives gain 1065/1024 and offset -2560.
        {"levels", &step4, 1, {{1, 20}, {2, 0}}, 32768, 31520, 31520, 31520},
        // S contrast: darker below mid grey, lighter above.
        {"contrast, dark", &step4, 2, {{3, 50}, {4, 0}, {5, 0}}, 8196, 6075, 6075, 6075},
        {"contrast, light", &step4, 2, {{3, 50}, {4, 0}, {5, 0}}, 49176, 52175, 52175, 52175},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The input is flat and these kinds are expected to ignore position, so a single pixel
        // away from the edges stands for the whole tile.
        Block out = run(*c.step, c.kind, grey(c.in), c.settings);
        EXPECT_EQ(Sample(*out, 5, 5, 0), c.r);
        EXPECT_EQ(Sample(*out, 5, 5, 1), c.g);
        EXPECT_EQ(Sample(*out, 5, 5, 2), c.b);
    }
}

// Checks the random part exactly by replaying it. The step must draw once for each sample, row by
// row, pixel by pixel and channel by channel; an extra, missing or reordered draw shifts the
// replayed sequence away from the output.
TEST(ToneSteps, ColourCastsDrawTheGeneratorPerSampleInOrder)
{
    FakeHost host;
    cStep3 step3(nullptr, 0);
    cStep4 step4(nullptr, 0);
    const struct {
        const char* what;
        cStepComponent* step;
        int32_t kind;
        int32_t in;
        // The one-unit gap in the mid-grey row leaves room for rounding: red may gain 4999 or
        // 5000. At white an output held at 65535 leaves minus the drawn value, hence -255 to 0.
        int32_t lo[3], hi[3]; // the output minus the input minus the drawn value
    } cases[] = {
        // Defaults of step 4 kind 5: only the random 0 to 255.
        {"plain dither", &step4, 5, 1000, {0, 0, 0}, {0, 0, 0}},
        // Amplitudes (10, 5, -10) of step 3 kind 5: 500 times them at mid grey.
        {"cast at mid grey", &step3, 5, 32768, {4999, 2499, -5000}, {5000, 2500, -4999}},
        // Nothing is added at the ends of the range.
        {"cast at white", &step3, 5, 65535, {-255, -255, -255}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KERNEL::cRandom::Seed(77);
        Block out = run(*c.step, c.kind, grey(c.in));
        // The same seed again restarts the sequence, so the loops below see the numbers the step
        // drew. Nothing else may draw between this line and the end of the loops.
        KERNEL::cRandom::Seed(77);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    const int32_t drawn = KERNEL::cRandom::Next() % 256;
                    const int32_t added = Sample(*out, x, y, ch) - c.in - drawn;
                    ASSERT_GE(added, c.lo[ch]) << x << "," << y << " ch " << ch;
                    ASSERT_LE(added, c.hi[ch]) << x << "," << y << " ch " << ch;
                }
    }
}

// The only test here that gives a step a plug-in host, since the darkening depends on where a row
// lies in the filter rectangle. The record is a local that the wrapper class reaches through a
// static pointer, so it has to be registered before the step runs.
TEST(ToneSteps, GraduatedDarkeningFallsToNothingAtTheFoot)
{
    FakeHost host;
    FilterRecord record{};
    record.filterRect = HostRect{0, 0, kSize, kSize};
    cPhotoshopPluginHost::SetFilterRecord(&record);
    cPhotoshopPluginHost wrapper;
    cStep4 step(&wrapper, 0);
    // Without contrast the top row loses its black level of 60, the last
    // rows nearly nothing.
    Block out = run(step, 3, grey(30000), {{6, 60}, {7, 0}});
    const int32_t top = Sample(*out, 4, 0), foot = Sample(*out, 4, kSize - 1);
    EXPECT_LT(top, 30000 - 5000);
    EXPECT_LT(top, foot);
    EXPECT_GE(foot, 30000);
    EXPECT_EQ(Sample(*out, 4, 0, 1), top); // a grey stays grey
    // No black level and no contrast: unchanged.
    Block same = run(step, 3, colourful, {{6, 0}, {7, 0}});
    EXPECT_EQ(Sample(*same, 7, 9, 2), colourful(7, 9, 2));
    // Drops the pointer to the local record before it goes out of scope, so later tests do not
    // find it dangling. The checks above are EXPECT and not ASSERT, which lets a failing test
    // still get here.
    cPhotoshopPluginHost::SetFilterRecord(nullptr);
}

// Only the bounds are checked, as the exact results of such settings are of no interest. The
// colourful input matters: it brings dark, middle and light samples to each kind, so that overflow
// in either direction has a chance to show.
TEST(ToneSteps, ExtremeSettingsStayBounded)
{
    FakeHost host;
    cStep3 step3(nullptr, 0);
    cStep4 step4(nullptr, 0);
    // Levels whose black and white meet, and percentages of 2^31: no division
    // by zero, samples within 0 to 65535.
    const struct {
        cStepComponent* step;
        int32_t kind;
        std::initializer_list<std::pair<int, int32_t>> settings;
    } cases[] = {
        {&step4, 1, {{1, 512}, {2, 512}}},       {&step4, 2, {{3, INT32_MAX}, {4, INT32_MIN}, {5, 600}}},
        {&step4, 3, {{6, 256}, {7, INT32_MAX}}}, {&step4, 5, {{8, INT32_MAX}, {9, INT32_MIN}}},
        {&step3, 1, {{1, INT32_MAX}}},           {&step3, 3, {{4, INT32_MAX}, {5, INT32_MIN}}},
        {&step3, 5, {{14, 2}, {17, INT32_MAX}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step kind " << c.kind);
        Block out = run(*c.step, c.kind, colourful, c.settings);
        for (int y = 0; y < kSize; y += 5)
            for (int x = 0; x < kSize; x += 5)
                for (int ch = 0; ch < 3; ++ch) {
                    EXPECT_GE(Sample(*out, x, y, ch), 0);
                    EXPECT_LE(Sample(*out, x, y, ch), 65535);
                }
    }
}

} // namespace
