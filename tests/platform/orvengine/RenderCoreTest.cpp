// The renderer's kernels and pipeline on synthetic buffers.
#include "RenderHelpers.h"

#include "render/Analysis.h"
#include "render/Filters.h"
#include "render/ThreadPool.h"

#include <samplegen/Render.h>
#include <samplegen/Scene.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <cmath>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <limits>
#include <numeric>
#include <random>
#include <stdexcept>

using namespace orvtest;

namespace {

// A scene with edges, a ramp, saturated colors and fine texture.
Rgb8 testScene(int w = 160, int h = 120)
{
    Rgb8 img(w, h);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> noise(-6, 6);
    img.fill([&](int x, int y, std::uint8_t* p) {
        int r = 40 + x * 180 / w, g = 60 + y * 150 / h, b = 120;
        if (x > w / 2 && y < h / 2) { r = 220; g = 40; b = 30; }          // red block
        if (x < w / 4 && y > h / 2) { r = 30; g = 50; b = 210; }          // blue block
        if ((x / 3 + y / 3) % 2 == 0 && x > w / 2 && y > h / 2) r = g = b = 200; // checker
        p[0] = std::uint8_t(std::clamp(r + noise(rng), 0, 255));
        p[1] = std::uint8_t(std::clamp(g + noise(rng), 0, 255));
        p[2] = std::uint8_t(std::clamp(b + noise(rng), 0, 255));
    });
    return img;
}


} // namespace

TEST(ThreadPoolTest, RunsEveryItemOnceAndStopsOnRequest)
{
    auto& pool = ThreadPool::instance();
    std::vector<std::atomic<int>> hits(1000);
    EXPECT_TRUE(pool.parallelFor(1000, [&](int i) { ++hits[i]; }));
    for (auto& h : hits)
        EXPECT_EQ(h.load(), 1);

    // Only the caller asks whether to go on: however the threads are
    // scheduled, the workers must not run past the first thousand items
    // before it has asked to stop, or a busy machine could let them finish all.
    std::atomic<int> ran{0};
    std::atomic<bool> asked{false};
    const auto caller = std::this_thread::get_id();
    const bool completed = pool.parallelFor(
        100000,
        [&](int i) {
            while (i >= 1000 && std::this_thread::get_id() != caller && !asked)
                std::this_thread::yield();
            ++ran;
        },
        [&](int finished) {
            if (finished < 50)
                return true;
            asked = true;
            return false;
        });
    EXPECT_FALSE(completed);
    EXPECT_LT(ran.load(), 100000);

    EXPECT_THROW(pool.parallelFor(10, [](int i) { if (i == 3) throw std::runtime_error("x"); }), std::runtime_error);
}

TEST(ThreadPoolTest, ALoopRunsOnAtMostTheThreadsItIsGiven)
{
    // Four workers and the caller; each item takes long enough that every
    // thread allowed in gets some.
    ThreadPool pool(4);
    for (int limit : {1, 2, 3, 0}) {
        std::atomic<int> running{0}, peak{0};
        std::vector<std::atomic<int>> hits(64);
        EXPECT_TRUE(pool.parallelFor(
            64,
            [&](int i) {
                const int now = ++running;
                for (int seen = peak; now > seen && !peak.compare_exchange_weak(seen, now);) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++hits[std::size_t(i)];
                --running;
            },
            {}, limit));
        EXPECT_LE(peak.load(), limit == 0 ? pool.concurrency() : limit) << "limit " << limit;
        for (auto& h : hits)
            EXPECT_EQ(h.load(), 1) << "limit " << limit;
    }
}

TEST(ThreadPoolTest, LimitedLoopsOfTwoCallersBothFinish)
{
    // The first loop takes two workers; the others must serve the second.
    ThreadPool pool(4);
    std::atomic<int> done{0};
    auto loop = [&] {
        pool.parallelFor(
            40, [&](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); ++done; }, {}, 3);
    };
    std::thread other(loop);
    loop();
    other.join();
    EXPECT_EQ(done.load(), 80);
}

TEST(ColorManagementTest, EightBitSrgbSurvivesTheWorkingSpace)
{
    std::vector<std::uint8_t> in(256 * 3), out(256 * 3);
    for (int i = 0; i < 256; ++i)
        in[3 * i] = in[3 * i + 1] = in[3 * i + 2] = std::uint8_t(i);
    InputDecoder decoder(Profile::sRGB(), SampleKind::UInt8, 3);
    OutputEncoder encoder(Profile::sRGB(), SampleKind::UInt8, 3);
    std::vector<float> r(256), g(256), b(256), scratch(3 * 256);
    decoder.decodeLinear(in.data(), 256, r.data(), g.data(), b.data());
    EXPECT_NEAR(r[128], srgbToLinear(128 / 255.0f), 1e-4);
    for (int i = 0; i < 256; ++i) {
        r[i] = toP(r[i]);
        g[i] = toP(g[i]);
        b[i] = toP(b[i]);
    }
    encoder.encode(r.data(), g.data(), b.data(), 256, out.data(), scratch.data());
    EXPECT_EQ(in, out);
}

