#include "ImageStats.h"
#include "samplegen/Bracket.h"
#include "samplegen/CameraResponse.h"
#include "samplegen/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace samplegen {
namespace {

using stats::measureChannel;

constexpr int kWidth = 600;
constexpr int kHeight = 400;

RenderOptions base(SampleType type, bool noise)
{
    RenderOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.sampleType = type;
    o.noise.enabled = noise;
    return o;
}

double decoded(float v) { return CameraResponse::decode(v); }

class BracketFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::vector<double> evs{-2.0, 0.0, 2.0};
        frames_ = new std::vector<BracketFrame>(renderBracket(base(SampleType::UInt16, false), evs));
    }
    static void TearDownTestSuite()
    {
        delete frames_;
        frames_ = nullptr;
    }
    const BracketFrame& frame(int i) const { return (*frames_)[i]; }
    const SceneLayout layout = sceneLayout(kWidth, kHeight);

    static std::vector<BracketFrame>* frames_;
};

std::vector<BracketFrame>* BracketFrames::frames_ = nullptr;

// Where nothing clips, linear light scales by 2^EV between frames: the flat
// patch and the chart's mid-tone neutral patches.
TEST_F(BracketFrames, MidTonesScaleByTwoToTheEvInLinearLight)
{
    std::vector<Rect> areas{layout.flatPatch, layout.patches[21], layout.patches[22]};
    for (const Rect& area : areas)
        for (int c = 0; c < 3; ++c) {
            const double reference = measureChannel(frame(1).image, area, c, decoded).mean;
            EXPECT_NEAR(measureChannel(frame(0).image, area, c, decoded).mean / reference, 0.25, 0.25 * 0.01);
            EXPECT_NEAR(measureChannel(frame(2).image, area, c, decoded).mean / reference, 4.0, 4.0 * 0.01);
        }
}

// The +2 frame records the whole sky at full scale, the 0 EV frame nowhere;
// the -2 frame records the deep shadows as black, the 0 EV frame above it.
TEST_F(BracketFrames, BrightFrameClipsTheSkyAndDarkFrameCrushesTheShadows)
{
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(measureChannel(frame(2).image, layout.sky, c).min, 1.0) << c;
        EXPECT_LT(measureChannel(frame(1).image, layout.sky, c).max, 1.0) << c;
        EXPECT_EQ(measureChannel(frame(0).image, layout.shadows, c).max, 0.0) << c;
        EXPECT_GT(measureChannel(frame(1).image, layout.shadows, c).min, 0.0) << c;
    }
}

TEST_F(BracketFrames, ExifDescribesEachExposure)
{
    const double expectedTimes[] = {1.0 / 400.0, 1.0 / 100.0, 1.0 / 25.0};
    for (int i = 0; i < 3; ++i) {
        const ExifData& e = frame(i).exif;
        EXPECT_DOUBLE_EQ(e.exposureTime, expectedTimes[i]) << i;
        EXPECT_DOUBLE_EQ(e.exposureBias, frame(i).ev);
        EXPECT_EQ(e.fNumber, 8.0);
        EXPECT_EQ(e.isoSpeed, 400);
        EXPECT_EQ(e.make, "Samplegen");
        EXPECT_EQ(e.model, "Synthetic Camera SG-1");
        EXPECT_EQ(e.dateTimeOriginal, "2024:06:15 14:30:00");
        EXPECT_EQ(frame(i).shiftX, 0);
        EXPECT_EQ(frame(i).shiftY, 0);
    }
}

