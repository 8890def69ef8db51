// Noise reduction on generated scenes: what it gains, what it keeps, and
// that bands and sub-images agree with the whole render.
#include "EngineFixtures.h"
#include "RenderHelpers.h"

#include <orvengine/Target.h>

#include "quell/NoiseData.h"
#include "render/NoiseProfile.h"
#include "render/NoiseReduction.h"

#include <samplegen/Metrics.h>
#include <samplegen/Scene.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>

using namespace orvtest;

namespace {

samplegen::RgbImage cleanScene(int w, int h, samplegen::SceneKind kind = samplegen::SceneKind::Landscape)
{
    samplegen::RenderOptions options;
    options.width = w;
    options.height = h;
    options.scene = kind;
    options.noise.enabled = false;
    return samplegen::render(options);
}

samplegen::RgbImage copyOf(const samplegen::RgbImage& frame)
{
    samplegen::RgbImage copy(frame.width(), frame.height(), frame.sampleType());
    std::memcpy(copy.data(), frame.data(), frame.sizeBytes());
    return copy;
}

// An 8-bit frame's detail in an area: each sample less the mean of its 3 x 3
// neighbourhood.
std::vector<double> detail(const samplegen::RgbImage& frame, const samplegen::Rect& area)
{
    std::vector<double> d;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            for (int c = 0; c < 3; ++c) {
                double mean = 0.0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        mean += frame.row<std::uint8_t>(y + dy)[3 * (x + dx) + c];
                d.push_back(frame.row<std::uint8_t>(y)[3 * x + c] - mean / 9.0);
            }
    return d;
}

// The share of the clean frame's texture energy a result keeps in an area:
// its detail projected on the clean detail, so that noise left in it, which
// has nothing in common with the texture, does not count.
double textureKept(const samplegen::RgbImage& clean, const samplegen::RgbImage& result, const samplegen::Rect& area)
{
    const std::vector<double> a = detail(clean, area), b = detail(result, area);
    double common = 0.0, energy = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        common += a[i] * b[i];
        energy += a[i] * a[i];
    }
    return common / energy;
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

// A frame of the scene with the given noise: Gaussian noise of sigma levels
// added to the clean 8-bit frame, or the generator's sensor noise at an ISO
// speed, per pixel or through a demosaicked Bayer sensor.
struct NoiseCase {
    const char* name;
    double sigma; // Gaussian, 8-bit levels; 0: the generator's sensor at `iso`
    int iso;
    samplegen::Demosaic demosaic;
};

samplegen::RenderOptions sceneOptions(int w, int h, samplegen::SceneKind kind, const NoiseCase& c, bool noise)
{
    samplegen::RenderOptions options;
    options.width = w;
    options.height = h;
    options.scene = kind;
    options.noise.enabled = noise && c.sigma == 0;
    options.noise.iso = c.iso > 0 ? c.iso : 400;
    options.sensor.demosaic = c.demosaic;
    return options;
}

// The clean frame and the noisy one of a case: the clean one of camera noise
// comes through the same sensor and demosaicking without noise.
std::pair<samplegen::RgbImage, samplegen::RgbImage> framesOf(int w, int h, samplegen::SceneKind kind, const NoiseCase& c)
{
    samplegen::RgbImage clean = samplegen::render(sceneOptions(w, h, kind, c, false));
    samplegen::RgbImage noisy = samplegen::render(sceneOptions(w, h, kind, c, true));
    if (c.sigma > 0)
        samplegen::addGaussianNoise(noisy, c.sigma, 3);
    return {std::move(clean), std::move(noisy)};
}

// The noise a frame holds as the noise profile counts it: the root mean
// square of the noisy less the clean frame in Y, U and V of the p-domain, by
// the brightness node of the clean pixel, and how many pixels each node has.
struct NoiseByBrightness {
    std::array<std::array<double, NoiseProfile::kNodes>, 3> sigma{};
    std::array<std::size_t, NoiseProfile::kNodes> count{};
};

// Y, U and V of the p-domain of an 8-bit sRGB pixel.
std::array<float, 3> yuvOf(const samplegen::RgbImage& frame, int x, int y)
{
    const std::uint8_t* px = frame.row<std::uint8_t>(y) + 3 * x;
    float p[3];
    for (int c = 0; c < 3; ++c)
        p[c] = toP(srgbToLinear(px[c] / 255.0f));
    std::array<float, 3> out;
    toYuv(p[0], p[1], p[2], out[0], out[1], out[2]);
    return out;
}

int nodeOf(float brightness)
{
    return std::clamp(int(std::lround(brightness * (NoiseProfile::kNodes - 1))), 0, NoiseProfile::kNodes - 1);
}

NoiseByBrightness generatedNoise(const samplegen::RgbImage& clean, const samplegen::RgbImage& noisy)
{
    NoiseByBrightness n;
    for (int y = 0; y < clean.height(); ++y)
        for (int x = 0; x < clean.width(); ++x) {
            const std::array<float, 3> a = yuvOf(clean, x, y), b = yuvOf(noisy, x, y);
            const auto node = std::size_t(nodeOf(a[0]));
            ++n.count[node];
            for (std::size_t c = 0; c < 3; ++c)
                n.sigma[c][node] += double(b[c] - a[c]) * (b[c] - a[c]);
        }
    for (auto& channel : n.sigma)
        for (std::size_t i = 0; i < channel.size(); ++i)
            channel[i] = n.count[i] ? std::sqrt(channel[i] / double(n.count[i])) : 0.0;
    return n;
}

// A measurement of the frame as quellapp asks for it: the noise data, and
// the brightness nodes of the areas it reports as measured.
struct Measurement {
    NoiseProfile profile;
    std::array<bool, NoiseProfile::kNodes> measured{};
};

Measurement measuredNoise(const samplegen::RgbImage& frame)
{
    ImagePtr image = frameImage(frame);
    Orv::Agent agent(*image);
    Orv::Dictionary p;
    p.SetValueForKey("QuellActive", Orv::Value(true));
    p.SetValueForKey("QuellMeasureMethod", Orv::Value("Automatic"));
    Orv::Target* t = agent.AddTarget("Estimation", Orv::kCorrectionModePreview, p);
    Orv::Size size;
    EXPECT_TRUE(t && t->ComputeScaledOutputSize(2, size));
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, size, "");
    EXPECT_TRUE(t->ComputeScaledOutputImage(pixels, 2, nullptr));
    const Orv::Dictionary out = t->GetOutputParams(2, false);
    Measurement m;
    const auto profile = Orv::quell::decodeNoiseData(out.GetValueForKey("QuellEstimationProfile").AsByteArray());
    EXPECT_TRUE(profile.has_value());
    m.profile = profile.value_or(NoiseProfile{});
    for (const Orv::Value& v : out.GetValueForKey("QuellMeasureRectangles").AsValueArray()) {
        const Orv::Dictionary r = v.AsDictionary();
        const int x0 = int(std::lround(r.GetValueForKey("x").AsDouble() * frame.width()));
        const int y0 = int(std::lround(r.GetValueForKey("y").AsDouble() * frame.height()));
        const int x1 = x0 + int(std::lround(r.GetValueForKey("width").AsDouble() * frame.width()));
        const int y1 = y0 + int(std::lround(r.GetValueForKey("height").AsDouble() * frame.height()));
        double sum = 0.0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                sum += yuvOf(frame, x, y)[0];
        m.measured[std::size_t(nodeOf(float(sum / std::max(1, (x1 - x0) * (y1 - y0)))))] = true;
    }
    return m;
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

TEST_F(NoiseReductionTest, TheRecommendedStrengthKeepsFineTextureAndStillGains)
{
    // Fur, hair, fabric, foliage and engraved lines of one to three pixels;
    // measured where they stand clear of the noise, at their full and 0.4
    // contrast (the top two thirds of each region).
    const int w = 480, h = 360;
    const samplegen::RgbImage clean = cleanScene(w, h, samplegen::SceneKind::FineTexture);
    const samplegen::TextureLayout l = samplegen::textureLayout(w, h);
    const struct {
        const char* name;
        samplegen::Rect region;
    } textures[] = {{"fur", l.fur}, {"hair", l.hair}, {"fabric", l.fabric}, {"foliage", l.foliage}, {"engraved", l.engraved}};
    const struct {
        double sigma;
        double kept; // the least share of the clean texture energy
    } cases[] = {{8, 0.8}, {16, 0.6}};
    for (const auto& c : cases) {
        samplegen::RgbImage noisy = copyOf(clean);
        samplegen::addGaussianNoise(noisy, c.sigma, 7);
        const samplegen::RgbImage out = denoised(noisy, 100, 100);
        for (const auto& t : textures) {
            const samplegen::Rect& r = t.region;
            const samplegen::Rect clear{r.x + 2, r.y + 2, r.width - 4, 2 * r.height / 3 - 2};
            EXPECT_GE(textureKept(clean, out, clear), c.kept) << t.name << " at sigma " << c.sigma;
            EXPECT_GT(samplegen::psnr(clean, out, r), samplegen::psnr(clean, noisy, r) + 3.0)
                << t.name << " at sigma " << c.sigma;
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
    samplegen::RgbImage noisy = copyOf(clean);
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
    // A demosaicked sensor's noise, spread over neighbouring pixels: the
    // coarse scale, the levels and the second pass use its measured shape.
    options.sensor.demosaic = samplegen::Demosaic::GradientCorrected;
    const Rgb8 img(samplegen::render(options));
    const SourceImage source = img.source();
    RenderSettings s;
    s.noise.luminance = 1.0f;
    s.noise.chrominance = 1.5f;
    ASSERT_EQ(s.noise.atLevel(source.statistics().noise, 0).scales, 3);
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

TEST(NoiseReductionRenderTest, TheNeededPixelsComeOutAsInTheWholeImage)
{
    // A band's noise reduction is only asked for the pixels the band keeps:
    // they must come out bit for bit as when the whole image is filtered,
    // for every kind of pass (all three scales with the second pass, the
    // single scale of the previews, one channel group alone), at odd and
    // even origins, and for rectangles inside or along any edge.
    samplegen::RenderOptions options;
    options.width = 150;
    options.height = 118;
    options.noise.iso = 3200;
    options.sensor.demosaic = samplegen::Demosaic::GradientCorrected;
    const Rgb8 img(samplegen::render(options));
    const SourceImage source = img.source();
    const NoiseProfile& profile = source.statistics().noise;
    FloatImage input(img.width, img.height, 3);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            for (int c = 0; c < 3; ++c)
                input.at(c, x, y) = float(img.px(x, y)[c]) / 255.0f;
    struct Pass {
        const char* name;
        float luminance, chrominance;
        int level;
    };
    const Pass passes[] = {{"all scales", 1.0f, 1.5f, 0}, {"preview", 1.0f, 1.0f, 2},
                           {"luminance alone", 1.2f, 0.0f, 0}, {"color alone", 0.0f, 1.0f, 1}};
    const PixelRect rects[] = {{40, 30, 50, 41}, {0, 0, 23, 17}, {131, 97, 19, 21}, {7, 0, 120, 3}, {149, 5, 1, 100}};
    for (const Pass& pass : passes) {
        NoiseParams base;
        base.luminance = pass.luminance;
        base.chrominance = pass.chrominance;
        const NoiseParams params = base.atLevel(profile, pass.level);
        if (pass.level == 0)
            ASSERT_TRUE(params.scales == 3 && params.keepTexture) << "the noise must take every scale";
        for (const auto& [ox, oy] : {std::pair{0, 0}, std::pair{3, 1}}) {
            FloatImage whole(img.width, img.height, 3);
            for (int c = 0; c < 3; ++c)
                std::copy(input.plane(c), input.plane(c) + input.planeSize(), whole.plane(c));
            applyNoiseReduction(whole, ox, oy, params);
            for (const PixelRect& needed : rects) {
                FloatImage part(img.width, img.height, 3);
                for (int c = 0; c < 3; ++c)
                    std::copy(input.plane(c), input.plane(c) + input.planeSize(), part.plane(c));
                applyNoiseReduction(part, ox, oy, params, needed);
                int differing = 0;
                for (int y = needed.y; y < needed.bottom(); ++y)
                    for (int x = needed.x; x < needed.right(); ++x)
                        for (int c = 0; c < 3; ++c)
                            differing += std::memcmp(&part.at(c, x, y), &whole.at(c, x, y), sizeof(float)) != 0;
                EXPECT_EQ(differing, 0) << pass.name << ", origin " << ox << ", " << oy << ", needed at " << needed.x
                                        << ", " << needed.y << " " << needed.width << "x" << needed.height;
            }
        }
    }
}

TEST(NoiseReductionRenderTest, AnExtremeSampleStaysWhereItIs)
{
    // A float image holding the largest float (as an infinite sample reads)
    // at one sample: the other pixels keep ordinary values.
    const int w = 64, h = 48;
    std::vector<float> samples(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                samples[(std::size_t(y) * w + x) * 3 + c] = 0.05f + 0.5f * float((x * 7 + y * 3 + c * 5) % 11) / 11.0f;
    samples[(std::size_t(21) * w + 30) * 3] = std::numeric_limits<float>::max();
    const SourceImage source({samples.data(), w, h, std::size_t(w) * 12, SampleKind::Float32, 3},
                             Profile::linearWorking());
    RenderSettings s;
    s.noise.luminance = s.noise.chrominance = 1.0f;
    const Planes out = render(source, s, 0);
    int far = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                far += (x != 30 || y != 21) && !(std::abs(out.at(c, x, y)) < 4.0f);
    EXPECT_EQ(far, 0);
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

// A photograph of moss or foliage throughout shows the noise's spread, and
// so its strength, only on its few flat places: a tenth of its tiles once
// held none of them, and white noise passed for spread noise. Among 300
// tiles of texture that raises their deviation over their residue, 25 flat
// ones tell that the noise is white and how strong it is.
TEST(NoiseProfileTest, TextureThroughoutIsMeasuredOnItsFewFlatPlaces)
{
    NoiseProfileEstimator estimator;
    std::mt19937 rng(7);
    constexpr float kSigma = 0.01f;
    std::normal_distribution<float> noise(0.0f, kSigma);
    for (int i = 0; i < 325; ++i) {
        const bool flat = i % 13 == 0;
        const float level = 0.25f + 0.5f * float(i % 7) / 6.0f;
        FloatImage tile(32, 32, 3);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Blobs of four to eight pixels: they barely touch the residue
                // of neighbours, but the tile's deviation from a smooth surface.
                const float blob = flat ? 0.0f : 0.02f * std::sin(float(x) * 0.9f + float(i)) * std::sin(float(y) * 0.7f);
                for (int c = 0; c < 3; ++c)
                    tile.at(c, x, y) = fromP(level + blob + noise(rng));
            }
        estimator.addTile(tile);
    }
    const NoiseProfile profile = estimator.profile();
    EXPECT_NEAR(profile.shape.levelFactor[1][0], 0.5f, 0.06f);
    for (int node = 2; node <= 5; ++node) {
        const float y = float(node) / float(NoiseProfile::kNodes - 1);
        EXPECT_NEAR(profile.at(0, y), kSigma / std::sqrt(3.0f), 0.1f * kSigma / std::sqrt(3.0f)) << "brightness " << node;
    }
}

namespace {

// A flat 32 x 32 tile of the p-domain level with a demosaicked photograph's
// noise of the given sigma per channel: each white sample shared by four
// neighbouring pixels, as demosaicking spreads it.
FloatImage demosaickedNoiseTile(float level, const std::array<float, 3>& sigma, std::mt19937& rng,
                                std::normal_distribution<float>& white)
{
    constexpr int kSize = 32;
    std::vector<float> w(std::size_t(kSize + 1) * (kSize + 1));
    auto at = [&](int x, int y) { return w[std::size_t(y) * (kSize + 1) + std::size_t(x)]; };
    FloatImage tile(kSize, kSize, 3);
    for (int c = 0; c < 3; ++c) {
        for (float& v : w)
            v = white(rng);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float n = 0.5f * (at(x, y) + at(x + 1, y) + at(x, y + 1) + at(x + 1, y + 1));
                tile.at(c, x, y) = fromP(level + sigma[std::size_t(c)] * n);
            }
    }
    return tile;
}

// The profile measured on `tiles` flat demosaicked tiles spread over the
// brightnesses 1 to 6, each with the per-channel sigma `sigmaAt` gives it.
template <typename SigmaAt>
NoiseProfile profileOfDemosaickedTiles(int tiles, unsigned seed, SigmaAt sigmaAt)
{
    NoiseProfileEstimator estimator;
    std::mt19937 rng(seed);
    std::normal_distribution<float> white(0.0f, 1.0f);
    for (int i = 0; i < tiles; ++i) {
        const int node = 1 + i % 6;
        estimator.addTile(demosaickedNoiseTile(float(node) / float(NoiseProfile::kNodes - 1), sigmaAt(node), rng, white));
    }
    return estimator.profile();
}

} // namespace

// A demosaicked photograph's noise read on its flat places: near white a
// channel of the colours clips the noise, so the brightness next to white
// reads a third less. The darker brightnesses keep their own figure: a
// photograph's bright leaves once held them a fifth to a third too quiet.
TEST(NoiseProfileTest, NoiseClippedNextToWhiteHoldsNoDarkerBrightness)
{
    constexpr float kSigma = 0.01f;
    auto sigmaAt = [&](int node) { return kSigma * (node == 6 ? 0.65f : 1.0f); };
    const NoiseProfile profile = profileOfDemosaickedTiles(60, 5, [&](int node) {
        const float s = sigmaAt(node);
        return std::array<float, 3>{s, s, s};
    });
    for (int node = 1; node <= 5; ++node) {
        // Independent noise of sigma s per channel: s / sqrt(3) in Y.
        const float expected = sigmaAt(node) / std::sqrt(3.0f);
        EXPECT_NEAR(profile.sigma[0][std::size_t(node)], expected, 0.1f * expected) << "brightness " << node;
    }
}

// A demosaicked photograph's colour noise grows towards its saturated bright
// colours (autumn leaves: a dark blue channel under a bright red one), where
// flat tiles show it: a brighter brightness held to the darker ones' colour
// once read it a fifth to a third too low.
TEST(NoiseProfileTest, ColourNoiseGrowingWithBrightnessOnFlatTilesKeepsItsOwnFigure)
{
    auto redBlueSigma = [](int node) { return 0.008f * std::pow(1.15f, float(node - 1)); };
    constexpr float kGreenSigma = 0.008f;
    const NoiseProfile profile = profileOfDemosaickedTiles(72, 9, [&](int node) {
        const float rb = redBlueSigma(node);
        return std::array<float, 3>{rb, kGreenSigma, rb};
    });
    for (int node = 1; node <= 5; ++node) {
        // U = (R - B) / 2 of independent red and blue noise.
        const float expected = redBlueSigma(node) / std::sqrt(2.0f);
        EXPECT_NEAR(profile.sigma[1][std::size_t(node)], expected, 0.1f * expected) << "brightness " << node;
    }
}

namespace {

// Demosaicked noise of sigma `sigma` per channel on 600 tiles over the
// brightnesses 1 to 6, measured twice: as it is (`flatOnly`) and with random
// coarse texture (white samples averaged over 5 x 5 pixels, the same in every
// channel) of every strength up to `texture` times the noise on 19 tiles in
// 20 (`textured`).
void measureUnderCoarseTexture(float sigma, float texture, unsigned seed, NoiseProfileEstimator& textured,
                               NoiseProfileEstimator& flatOnly)
{
    constexpr int kBlob = 5;
    std::mt19937 rng(seed);
    std::normal_distribution<float> white(0.0f, 1.0f);
    std::uniform_real_distribution<float> strength(0.0f, texture * sigma);
    for (int i = 0; i < 600; ++i) {
        const int node = 1 + i % 6;
        FloatImage tile = demosaickedNoiseTile(float(node) / float(NoiseProfile::kNodes - 1), {sigma, sigma, sigma}, rng, white);
        flatOnly.addTile(tile);
        if (i % 20 != 0) {
            const float a = strength(rng) / float(kBlob);
            const int n = tile.width() + kBlob - 1;
            std::vector<float> field(std::size_t(n) * std::size_t(n));
            for (float& f : field)
                f = white(rng);
            for (int y = 0; y < tile.height(); ++y)
                for (int x = 0; x < tile.width(); ++x) {
                    float sum = 0.0f;
                    for (int dy = 0; dy < kBlob; ++dy)
                        for (int dx = 0; dx < kBlob; ++dx)
                            sum += field[std::size_t(y + dy) * std::size_t(n) + std::size_t(x + dx)];
                    for (int c = 0; c < 3; ++c)
                        tile.at(c, x, y) = fromP(toP(tile.at(c, x, y)) + a * sum);
                }
        }
        textured.addTile(tile);
    }
}

} // namespace

// A photograph of moss or grass throughout: nineteen in twenty tiles hold
// random coarse texture (blobs of five pixels) of every strength up to four
// times the noise, which raises their deviation over residue a little or
// much, and their deviation of 2 x 2 means over their deviation too. Most of
// them once passed for the flat tiles: the luminance noise's level factor
// read 7 % high (and its spectrum too heavy in the low frequencies). The
// few flat tiles tell it within 4 % of the same noise without the texture;
// the luminance itself, whose quiet tiles by residue are textured, reads no
// more than a tenth high (and is lowered for the photograph's own grain).
TEST(NoiseProfileTest, DemosaickedNoiseUnderDenseCoarseTextureTakesItsShapeFromTheFlatTiles)
{
    constexpr float kSigma = 0.01f;
    NoiseProfileEstimator textured, flatOnly;
    measureUnderCoarseTexture(kSigma, 4.0f, 3, textured, flatOnly);
    const NoiseProfile profile = textured.profile(), reference = flatOnly.profile();
    EXPECT_NEAR(profile.shape.levelFactor[1][0], reference.shape.levelFactor[1][0],
                0.04f * reference.shape.levelFactor[1][0]);
    for (int node = 2; node <= 5; ++node) {
        // Independent noise of sigma s per channel: s / sqrt(3) in Y.
        const float expected = kSigma / std::sqrt(3.0f);
        EXPECT_LE(profile.sigma[0][std::size_t(node)], 1.1f * expected) << "brightness " << node;
    }
}

// A photograph of coarse texture throughout (moss, grass), whose
// luminance's flat tiles are ranked by coarseness, holds a fine grain of its
// own that reads as noise: its luminance is lowered, by a fifth to a half,
// its colour not. Fainter texture, which leaves the plain ranking, and the
// same noise on flat tiles keep their luminance.
TEST(NoiseProfileTest, DenseCoarseTextureLowersTheLuminanceOnly)
{
    constexpr float kSigma = 0.01f;
    struct Case {
        float texture; // the strongest texture, times the noise
        bool lowered;
    };
    for (const Case& c : {Case{1.0f, false}, Case{4.0f, true}}) {
        NoiseProfileEstimator textured, flatOnly;
        measureUnderCoarseTexture(kSigma, c.texture, 3, textured, flatOnly);
        const NoiseProfile profile = textured.profile(), reference = flatOnly.profile();
        for (int node = 1; node <= 6; ++node) {
            const auto n = std::size_t(node);
            // Independent noise of sigma s per channel: s / sqrt(3) in Y.
            EXPECT_NEAR(reference.sigma[0][n], kSigma / std::sqrt(3.0f), 0.06f * kSigma / std::sqrt(3.0f))
                << "flat, brightness " << node;
            const float luminance = profile.sigma[0][n] / reference.sigma[0][n];
            if (c.lowered) {
                EXPECT_GE(luminance, 0.5f) << "texture " << c.texture << ", brightness " << node;
                EXPECT_LE(luminance, 0.8f) << "texture " << c.texture << ", brightness " << node;
            } else {
                EXPECT_GE(luminance, 1.0f) << "texture " << c.texture << ", brightness " << node;
            }
            for (int channel = 1; channel < 3; ++channel)
                EXPECT_NEAR(profile.sigma[std::size_t(channel)][n], reference.sigma[std::size_t(channel)][n],
                            0.05f * reference.sigma[std::size_t(channel)][n])
                    << "texture " << c.texture << ", channel " << channel << ", brightness " << node;
        }
    }
}

namespace {

// A 320 x 256 picture of the p-domain level 0.4 with white noise of sigma
// `sigma` per channel, and random coarse texture (white samples averaged over
// 5 x 5 pixels, the same in every channel) of deviation `texture` times it.
FloatImage noiseOverCoarseTexture(float sigma, float texture, unsigned seed)
{
    constexpr int kWidth = 320, kHeight = 256, kBlob = 5;
    std::mt19937 rng(seed);
    std::normal_distribution<float> white(0.0f, 1.0f);
    const int fw = kWidth + kBlob - 1, fh = kHeight + kBlob - 1;
    std::vector<float> field(std::size_t(fw) * std::size_t(fh));
    for (float& f : field)
        f = white(rng);
    FloatImage image(kWidth, kHeight, 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            float sum = 0.0f;
            for (int dy = 0; dy < kBlob; ++dy)
                for (int dx = 0; dx < kBlob; ++dx)
                    sum += field[std::size_t(y + dy) * std::size_t(fw) + std::size_t(x + dx)];
            const float t = texture * sigma * sum / float(kBlob);
            for (int c = 0; c < 3; ++c)
                image.at(c, x, y) = 0.4f + t + sigma * white(rng);
        }
    return image;
}

} // namespace

// What the reduction takes off a picture of noise alone is as fine as the
// noise; on faint coarse texture that it takes for the noise (moss under
// strong noise) it is coarser, and the luminance is then lowered, by no more
// than a fifth, the colour not. Stronger texture, which it keeps, and noise
// spread over more than neighbouring pixels, whose own coarse scales hold
// more, leave the profile as measured.
TEST(NoiseProfileTest, TextureTakenOffWithTheNoiseLowersTheLuminance)
{
    constexpr float kSigma = 0.02f;
    struct Case {
        float texture;  // its deviation, times the noise
        float coarse;   // the profile's level factor of 4 x 4 means (white: 0.25)
        bool lowered;
    };
    for (const Case& c : {Case{0.0f, 0.25f, false}, Case{0.25f, 0.25f, true}, Case{1.0f, 0.25f, false},
                          Case{0.25f, 0.55f, false}}) {
        const FloatImage image = noiseOverCoarseTexture(kSigma, c.texture, 7);
        // Independent noise of sigma s per channel.
        NoiseProfile profile;
        for (float& s : profile.sigma[0])
            s = kSigma / std::sqrt(3.0f);
        for (float& s : profile.sigma[1])
            s = kSigma / std::sqrt(2.0f);
        for (float& s : profile.sigma[2])
            s = kSigma * std::sqrt(6.0f) / 4.0f;
        for (int channel = 0; channel < 3; ++channel)
            profile.shape.levelFactor[2][std::size_t(channel)] = c.coarse;
        const NoiseProfile spared =
            sparingNoiseLikeTexture(profile, image.width(), image.height(), [&](const PixelRect& where, FloatImage& out) {
                out.resize(where.width, where.height, 3);
                for (int ch = 0; ch < 3; ++ch)
                    for (int y = 0; y < where.height; ++y)
                        for (int x = 0; x < where.width; ++x)
                            out.at(ch, x, y) = image.at(ch, where.x + x, where.y + y);
            });
        for (int node = 0; node < NoiseProfile::kNodes; ++node) {
            const auto n = std::size_t(node);
            const float luminance = spared.sigma[0][n] / profile.sigma[0][n];
            if (c.lowered) {
                EXPECT_GE(luminance, 0.8f) << "texture " << c.texture << ", brightness " << node;
                EXPECT_LE(luminance, 0.9f) << "texture " << c.texture << ", brightness " << node;
            } else {
                EXPECT_EQ(luminance, 1.0f) << "texture " << c.texture << ", coarse " << c.coarse << ", brightness " << node;
            }
            for (int channel = 1; channel < 3; ++channel)
                EXPECT_EQ(spared.sigma[std::size_t(channel)][n], profile.sigma[std::size_t(channel)][n]);
        }
    }
}

// White noise on a photograph flat at most brightnesses (autumn leaves on
// the ground, a night sky): the quiet end of its many flat tiles' residues
// read the luminance 2-5 % low. Its flat tiles tell it within 2.5 %, at
// both strengths.
TEST(NoiseProfileTest, WhiteNoiseOnMostlyFlatBrightnessesReadsItsLuminanceInFull)
{
    for (const float sigma : {0.01f, 0.03f}) {
        NoiseProfileEstimator estimator;
        std::mt19937 rng(21);
        std::normal_distribution<float> noise(0.0f, sigma);
        for (int i = 0; i < 480; ++i) {
            const float level = float(1 + i % 6) / float(NoiseProfile::kNodes - 1);
            FloatImage tile(32, 32, 3);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    for (int c = 0; c < 3; ++c)
                        tile.at(c, x, y) = fromP(level + noise(rng));
            estimator.addTile(tile);
        }
        const NoiseProfile profile = estimator.profile();
        for (int node = 1; node <= 5; ++node) {
            const float expected = sigma / std::sqrt(3.0f);
            EXPECT_NEAR(profile.sigma[0][std::size_t(node)], expected, 0.025f * expected)
                << "sigma " << sigma << ", brightness " << node;
        }
    }
}

TEST_F(NoiseReductionTest, TheMeasurementFindsTheNoiseOfEachBrightnessWhiteOrSpreadBesideTexture)
{
    // The landscape's sky, chart, skin, flat patch, ramp and shadows show
    // most brightnesses flat; the fine-texture scene only its flat patch,
    // its darker and brighter levels nothing but fur, foliage and fabric,
    // which once passed for half as much noise again. At each node the
    // measurement reports an area of, and that holds a good share of the
    // pixels, the noise profile's sigma is the generated noise's there
    // within the case's tolerance: white noise within 10 %; a camera's
    // noise, whose spread differs with the colour (more on the blue sky, less
    // on the dark grass), within 10 % demosaicked bilinearly and 14-15 % with
    // the gradient correction (at ISO 6400 the shadows' colour, which grows
    // faster than luminance's, once 16 % too low; at ISO 1600 in a full-size
    // frame the shadows' colour, which the quietest tiles show as their own
    // quiet colour, once 18 % too low, and on the denser grid of tiles a
    // frame of that size has, up to 15 % too high); and where only texture
    // shows a
    // brightness within 10-14 % (the brightest fabric once 18 % too noisy,
    // the darkest foliage and fur's colour, held near the flat patch's, once
    // 18 % too quiet).
    using samplegen::Demosaic;
    using samplegen::SceneKind;
    const struct {
        SceneKind scene;
        NoiseCase noise;
        double tolerance;
        int width = 720; // 4:3
    } cases[] = {
        {SceneKind::Landscape, {"landscape, gaussian 8", 8, 0, Demosaic::None}, 0.1},
        {SceneKind::Landscape, {"landscape, sensor ISO 1600", 0, 1600, Demosaic::None}, 0.1},
        {SceneKind::Landscape, {"landscape, camera ISO 400, gradient-corrected", 0, 400, Demosaic::GradientCorrected}, 0.15},
        {SceneKind::Landscape, {"landscape, camera ISO 1600, bilinear", 0, 1600, Demosaic::Bilinear}, 0.1},
        {SceneKind::Landscape, {"landscape, camera ISO 6400, gradient-corrected", 0, 6400, Demosaic::GradientCorrected}, 0.14},
        {SceneKind::Landscape, {"landscape, camera ISO 1600, gradient-corrected", 0, 1600, Demosaic::GradientCorrected}, 0.15, 1600},
        {SceneKind::FineTexture, {"texture, gaussian 8", 8, 0, Demosaic::None}, 0.1},
        {SceneKind::FineTexture, {"texture, camera ISO 400, gradient-corrected", 0, 400, Demosaic::GradientCorrected}, 0.14},
        {SceneKind::FineTexture, {"texture, camera ISO 1600, gradient-corrected", 0, 1600, Demosaic::GradientCorrected}, 0.12},
        {SceneKind::FineTexture, {"texture, camera ISO 6400, gradient-corrected", 0, 6400, Demosaic::GradientCorrected}, 0.1},
    };
    const char* channels[] = {"Y", "U", "V"};
    for (const auto& c : cases) {
        const int w = c.width, h = c.width * 3 / 4;
        const auto [clean, noisy] = framesOf(w, h, c.scene, c.noise);
        const NoiseByBrightness truth = generatedNoise(clean, noisy);
        const Measurement m = measuredNoise(noisy);
        int compared = 0;
        for (int node = 0; node < NoiseProfile::kNodes; ++node) {
            if (!m.measured[std::size_t(node)] || truth.count[std::size_t(node)] < std::size_t(w) * h / 20)
                continue;
            ++compared;
            for (int ch = 0; ch < 3; ++ch) {
                const double expected = truth.sigma[std::size_t(ch)][std::size_t(node)];
                EXPECT_NEAR(m.profile.sigma[std::size_t(ch)][std::size_t(node)], expected, c.tolerance * expected)
                    << c.noise.name << ", " << channels[ch] << " at brightness " << node << " / 7";
            }
        }
        EXPECT_GE(compared, c.scene == SceneKind::Landscape ? 4 : 3) << c.noise.name;
    }
}

TEST_F(NoiseReductionTest, OnCameraNoiseTheRecommendedStrengthGainsAndKeepsTexture)
{
    // A Bayer sensor's noise, demosaicked: the landscape gains at least the
    // margin over the noisy frame, and its skin (a smooth gradient) keeps no
    // noise as if it were texture, which at ISO 6400 once left it blotched;
    // on the fine-texture scene every texture keeps the share of its clean
    // energy where it stands clear of the noise (the top two thirds of each
    // region) and still gains, and the foliage's dark leaves of the most
    // contrast (its top third), which at ISO 6400 the noise reduction once
    // flattened as if they were noise, keep theirs.
    const int w = 480, h = 360;
    const struct {
        NoiseCase noise;
        double gain; // dB on the landscape
        double smooth; // the least SSIM on the landscape's skin
        double kept; // the least share of the clean texture energy
        double foliage; // the least share the foliage's top third keeps
    } cases[] = {
        {{"camera ISO 1600, gradient-corrected", 0, 1600, samplegen::Demosaic::GradientCorrected}, 6.0, 0.96, 0.5, 0.78},
        {{"camera ISO 1600, bilinear", 0, 1600, samplegen::Demosaic::Bilinear}, 6.0, 0.975, 0.5, 0.65},
        {{"camera ISO 6400, gradient-corrected", 0, 6400, samplegen::Demosaic::GradientCorrected}, 7.0, 0.915, 0.3, 0.16},
    };
    const samplegen::TextureLayout l = samplegen::textureLayout(w, h);
    const struct {
        const char* name;
        samplegen::Rect region;
    } textures[] = {{"fur", l.fur}, {"hair", l.hair}, {"fabric", l.fabric}, {"engraved", l.engraved}};
    for (const auto& c : cases) {
        const auto [clean, noisy] = framesOf(w, h, samplegen::SceneKind::Landscape, c.noise);
        const samplegen::RgbImage landscape = denoised(noisy, 100, 100);
        EXPECT_GT(samplegen::psnr(clean, landscape), samplegen::psnr(clean, noisy) + c.gain) << c.noise.name;
        EXPECT_GE(samplegen::ssim(clean, landscape, samplegen::sceneLayout(w, h).skinCenter), c.smooth) << c.noise.name;
        const auto [cleanTexture, noisyTexture] = framesOf(w, h, samplegen::SceneKind::FineTexture, c.noise);
        const samplegen::RgbImage out = denoised(noisyTexture, 100, 100);
        const samplegen::Rect leaves{l.foliage.x + 2, l.foliage.y + 2, l.foliage.width - 4, l.foliage.height / 3 - 2};
        EXPECT_GE(textureKept(cleanTexture, out, leaves), c.foliage) << "foliage, " << c.noise.name;
        for (const auto& t : textures) {
            const samplegen::Rect& r = t.region;
            const samplegen::Rect clear{r.x + 2, r.y + 2, r.width - 4, 2 * r.height / 3 - 2};
            EXPECT_GE(textureKept(cleanTexture, out, clear), c.kept) << t.name << ", " << c.noise.name;
            EXPECT_GT(samplegen::psnr(cleanTexture, out, r), samplegen::psnr(cleanTexture, noisyTexture, r) + 1.0)
                << t.name << ", " << c.noise.name;
        }
    }
}