TEST(ColorManagementTest, WideGamutColorsKeepTheirValues)
{
    // A saturated ProPhoto green lies outside the sRGB primaries: it has a
    // negative component in the working space and comes back unchanged.
    const float green[3] = {0.05f, 0.8f, 0.02f};
    InputDecoder decoder(Profile::linearProPhoto(), SampleKind::Float32, 3);
    float r, g, b;
    decoder.decodeLinear(green, 1, &r, &g, &b);
    EXPECT_LT(std::min(r, b), 0.0f);
    OutputEncoder encoder(Profile::linearProPhoto(), SampleKind::Float32, 3);
    float pr = toP(r), pg = toP(g), pb = toP(b), out[3], scratch[3];
    encoder.encode(&pr, &pg, &pb, 1, out, scratch);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(out[c], green[c], 1e-4);
}

TEST(ColorManagementTest, SharedEncodersEncodeAsTheirOwnProfileKindAndChannels)
{
    // Renders take their encoder from a cache: each key must give an encoder
    // that writes what a fresh one of that profile, kind and channels writes,
    // also when a profile of the same bytes is a different object.
    const auto srgbCopy = Profile::fromBytes(Profile::sRGB()->iccBytes().data(), Profile::sRGB()->iccBytes().size());
    ASSERT_TRUE(srgbCopy);
    struct Case {
        std::shared_ptr<const Profile> profile;
        SampleKind kind;
        int channels;
    };
    const std::vector<Case> cases{
        {Profile::sRGB(), SampleKind::UInt8, 3},          {Profile::sRGB(), SampleKind::UInt16, 3},
        {Profile::sRGB(), SampleKind::UInt8, 1},          {Profile::linearProPhoto(), SampleKind::UInt8, 3},
        {Profile::linearProPhoto(), SampleKind::Float32, 3}, {srgbCopy, SampleKind::Float32, 3},
        {nullptr, SampleKind::UInt16, 1},
    };
    constexpr int n = 64;
    std::vector<float> p(3 * n), scratch(3 * n);
    for (int i = 0; i < 3 * n; ++i)
        p[i] = float(i % n) / float(n - 1) * (i < n ? 1.0f : i < 2 * n ? 0.7f : 0.3f);
    // Twice round, more keys than the cache keeps among them on the second.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            const std::size_t bytes = std::size_t(n) * c.channels *
                                      (c.kind == SampleKind::UInt8 ? 1 : c.kind == SampleKind::UInt16 ? 2 : 4);
            std::vector<std::uint8_t> fresh(bytes), shared(bytes);
            OutputEncoder(c.profile, c.kind, c.channels).encode(p.data(), p.data() + n, p.data() + 2 * n, n,
                                                                 fresh.data(), scratch.data());
            const auto encoder = OutputEncoder::shared(c.profile, c.kind, c.channels);
            ASSERT_EQ(encoder->channels(), c.channels);
            encoder->encode(p.data(), p.data() + n, p.data() + 2 * n, n, shared.data(), scratch.data());
            EXPECT_EQ(fresh, shared) << "case " << (&c - cases.data()) << ", round " << round;
        }
    }
    EXPECT_EQ(OutputEncoder::shared(Profile::sRGB(), SampleKind::UInt8, 3),
              OutputEncoder::shared(srgbCopy, SampleKind::UInt8, 3));
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();

// Equal floats, or both NaN.
bool same(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

TEST(ColorManagementTest, NonFiniteFloatSamplesReadAsZeroAndTheLargestFiniteFloats)
{
    // Channel by channel: NaN as 0, +Inf as the largest float, -Inf as the smallest.
    const float stored[6] = {kNaN, kInf, -kInf, 0.0f, kMax, -kMax};
    for (const auto& profile : {Profile::sRGB(), Profile::linearWorking()}) {
        InputDecoder decoder(profile, SampleKind::Float32, 3);
        float r[2], g[2], b[2];
        decoder.decodeLinear(stored, 2, r, g, b);
        EXPECT_TRUE(same(r[0], r[1]) && same(g[0], g[1]) && same(b[0], b[1]))
            << r[0] << " " << g[0] << " " << b[0] << " read for " << r[1] << " " << g[1] << " " << b[1];
    }
    InputDecoder linear(Profile::linearWorking(), SampleKind::Float32, 3);
    float r, g, b;
    linear.decodeLinear(stored, 1, &r, &g, &b);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(g, kMax);
    EXPECT_EQ(b, -kMax);
}

TEST(ColorManagementTest, ProfilesFromBytesAreRecognised)
{
    const auto& bytes = Profile::linearProPhoto()->iccBytes();
    auto p = Profile::fromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isMatrixShaper());
    EXPECT_TRUE(p->linearCurves());
    const std::uint8_t garbage[200] = {1, 2, 3};
    EXPECT_FALSE(Profile::fromBytes(garbage, sizeof garbage));
}