// Frames of a noisy series carry the same noise model at their own signal,
// with noise of their own.
TEST(Bracket, FramesShareTheNoiseModelButNotTheNoise)
{
    RenderOptions o = base(SampleType::Float32, true);
    o.width = 1200;
    o.height = 800;
    const std::vector<double> evs{-1.0, 0.0, 0.0, 1.0};
    const auto frames = renderBracket(o, evs);
    const Rect flat = sceneLayout(o.width, o.height).flatPatch;
    for (const BracketFrame& f : frames) {
        const float signal = kFlatPatchRadiance * static_cast<float>(std::exp2(f.ev));
        EXPECT_NEAR(measureChannel(f.image, flat, 0).sigma, o.noise.sigma(signal), 0.04 * o.noise.sigma(signal));
    }
    EXPECT_NE(0, std::memcmp(frames[1].image.data(), frames[2].image.data(), frames[1].image.sizeBytes()));
}

// A shifted frame shows the scene moved by its reported shift; the frame
// nearest 0 EV stays put.
TEST(Bracket, ShiftedFramesShowTheSceneDisplacedByTheirShift)
{
    const std::vector<double> evs{0.0, 0.0, 0.0, 0.0};
    const auto frames = renderBracket(base(SampleType::UInt8, false), evs, 3);
    EXPECT_EQ(frames[0].shiftX, 0);
    EXPECT_EQ(frames[0].shiftY, 0);
    bool anyShift = false;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const BracketFrame& f = frames[i];
        EXPECT_LE(std::abs(f.shiftX), 3);
        EXPECT_LE(std::abs(f.shiftY), 3);
        anyShift = anyShift || f.shiftX != 0 || f.shiftY != 0;
        int mismatches = 0;
        for (int y = 10; y < kHeight - 10; ++y)
            for (int x = 10; x < kWidth - 10; ++x)
                for (int c = 0; c < 3; ++c)
                    mismatches += f.image.row<std::uint8_t>(y)[x * 3 + c] !=
                                  frames[0].image.row<std::uint8_t>(y + f.shiftY)[(x + f.shiftX) * 3 + c];
        EXPECT_EQ(mismatches, 0) << "frame " << i;
    }
    EXPECT_TRUE(anyShift);
}

// A photograph as the scene: a 0 EV frame without noise gives the middle of
// the photograph back exactly, a darker frame a quarter of its light, a
// shifted one the photograph displaced (and mirrored beyond its edges), and
// a frame larger than the photograph is refused.
TEST(Bracket, APhotographIsTheSceneItsZeroEvFrameGivesBack)
{
    auto photo = std::make_shared<RgbImage>(render(base(SampleType::UInt8, true)));
    RenderOptions o = base(SampleType::UInt8, false);
    o.scene = SceneKind::Photograph;
    o.photograph = photo;
    o.width = kWidth - 40;
    o.height = kHeight - 20;
    const std::vector<double> evs{0.0, -2.0, 0.0};
    BracketMotion motion;
    motion.maxShift = 8;
    const auto frames = renderBracket(o, evs, motion);
    ASSERT_EQ(frames[0].shiftX, 0);
    const auto photoAt = [&](int x, int y, int c) {
        x = x < 0 ? -x : x >= kWidth ? 2 * (kWidth - 1) - x : x;
        y = y < 0 ? -y : y >= kHeight ? 2 * (kHeight - 1) - y : y;
        return int(photo->row<std::uint8_t>(y)[3 * x + c]);
    };
    int mismatches = 0;
    double darker = 0.0, light = 0.0;
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const int v = photoAt(x + 20, y + 10, c);
                mismatches += int(frames[0].image.row<std::uint8_t>(y)[3 * x + c]) != v;
                const int u = photoAt(x + 20 + frames[2].shiftX, y + 10 + frames[2].shiftY, c);
                mismatches += int(frames[2].image.row<std::uint8_t>(y)[3 * x + c]) != u;
                const int w = photoAt(x + 20 + frames[1].shiftX, y + 10 + frames[1].shiftY, c);
                if (w > 40 && w < 250) {
                    light += decoded(float(w) / 255.0f);
                    darker += decoded(frames[1].image.normalized(x, y, c));
                }
            }
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(frames[2].shiftX != 0 || frames[2].shiftY != 0);
    EXPECT_NEAR(darker / light, 0.25, 0.01);
    o.width = kWidth + 1;
    EXPECT_THROW(render(o), std::invalid_argument);
}

