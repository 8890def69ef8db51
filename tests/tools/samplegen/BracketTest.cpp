/*
 * Renders exposure brackets of a synthetic scene and checks them by measuring known areas of it.
 * The fixture tests share one noise-free series at -2, 0 and +2 EV, rendered once for the suite,
 * and look up their areas in a layout computed for the same width and height. The remaining tests
 * render series of their own to check noise, shifts and rejected arguments. Measurements are taken
 * on the stored values, or on decoded ones where linear light is compared.
 */
#include "ImageStats.h"
#include "samplegen/Bracket.h"
#include "samplegen/CameraResponse.h"
#include "samplegen/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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

// Passed to measureChannel so that the statistics are taken in linear light; stored values do not
// scale by 2^EV.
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
    // Index 0 is -2 EV, 1 is 0 EV and 2 is +2 EV, the order of evs above.
    const BracketFrame& frame(int i) const { return (*frames_)[i]; }
    const SceneLayout layout = sceneLayout(kWidth, kHeight);

    // Owned by the suite: created before its first test and deleted after its last, so tests must
    // only read it.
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
            // The 0 EV frame is the reference: 2^-2 = 0.25 and 2^2 = 4, each allowed 1 percent of
            // its own value.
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
        // A minimum of 1.0 means that every sample of the area is clipped, and likewise a maximum
        // of 0.0 below means that all are black.
        EXPECT_EQ(measureChannel(frame(2).image, layout.sky, c).min, 1.0) << c;
        EXPECT_LT(measureChannel(frame(1).image, layout.sky, c).max, 1.0) << c;
        EXPECT_EQ(measureChannel(frame(0).image, layout.shadows, c).max, 0.0) << c;
        EXPECT_GT(measureChannel(frame(1).image, layout.shadows, c).min, 0.0) << c;
    }
}

TEST_F(BracketFrames, ExifDescribesEachExposure)
{
    // Exposure time alone carries the bracket: 1/100 s times 2^-2 is 1/400 s, and times 2^2 is
    // 1/25 s. Aperture and ISO stay fixed.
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
    // Twice the fixture's width and height gives the patch more samples, which steadies the
    // measured sigma against the 4 percent tolerance.
    o.width = 1200;
    o.height = 800;
    const std::vector<double> evs{-1.0, 0.0, 0.0, 1.0};
    const auto frames = renderBracket(o, evs);
    const Rect flat = sceneLayout(o.width, o.height).flatPatch;
    for (const BracketFrame& f : frames) {
        const float signal = kFlatPatchRadiance * static_cast<float>(std::exp2(f.ev));
        EXPECT_NEAR(measureChannel(f.image, flat, 0).sigma, o.noise.sigma(signal), 0.04 * o.noise.sigma(signal));
    }
    // Frames 1 and 2 are both at 0 EV, so only their noise can make the bytes differ.
    EXPECT_NE(0, std::memcmp(frames[1].image.data(), frames[2].image.data(), frames[1].image.sizeBytes()));
}

// A shifted frame shows the scene moved by its reported shift; the frame
// nearest 0 EV stays put.
TEST(Bracket, ShiftedFramesShowTheSceneDisplacedByTheirShift)
{
    // Equal exposures make pixels directly comparable. All four are equally near 0 EV, and the
    // first is the one that stays put.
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
        // The margin of 10 keeps the shifted coordinates, at most 3 away, inside the frame. With
        // shiftX = 2, pixel x = 10 here must equal x = 12 in frame 0.
        for (int y = 10; y < kHeight - 10; ++y)
            for (int x = 10; x < kWidth - 10; ++x)
                for (int c = 0; c < 3; ++c)
                    mismatches += f.image.row<std::uint8_t>(y)[x * 3 + c] !=
                                  frames[0].image.row<std::uint8_t>(y + f.shiftY)[(x + f.shiftX) * 3 + c];
        EXPECT_EQ(mismatches, 0) << "frame " << i;
    }
    // Without this, a series that was never shifted would pass the comparison too.
    EXPECT_TRUE(anyShift);
}

TEST(Bracket, RejectsAnEmptySeriesAndANegativeShift)
{
    EXPECT_THROW(renderBracket(base(SampleType::UInt8, false), {}), std::invalid_argument);
    const std::vector<double> evs{0.0};
    EXPECT_THROW(renderBracket(base(SampleType::UInt8, false), evs, -1), std::invalid_argument);
}

} // namespace
} // namespace samplegen