TEST(ToneColorTest, ValuesOutsideTheCurveLeaveTheOtherPixelsAlone)
{
    ToneParams t;
    t.brightness = 0.3f;
    t.contrast = 0.4f;
    t.saturation = 0.2f;
    const ToneColor tone(t);
    std::vector<float> r{kNaN, kInf, -kInf, kMax, -kMax, 0.5f}, g{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.3f}, b = g;
    tone.apply(r.data(), g.data(), b.data(), int(r.size()));
    float r0 = 0.5f, g0 = 0.3f, b0 = 0.3f;
    tone.applyPixel(r0, g0, b0);
    EXPECT_EQ(r.back(), r0);
    EXPECT_EQ(g.back(), g0);
    EXPECT_EQ(b.back(), b0);
    // Beyond the table the curve goes on with slope 1; no number stays none.
    EXPECT_EQ(tone.curveAt(kInf), kInf);
    EXPECT_EQ(tone.curveAt(-kInf), -kInf);
    EXPECT_TRUE(std::isnan(tone.curveAt(kNaN)));
}

TEST(ToneColorTest, BlackAndWhiteSensitivitiesTakeAnyColor)
{
    const float pixels[][3] = {{0.5f, kNaN, 0.2f}, {kInf, 0.1f, 0.2f}, {0.2f, -kInf, kMax}, {0.6f, 0.4f, 0.2f}};
    const int n = int(std::size(pixels));
    FloatImage image(n, 1, 3);
    for (int x = 0; x < n; ++x)
        for (int c = 0; c < 3; ++c)
            image.at(c, x, 0) = pixels[x][c];
    MonoParams mono;
    mono.active = true;
    mono.sensitivity = {0.6f, -0.3f, 0.2f, 0.4f, -0.5f, 0.1f};
    applyBlackAndWhite(image, mono);
    FloatImage alone(1, 1, 3);
    for (int c = 0; c < 3; ++c)
        alone.at(c, 0, 0) = pixels[n - 1][c];
    applyBlackAndWhite(alone, mono);
    EXPECT_EQ(image.at(0, n - 1, 0), alone.at(0, 0, 0));
}