// Where a frame shows the object: the centroid and the area of its share of
// each pixel, against a frame of the same series without it.
struct Footprint {
    double x = 0.0, y = 0.0, area = 0.0;
};

Footprint footprint(const RgbImage& with, const RgbImage& without, const SceneObject& object, double ev)
{
    const double signal = object.radiance[1] * std::exp2(ev);
    Footprint f;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const double background = without.normalized(x, y, 1);
            const double share = (with.normalized(x, y, 1) - background) / (signal - background);
            f.x += share * (x + 0.5);
            f.y += share * (y + 0.5);
            f.area += share;
        }
    f.x /= f.area;
    f.y /= f.area;
    return f;
}

// A hand-held series: one frame turned and scaled about its centre besides
// its shift, and an object that moves on between frames. Each frame shows
// the object where the pose it reports puts it.
TEST(Bracket, TurnedFramesAndMovingObjectsLieWhereTheFramesReport)
{
    const RenderOptions o = base(SampleType::Float32, false);
    const std::vector<double> evs{0.0, -0.5, 0.5};
    BracketMotion motion;
    motion.maxShift = 5;
    motion.turnedFrame = 2;
    motion.rotation = 3.0;
    motion.scale = 1.05;
    BracketMotion still = motion;
    motion.object.x = 200.0f;
    motion.object.y = 80.0f;
    motion.object.radius = 12.0f;
    motion.objectStepX = 60.0f;
    motion.objectStepY = 5.0f;
    const auto frames = renderBracket(o, evs, motion);
    const auto clean = renderBracket(o, evs, still);
    ASSERT_EQ(frames.size(), 3u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const BracketFrame& f = frames[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(f.object.x, 200.0f + 60.0f * i);
        EXPECT_EQ(f.object.y, 80.0f + 5.0f * i);
        EXPECT_EQ(f.rotation, i == 2 ? 3.0 : 0.0);
        EXPECT_EQ(f.scale, i == 2 ? 1.05 : 1.0);
        EXPECT_EQ(f.shiftX, clean[i].shiftX);
        // Frame position p shows scene position c + s R (p - c) + shift.
        const double a = f.rotation * std::acos(-1.0) / 180.0, s = f.scale;
        const double cx = kWidth / 2.0, cy = kHeight / 2.0;
        const double qx = f.object.x - f.shiftX - cx, qy = f.object.y - f.shiftY - cy;
        const double px = cx + (std::cos(a) * qx + std::sin(a) * qy) / s;
        const double py = cy + (-std::sin(a) * qx + std::cos(a) * qy) / s;
        const Footprint seen = footprint(f.image, clean[i].image, f.object, f.ev);
        EXPECT_NEAR(seen.x, px, 0.05);
        EXPECT_NEAR(seen.y, py, 0.05);
        const double area = std::acos(-1.0) * f.object.radius * f.object.radius / (s * s);
        EXPECT_NEAR(seen.area, area, 0.01 * area);
    }
}

TEST(Bracket, RejectsSeriesNoCameraShoots)
{
    const RenderOptions o = base(SampleType::UInt8, false);
    EXPECT_THROW(renderBracket(o, {}), std::invalid_argument);
    const std::vector<double> evs{0.0, 1.0};
    EXPECT_THROW(renderBracket(o, evs, -1), std::invalid_argument);
    std::vector<BracketMotion> bad(5);
    bad[0].turnedFrame = 2;
    bad[1].turnedFrame = -2;
    bad[2].turnedFrame = 1;
    bad[2].rotation = 60.0;
    bad[3].object.radius = 5.0f;
    bad[3].objectStepX = std::numeric_limits<float>::infinity();
    bad[4].object.radius = 5.0f;
    bad[4].object.radiance[0] = -0.1f;
    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_THROW(renderBracket(o, evs, bad[i]), std::invalid_argument) << "case " << i;
}

} // namespace
} // namespace samplegen
