// Noise reduction on generated scenes: what it gains, what it keeps, and
// that bands and sub-images agree with the whole render.
#include "EngineFixtures.h"
#include "RenderHelpers.h"

#include <orvengine/Target.h>

#include "render/NoiseProfile.h"

#include <samplegen/Metrics.h>
#include <samplegen/Scene.h>

#include <cstring>
#include <random>

using namespace orvtest;

namespace {

samplegen::RgbImage cleanScene(int w, int h)
{
    samplegen::RenderOptions options;
    options.width = w;
    options.height = h;
    options.noise.enabled = false;
    return samplegen::render(options);
}

// The frame through a final render with the two noise sliders.
samplegen::RgbImage denoised(const samplegen::RgbImage& frame, int luma, int color)
{
    ImagePtr image = frameImage(frame);
    Orv::Agent agent(*image);
    Orv::Dictionary p;
    p.SetValueForKey("QuellContrastNoise", Orv::Value(luma));
    p.SetValueForKey("QuellColorNoise", Orv::Value(color));
    Orv::Target* t = agent.AddTarget("Quell", Orv::kCorrectionModeFinal, p);
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, frame.width(), frame.height(), "");
    EXPECT_TRUE(t && t->ComputeOutputImage(pixels, nullptr));
    samplegen::RgbImage out(frame.width(), frame.height(), samplegen::SampleType::UInt8);
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(out.row<std::uint8_t>(y), pixels.Row<std::uint8_t>(y), std::size_t(frame.width()) * 3);
    return out;
}

class NoiseReductionTest : public EngineTest {};

} // namespace

TEST_F(NoiseReductionTest, TheRecommendedStrengthGainsMostAndNoStrengthLoses)
{
    const int w = 360, h = 240;
    const samplegen::RgbImage clean = cleanScene(w, h);
    const struct {
        const char* name;
        double sigma; // added Gaussian noise, 8-bit levels; 0: the generator's sensor noise
        int iso;
    } cases[] = {{"gaussian 8", 8, 0}, {"gaussian 16", 16, 0}, {"sensor ISO 3200", 0, 3200}};
    for (const auto& c : cases) {
        samplegen::RgbImage noisy = cleanScene(w, h);
        if (c.sigma > 0) {
            samplegen::addGaussianNoise(noisy, c.sigma, 3);
        } else {
            samplegen::RenderOptions options;
            options.width = w;
            options.height = h;
            options.noise.iso = c.iso;
            noisy = samplegen::render(options);
        }
        const double before = samplegen::psnr(clean, noisy);
        double recommended = 0.0;
        for (int strength : {100, 50, 200}) {
            const double after = samplegen::psnr(clean, denoised(noisy, strength, strength));
            EXPECT_GT(after, before + 1.0) << c.name << " at " << strength;
            if (strength == 100)
                recommended = after;
            else
                EXPECT_GE(recommended, after) << c.name << " at " << strength;
        }
    }
}

TEST_F(NoiseReductionTest, ACleanImageKeepsItsPixels)
{
    const samplegen::RgbImage clean = cleanScene(360, 240);
    EXPECT_GE(samplegen::psnr(clean, denoised(clean, 100, 100)), 40.0);
}

TEST_F(NoiseReductionTest, SmallSaturatedPatchesKeepTheirChroma)
{
    // 5 x 5 patches of strong color on the sky and on the grass, where
    // the luminance barely changes at their edges.
    const int w = 240, h = 160;
    samplegen::RgbImage clean = cleanScene(w, h);
    const std::uint8_t colors[][3] = {{200, 30, 30}, {40, 170, 40}, {40, 60, 210}, {190, 40, 180}, {220, 200, 20}};
    std::vector<samplegen::Rect> patches;
    for (int i = 0; i < 5; ++i)
        for (int y0 : {20, 120}) {
            const samplegen::Rect r{20 + 40 * i, y0, 5, 5};
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x)
                    std::memcpy(clean.row<std::uint8_t>(y) + 3 * x, colors[i], 3);
            patches.push_back(r);
        }
    samplegen::RgbImage noisy(w, h, samplegen::SampleType::UInt8);
    std::memcpy(noisy.data(), clean.data(), clean.sizeBytes());
    samplegen::addGaussianNoise(noisy, 8, 5);
    const samplegen::RgbImage out = denoised(noisy, 100, 100);
    for (const samplegen::Rect& r : patches)
        EXPECT_GE(samplegen::chroma(out, r), 0.95 * samplegen::chroma(clean, r)) << "patch at " << r.x << ", " << r.y;
}

TEST(NoiseReductionRenderTest, SubImagesEqualTheSameAreaOfTheWholeRender)
{
    samplegen::RenderOptions options;
    options.width = 203;
    options.height = 141;
    options.noise.iso = 3200;
    const Rgb8 img(samplegen::render(options));
    const SourceImage source = img.source();
    RenderSettings s;
    s.noise.luminance = 1.0f;
    s.noise.chrominance = 1.5f;
    // Odd and even corners: the coarse scale halves along the whole image's grid.
    const PixelRect areas[] = {{37, 21, 61, 43}, {40, 30, 50, 50}, {0, 1, 33, 140}, {101, 0, 102, 17}};
    for (int rotation : {0, 1}) {
        s.rotation = rotation;
        for (int level : {0, 1, 2}) {
            const Planes whole = render(source, s, level);
            for (PixelRect area : areas) {
                area = area.intersected({0, 0, whole.width, whole.height});
                const Planes part = render(source, s, level, area);
                int differing = 0;
                for (int y = 0; y < area.height; ++y)
                    for (int x = 0; x < area.width; ++x)
                        for (int c = 0; c < 3; ++c)
                            differing += part.at(c, x, y) != whole.at(c, area.x + x, area.y + y);
                EXPECT_EQ(differing, 0) << "rotation " << rotation << " level " << level << " area at " << area.x
                                        << ", " << area.y;
            }
        }
    }
}

TEST(NoiseProfileTest, FollowsTheNoiseOfEachBrightnessAndIgnoresTexture)
{
    // Flat tiles whose noise grows with brightness, and at one brightness
    // strongly textured tiles too.
    NoiseProfileEstimator estimator;
    std::mt19937 rng(11);
    auto sigmaAt = [](float y) { return 0.004f + 0.012f * y; };
    for (int i = 0; i < 64; ++i) {
        const float level = float(i % 8) / 7.0f;
        const bool textured = i % 8 == 3 && i >= 32;
        FloatImage tile(32, 32, 3);
        std::normal_distribution<float> noise(0.0f, sigmaAt(level));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const float p = level + ((textured && (x / 2 + y) % 2) ? 0.2f : 0.0f);
                for (int c = 0; c < 3; ++c)
                    tile.at(c, x, y) = fromP(p + noise(rng));
            }
        estimator.addTile(tile);
    }
    const NoiseProfile profile = estimator.profile();
    for (int node = 0; node < NoiseProfile::kNodes; ++node) {
        const float y = float(node) / float(NoiseProfile::kNodes - 1);
        // Independent noise of sigma s per channel: s / sqrt(3) in Y.
        EXPECT_NEAR(profile.at(0, y), sigmaAt(y) / std::sqrt(3.0f), 0.15f * sigmaAt(y)) << "brightness " << y;
        EXPECT_NEAR(profile.at(1, y), sigmaAt(y) / std::sqrt(2.0f), 0.15f * sigmaAt(y)) << "brightness " << y;
    }
}