TEST(PyramidTest, LevelsAreAreaAveragesWithCeilingSizes)
{
    FloatImage src(5, 3, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            src.at(0, x, y) = float(x + 10 * y);
    FloatImage dst;
    downsample(src, dst);
    ASSERT_EQ(dst.width(), 3);
    ASSERT_EQ(dst.height(), 2);
    EXPECT_FLOAT_EQ(dst.at(0, 0, 0), (0 + 1 + 10 + 11) / 4.0f);
    EXPECT_FLOAT_EQ(dst.at(0, 2, 0), (4 + 14) / 2.0f); // odd column
    EXPECT_FLOAT_EQ(dst.at(0, 0, 1), (20 + 21) / 2.0f); // odd row
    EXPECT_EQ(levelSide(6000, 2), 1500);
    EXPECT_EQ(levelSide(5, 1), 3);
}

TEST(PyramidTest, OnlyCoarserRendersBuildLevels)
{
    const Rgb8 img = testScene();
    const SourceImage source = img.source();
    RenderSettings s;
    s.structure.amount = 0.4f;
    render(source, s, 0);
    EXPECT_EQ(source.builtLevels(), 0);
    render(source, s, 2);
    EXPECT_EQ(source.builtLevels(), 2);
    EXPECT_FALSE(source.holdsLevel(1));
}

// Level 2 made straight from the stored pixels, level 1 only on the way,
// holds the very samples of level 2 made from a kept level 1, odd sides
// included; level 1 made afterwards for a render that reads it too.
TEST(PyramidTest, CoarserLevelsWithoutLevelOneAreTheSame)
{
    for (const auto& [w, h] : {std::pair{160, 120}, std::pair{157, 123}, std::pair{13, 6}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const Rgb8 img = testScene(w, h);
        const SourceImage throughOne = img.source();
        throughOne.ensureLevel(1);
        throughOne.ensureLevel(3);
        const SourceImage straight = img.source();
        straight.ensureLevel(3);
        EXPECT_EQ(straight.builtLevels(), 3);
        EXPECT_FALSE(straight.holdsLevel(1));
        EXPECT_TRUE(straight.holdsLevel(2));
        for (int level : {2, 3, 1}) {
            const FloatImage& a = throughOne.level(level);
            const FloatImage& b = straight.level(level);
            ASSERT_EQ(a.width(), b.width());
            ASSERT_EQ(a.height(), b.height());
            int differing = 0;
            for (int c = 0; c < 3; ++c)
                for (int y = 0; y < a.height(); ++y)
                    differing += std::memcmp(a.row(c, y), b.row(c, y), sizeof(float) * std::size_t(a.width())) != 0;
            EXPECT_EQ(differing, 0) << "level " << level;
        }
    }
}

// A small area of level 1 (a loupe) reads rows of level 1 made from the
// stored pixels and builds no pyramid; its pixels are those of the same area
// of the whole level rendered from the kept level 1, odd sides and the
// image's edges included.
TEST(PyramidTest, SmallLevelOneAreasNeedNoPyramid)
{
    RenderSettings s;
    s.structure.amount = 0.4f;
    for (const auto& [w, h] : {std::pair{160, 120}, std::pair{157, 123}}) {
        const Rgb8 img = testScene(w, h);
        const int w1 = levelSide(w, 1), h1 = levelSide(h, 1);
        for (const PixelRect& area : {PixelRect{20, 10, 24, 16}, PixelRect{w1 - 30, h1 - 20, 30, 20}}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " at " + std::to_string(area.x));
            const SourceImage source = img.source();
            const Planes small = render(source, s, 1, area);
            EXPECT_FALSE(source.holdsLevel(1));
            const Planes whole = render(source, s, 1);
            EXPECT_TRUE(source.holdsLevel(1));
            const Planes cut = cutOut(whole, area);
            EXPECT_EQ(small.r, cut.r);
            EXPECT_EQ(small.g, cut.g);
            EXPECT_EQ(small.b, cut.b);
        }
    }
}

// A pyramid let go of comes back alike: the renders that build it again
// match the earlier ones to the bit.
TEST(PyramidTest, ReleasedLevelsAreBuiltAgainAlike)
{
    const Rgb8 img = testScene();
    const SourceImage source = img.source();
    RenderSettings s;
    s.structure.amount = 0.4f;
    const Planes before = render(source, s, 2);
    source.releaseLevels();
    EXPECT_EQ(source.builtLevels(), 0);
    const Planes after = render(source, s, 2);
    EXPECT_EQ(source.builtLevels(), 2);
    EXPECT_EQ(after.r, before.r);
    EXPECT_EQ(after.g, before.g);
    EXPECT_EQ(after.b, before.b);
}

TEST(FilterTest, GaussianBlurReachesThreeSigma)
{
    for (float sigma : {2.0f, 12.0f, 20.0f}) {
        const int r = gaussianReach(sigma);
        EXPECT_GE(float(r), 3.0f * sigma);
        // An impulse far from the edges comes out as the normalised kernel.
        const int w = 2 * r + 21, c = r + 10;
        std::vector<float> p(std::size_t(w), 0.0f), out(p.size());
        p[std::size_t(c)] = 1.0f;
        gaussianBlur(p.data(), out.data(), w, 1, w, sigma);
        double total = 0;
        for (int i = -r; i <= r; ++i)
            total += std::exp(-0.5 * i * i / (double(sigma) * sigma));
        for (int d : {0, r / 2, r}) {
            const double expected = std::exp(-0.5 * d * d / (double(sigma) * sigma)) / total;
            EXPECT_NEAR(out[std::size_t(c + d)], expected, 1e-3 * expected) << "sigma " << sigma << " at " << d;
        }
        EXPECT_EQ(out[std::size_t(c + r + 1)], 0.0f) << "sigma " << sigma;
    }
}

TEST(PipelineTest, SubImageMatchesTheSameAreaOfTheWholeRender)
{
    const Rgb8 img = testScene();
    const SourceImage source = img.source();
    RenderSettings s;
    ToneParams t;
    t.contrast = 0.3f;
    t.saturation = 0.2f;
    s.tone = ToneColor(t);
    s.noise.luminance = 0.5f;
    s.noise.chrominance = 0.5f;
    s.structure.amount = 0.5f;
    s.sharpen = {1.5f, 1.0f, 0.0f};
    s.vignette.strength = -0.5f;
    for (int rotation : {0, 1, 2, 3}) {
        s.rotation = rotation;
        for (int level : {0, 1}) {
            const Planes whole = render(source, s, level);
            const PixelRect area{whole.width / 3, whole.height / 4, whole.width / 3, whole.height / 2};
            const Planes part = render(source, s, level, area);
            EXPECT_LT(maxAbsDiff(part, cutOut(whole, area)), 1e-5) << "rotation " << rotation << " level " << level;
        }
    }
}

TEST(PipelineTest, TilesOfAWideRenderMatchTheSameAreasRenderedAlone)
{
    // Wide enough that the structure's margins make the whole render go in
    // tiles; the areas rendered alone are narrow enough to be one tile.
    const Rgb8 img = testScene(6000, 100);
    const SourceImage source = img.source();
    RenderSettings s;
    s.structure.amount = 0.5f;
    s.sharpen = {1.5f, 1.0f, 0.0f};
    const Planes whole = render(source, s, 0);
    // Side by side, so that the seams between the tiles are inside some area.
    for (int x = 0; x < 6000; x += 190) {
        const PixelRect area{x, 10, std::min(200, 6000 - x), 80};
        const Planes part = render(source, s, 0, area);
        EXPECT_LT(maxAbsDiff(part, cutOut(whole, area)), 1e-5) << "at x " << x;
    }
}

TEST(PipelineTest, RotationTurnsTheImageClockwise)
{
    Rgb8 img(4, 2);
    img.fill([](int x, int y, std::uint8_t* p) { p[0] = p[1] = p[2] = std::uint8_t(10 * (x + 4 * y)); });
    const SourceImage source = img.source();
    RenderSettings s;
    s.rotation = 1;
    const Planes out = render(source, s, 0);
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 4);
    // Input top-left lands at the top-right after a clockwise turn.
    EXPECT_NEAR(out.at(0, 1, 0), toP(srgbToLinear(0.0f)), 1e-6);
    EXPECT_NEAR(out.at(0, 0, 0), toP(srgbToLinear(40 / 255.0f)), 1e-5); // input (0, 1)
    EXPECT_NEAR(out.at(0, 1, 3), toP(srgbToLinear(30 / 255.0f)), 1e-5); // input (3, 0)
}

TEST(PipelineTest, CoarseLevelsMatchTheDownscaledFullRender)
{
    const Rgb8 img = testScene(256, 192);
    const SourceImage source = img.source();
    RenderSettings s;
    ToneParams t;
    t.exposure = 0.3f;
    t.contrast = 0.2f;
    t.saturation = 0.3f;
    t.warmth = 0.2f;
    s.tone = ToneColor(t);
    s.vignette.strength = -0.4f;
    const Planes full = render(source, s, 0);
    for (int level : {1, 2, 3}) {
        const LevelDifference d = toDownscaled(full, render(source, s, level), level);
        EXPECT_LT(d.mean, 0.006) << "level " << level;
        EXPECT_LT(d.worst, 0.06) << "level " << level;
    }
}

TEST(PipelineTest, NonFiniteFloatSamplesRenderAsTheirFiniteReadings)
{
    // A float image with NaN and infinite samples renders exactly as one
    // holding 0 and the largest finite floats in their place.
    const int w = 64, h = 48;
    std::vector<float> special(std::size_t(w) * h * 3), finite;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                special[(std::size_t(y) * w + x) * 3 + c] = 0.05f + 0.8f * float(x + 2 * y + 7 * c) / float(w + 2 * h + 14);
    finite = special;
    const struct {
        int x, y, c;
        float stored, read;
    } samples[] = {{10, 10, 0, kNaN, 0.0f}, {10, 10, 1, kNaN, 0.0f}, {10, 10, 2, kNaN, 0.0f}, {21, 30, 0, kInf, kMax},
                   {40, 5, 2, -kInf, -kMax}, {50, 40, 1, kNaN, 0.0f}, {3, 44, 1, kInf, kMax}};
    for (const auto& s : samples) {
        special[(std::size_t(s.y) * w + s.x) * 3 + s.c] = s.stored;
        finite[(std::size_t(s.y) * w + s.x) * 3 + s.c] = s.read;
    }

    RenderSettings tone;
    ToneParams t;
    t.brightness = 0.2f;
    t.contrast = 0.3f;
    t.saturation = 0.4f;
    tone.tone = ToneColor(t);
    RenderSettings spatial;
    spatial.tone = tone.tone;
    spatial.noise.luminance = spatial.noise.chrominance = 0.5f;
    spatial.structure.amount = 0.5f;
    spatial.sharpen = {1.5f, 1.0f, 0.0f};
    RenderSettings mono;
    mono.mono.active = true;
    mono.mono.sensitivity = {0.5f, -0.2f, 0.3f, 0.1f, -0.4f, 0.2f};
    mono.toning = {1.0f, 30.0f, 0.5f, 50.0f, 0.5f, 0.0f};
    for (const auto& profile : {Profile::sRGB(), Profile::linearWorking()}) {
        const SourceImage a({special.data(), w, h, std::size_t(w) * 12, SampleKind::Float32, 3}, profile);
        const SourceImage b({finite.data(), w, h, std::size_t(w) * 12, SampleKind::Float32, 3}, profile);
        RenderSettings local = tone;
        LocalAdjustment la;
        MaskShape point;
        point.referenceColor = a.colorAt(0.2f, 0.2f);
        la.shapes.push_back(point);
        la.tone = tone.tone;
        local.locals.push_back(std::move(la));
        for (const RenderSettings* settings : {&tone, &spatial, &mono, &local})
            for (int level : {0, 2}) {
                const Planes pa = render(a, *settings, level), pb = render(b, *settings, level);
                int differing = 0;
                for (std::size_t i = 0; i < pa.r.size(); ++i)
                    differing += !same(pa.r[i], pb.r[i]) || !same(pa.g[i], pb.g[i]) || !same(pa.b[i], pb.b[i]);
                EXPECT_EQ(differing, 0) << "level " << level;
            }
    }
}

TEST(PipelineTest, ARenderWhoseRowsAreReadAsItGoesLeavesAProcessorToTheReader)
{
    // The reader of the published rows (a save writing strips) runs beside
    // the render on the same processors. Many bands, each slow enough in the
    // sink that every thread allowed in takes some.
    const Rgb8 img = testScene(200, 6000);
    const SourceImage source = img.source();
    std::mutex mutex;
    std::set<std::thread::id> threads;
    int published = 0;
    const bool done = renderArea(
        source, RenderSettings{}, 0, {0, 0, 200, 6000},
        [&](int, int, const float*, const float*, const float*, int) {
            {
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        },
        {},
        [&](int rows) {
            std::lock_guard lock(mutex);
            published = std::max(published, rows);
        });
    EXPECT_TRUE(done);
    EXPECT_EQ(published, 6000);
    EXPECT_LE(int(threads.size()), std::max(1, ThreadPool::instance().concurrency() - 1));
}

TEST(PipelineTest, StopsWhenThePollSaysSo)
{
    const Rgb8 img = testScene(400, 400);
    const SourceImage source = img.source();
    RenderSettings s;
    s.structure.amount = 0.5f;
    std::atomic<int> rows{0};
    const bool done = renderArea(source, s, 0, {0, 0, 400, 400},
                                 [&](int, int, const float*, const float*, const float*, int) { ++rows; },
                                 [](double) { return false; });
    EXPECT_FALSE(done);
    EXPECT_LT(rows.load(), 400);
}

// ---------------------------------------------------------------------------
// Each correction does what its documentation says.

class CorrectionTest : public ::testing::Test {
protected:
    Rgb8 img = testScene();
    SourceImage source = img.source();
    Planes base = render(source, RenderSettings{}, 0);

    Planes withTone(const ToneParams& t)
    {
        RenderSettings s;
        s.tone = ToneColor(t);
        return render(source, s, 0);
    }
};

TEST_F(CorrectionTest, ExposureScalesLinearLight)
{
    ToneParams t;
    t.exposure = 1.0f;
    const Planes out = withTone(t);
    // A mid value doubles in linear light.
    const int x = 10, y = 10;
    EXPECT_NEAR(fromP(out.at(1, x, y)), 2.0f * fromP(base.at(1, x, y)), 1e-4);
}

TEST_F(CorrectionTest, ContrastSpreadsTonesAndBrightnessLifts)
{
    ToneParams t;
    t.contrast = 0.5f;
    const Planes more = withTone(t);
    double m0, sd0, m1, sd1;
    stats(base, 1, {0, 0, base.width, base.height}, m0, sd0);
    stats(more, 1, {0, 0, base.width, base.height}, m1, sd1);
    EXPECT_GT(sd1, sd0 * 1.1);
    ToneParams b;
    b.brightness = 0.5f;
    stats(withTone(b), 1, {0, 0, base.width, base.height}, m1, sd1);
    EXPECT_GT(m1, m0 + 0.03);
}

TEST_F(CorrectionTest, SaturationMinusOneGivesGrayAndWarmthShiftsRedOverBlue)
{
    ToneParams t;
    t.saturation = -1.0f;
    const Planes gray = withTone(t);
    for (std::size_t i = 0; i < gray.r.size(); i += 97) {
        EXPECT_NEAR(gray.r[i], gray.g[i], 1e-5);
        EXPECT_NEAR(gray.g[i], gray.b[i], 1e-5);
    }
    ToneParams w;
    w.warmth = 0.5f;
    const Planes warm = withTone(w);
    EXPECT_GT(warm.r[500] / warm.b[500], base.r[500] / base.b[500] * 1.05);
}

TEST_F(CorrectionTest, BlackAndWhiteGivesEqualChannelsAndTheFilterLightensItsColor)
{
    RenderSettings s;
    s.mono.active = true;
    const Planes plain = render(source, s, 0);
    for (std::size_t i = 0; i < plain.r.size(); i += 13) {
        EXPECT_EQ(plain.r[i], plain.g[i]);
        EXPECT_EQ(plain.g[i], plain.b[i]);
    }
    s.mono.filterHue = 0.0f; // red filter
    s.mono.filterStrength = 2.0f;
    const Planes red = render(source, s, 0);
    const int rx = img.width * 3 / 4, ry = img.height / 4;      // red block
    const int bx = img.width / 8, by = img.height * 3 / 4;      // blue block
    EXPECT_GT(red.at(0, rx, ry), plain.at(0, rx, ry) + 0.05);
    EXPECT_LT(red.at(0, bx, by), plain.at(0, bx, by) - 0.05);
}

TEST_F(CorrectionTest, SharpeningRaisesEdgeContrastAboveTheThreshold)
{
    // A soft vertical edge.
    Rgb8 edge(64, 16);
    edge.fill([](int x, int, std::uint8_t* p) { p[0] = p[1] = p[2] = std::uint8_t(std::clamp(60 + (x - 30) * 30, 60, 190)); });
    const SourceImage src = edge.source();
    RenderSettings s;
    const Planes before = render(src, s, 0);
    s.sharpen = {2.0f, 1.0f, 0.0f};
    const Planes after = render(src, s, 0);
    // Overshoot on both sides of the edge: darker before it, brighter after.
    EXPECT_LT(after.at(1, 29, 8), before.at(1, 29, 8) - 0.02);
    EXPECT_GT(after.at(1, 35, 8), before.at(1, 35, 8) + 0.02);
    s.sharpen.threshold = 0.9f; // larger than any detail: nothing changes
    EXPECT_LT(maxAbsDiff(render(src, s, 0), before), 1e-6);
}

TEST_F(CorrectionTest, NoiseReductionLowersTheNoiseOfTheFlatPatch)
{
    samplegen::RenderOptions options;
    options.width = 600;
    options.height = 400;
    options.noise.iso = 3200;
    const samplegen::RgbImage frame = samplegen::render(options);
    const samplegen::Rect patch = samplegen::sceneLayout(600, 400).flatPatch.inset(6);
    const Rgb8 img(frame);
    const SourceImage src = img.source();
    RenderSettings s;
    const PixelRect area{patch.x, patch.y, patch.width, patch.height};
    const Planes before = render(src, s, 0, area);
    s.noise.luminance = 0.8f;
    s.noise.chrominance = 0.8f;
    const Planes after = render(src, s, 0, area);
    for (int c = 0; c < 3; ++c) {
        double m0, sd0, m1, sd1;
        stats(before, c, {0, 0, area.width, area.height}, m0, sd0);
        stats(after, c, {0, 0, area.width, area.height}, m1, sd1);
        EXPECT_LT(sd1, 0.5 * sd0) << "channel " << c;
        EXPECT_NEAR(m1, m0, 0.01);
    }
}

TEST_F(CorrectionTest, StructureAmplifiesOrDampsLocalDetail)
{
    const PixelRect texture{img.width / 2 + 4, img.height / 2 + 4, img.width / 2 - 8, img.height / 2 - 8};
    double m, sd0, sdUp, sdDown;
    stats(base, 1, texture, m, sd0);
    RenderSettings s;
    s.structure.amount = 1.0f;
    s.structure.sigma = 3.0f;
    stats(render(source, s, 0), 1, texture, m, sdUp);
    s.structure.amount = -1.0f;
    stats(render(source, s, 0), 1, texture, m, sdDown);
    EXPECT_GT(sdUp, sd0 * 1.1);
    EXPECT_LT(sdDown, sd0 * 0.9);
}

TEST_F(CorrectionTest, VignetteDarkensTheCornersOnly)
{
    RenderSettings s;
    s.vignette.strength = -1.0f;
    s.vignette.size = 0.3f;
    const Planes out = render(source, s, 0);
    const int cx = img.width / 2, cy = img.height / 2;
    EXPECT_NEAR(out.at(1, cx, cy), base.at(1, cx, cy), 1e-4);
    EXPECT_LT(out.at(1, 1, 1), base.at(1, 1, 1) * 0.8);
}

TEST_F(CorrectionTest, GrainAddsRepeatableTexture)
{
    Rgb8 flat(64, 64);
    flat.fill([](int, int, std::uint8_t* p) { p[0] = p[1] = p[2] = 128; });
    const SourceImage src = flat.source();
    RenderSettings s;
    s.grain.intensity = 1.0f;
    s.grain.size = 1.5f;
    const Planes a = render(src, s, 0), b = render(src, s, 0);
    double m, sd;
    stats(a, 1, {0, 0, 64, 64}, m, sd);
    EXPECT_GT(sd, 0.01);
    EXPECT_EQ(a.g, b.g);
}

TEST_F(CorrectionTest, LocalAdjustmentFollowsTheShapeAndTheReferenceColor)
{
    // A control point over the red block, with the red under its reference point.
    LocalAdjustment la;
    MaskShape point;
    point.centerX = 0.75f;
    point.centerY = 0.25f;
    point.radius = 0.2f;
    point.referenceColor = source.colorAt(0.75f, 0.25f);
    point.luminanceSelectivity = point.chrominanceSelectivity = 0.8f;
    la.shapes.push_back(point);
    ToneParams t;
    t.brightness = 0.8f;
    la.tone = ToneColor(t);
    RenderSettings s;
    s.locals.push_back(std::move(la));
    const Planes out = render(source, s, 0);
    const int rx = img.width * 3 / 4, ry = img.height / 4;
    EXPECT_GT(out.at(0, rx, ry), base.at(0, rx, ry) + 0.03); // inside, same color
    EXPECT_NEAR(out.at(1, 5, img.height - 5), base.at(1, 5, img.height - 5), 1e-5); // far away
    // Inside the radius but of another color (the ramp left of the block).
    const int ox = img.width / 2 - 3;
    EXPECT_LT(std::abs(out.at(1, ox, ry) - base.at(1, ox, ry)), 0.3 * (out.at(0, rx, ry) - base.at(0, rx, ry)));
}

// The scale of a histogram of grey pixels: a bell of levels around the
// middle or none, with a spike of one level or none.
TEST(AnalysisTest, HistogramPeakLeavesSpikesOutOfTheScale)
{
    const auto grey = [](Histogram& h, int level, std::uint32_t count) {
        std::vector<std::uint8_t> pixels(3 * count, std::uint8_t(level));
        h.add(pixels.data(), count);
    };
    const struct {
        const char* name;
        bool bell;
        int spikeLevel;
        std::uint32_t peak;
    } cases[] = {
        {"a bell: its top", true, -1, 1000},
        {"a bell and black", true, 0, 1000},
        {"a bell and white", true, 255, 1000},
        // Nine in ten of the levels (the bell's in all four channels and the
        // spike's) stay within 951: a near-black spike is cut at twice that.
        {"a bell and near black", true, 3, 2 * 951},
        {"all black", false, 0, 400000},
        {"nothing", false, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Histogram h;
        for (int level = 60; c.bell && level <= 196; ++level)
            grey(h, level, std::uint32_t(1000 - 7 * std::abs(level - 128)));
        if (c.spikeLevel >= 0)
            grey(h, c.spikeLevel, 400000);
        EXPECT_EQ(h.peak(), c.peak);
    }
}

TEST(AnalysisTest, HistogramCountsAndClippingMarks)
{
    std::vector<std::uint8_t> px{255, 10, 10, 0, 0, 0, 128, 128, 128, 5, 0, 0};
    Histogram h;
    h.add(px.data(), 4);
    EXPECT_EQ(std::accumulate(h.red.begin(), h.red.end(), 0u), 4u);
    EXPECT_EQ(h.luminance[128], 1u);
    EXPECT_EQ(h.peak(), 1u); // the zeros of green and blue lie at the black end
    markClipping(px.data(), 4, true, true);
    EXPECT_EQ(px[0], kHighlightClipColor[0]);
    EXPECT_EQ(px[5], kShadowClipColor[2]);
    EXPECT_EQ(px[6], 128);
    EXPECT_EQ(px[9], 5); // a dark red is not black
}

// The noise figure is the median absolute Laplacian, however the planes'
// values fall: spread, all equal, many ties across the passes' bins, zeros,
// and more rows than a measurement cuts into pieces.
TEST(AnalysisTest, NoiseSigmaIsTheMedianAbsoluteLaplacian)
{
    struct Case {
        const char* name;
        int width, height;
        std::function<float(int x, int y, std::mt19937& random)> value;
    };
    const std::vector<Case> cases{
        {"white noise", 301, 207, [](int, int, std::mt19937& r) { return std::normal_distribution<float>(100, 8)(r); }},
        {"flat", 40, 30, [](int, int, std::mt19937&) { return 42.0f; }},
        {"a few levels", 97, 151, [](int, int, std::mt19937& r) { return float(r() % 4) * 0.5f; }},
        {"ramp with ties", 64, 700, [](int x, int y, std::mt19937&) { return float((x * 3 + y * y) % 17); }},
        {"tiny values", 5, 4, [](int x, int y, std::mt19937&) { return 1e-30f * float(x * y); }},
        {"three by three", 3, 3, [](int x, int y, std::mt19937&) { return float(x + 5 * y * y); }},
    };
    for (const Case& c : cases) {
        std::mt19937 random(7);
        const int stride = c.width + 3;
        std::vector<float> plane(std::size_t(stride) * c.height, -1.0f);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                plane[std::size_t(y) * stride + x] = c.value(x, y, random);
        std::vector<float> laplacian;
        for (int y = 1; y < c.height - 1; ++y)
            for (int x = 1; x < c.width - 1; ++x) {
                const float* row = plane.data() + std::size_t(y) * stride;
                laplacian.push_back(std::abs(4.0f * row[x] - row[x - 1] - row[x + 1] - row[x - stride] - row[x + stride]));
            }
        auto mid = laplacian.begin() + std::ptrdiff_t(laplacian.size() / 2);
        std::nth_element(laplacian.begin(), mid, laplacian.end());
        EXPECT_EQ(estimateNoiseSigma(plane.data(), c.width, c.height, stride), 1.4826f * *mid / std::sqrt(20.0f))
            << c.name;
    }
    EXPECT_EQ(estimateNoiseSigma(std::vector<float>(4, 1.0f).data(), 2, 2, 2), 0.0f);
}
