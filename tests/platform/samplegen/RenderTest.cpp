/*
 * Renders synthetic frames and compares their pixels with the values the library's own chart,
 * response curve and noise model predict. Most tests start from one shared set of options, change
 * a few fields, render, and measure a rectangle taken from the scene layout for the same frame
 * size. Float frames are compared directly in linear light, while integer frames hold encoded
 * values and are decoded, or compared with encoded references. Noise is switched off where exact
 * values matter and left on where its statistics are the subject.
 */
#include "ImageStats.h"
#include "samplegen/CameraNoise.h"
#include "samplegen/CameraResponse.h"
#include "samplegen/ColorChart.h"
#include "samplegen/Render.h"
#include "samplegen/Scene.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

namespace samplegen {
namespace {

using stats::measure;
using stats::Stats;
using stats::measureChannel;

// Noise is on and the seed fixed by default, so two calls that differ only in sample type describe
// the same noisy frame. The 600 x 400 size is repeated as literals in the layout calls and the
// vignetting geometry below.
RenderOptions options(SampleType type, std::uint64_t seed = 7, bool noise = true)
{
    RenderOptions o;
    o.width = 600;
    o.height = 400;
    o.sampleType = type;
    o.seed = seed;
    o.noise.enabled = noise;
    return o;
}

bool sameBytes(const RgbImage& a, const RgbImage& b)
{
    // The size test comes first so that memcmp cannot read past the smaller buffer. Float frames
    // are compared bit for bit, with no tolerance.
    return a.sizeBytes() == b.sizeBytes() && std::memcmp(a.data(), b.data(), a.sizeBytes()) == 0;
}

} // namespace

// This stands outside the unnamed namespace because GoogleTest finds PrintTo by argument-dependent
// lookup, which searches the namespace of SampleType itself.
void PrintTo(SampleType type, std::ostream* os) { *os << 8 * bytesPerSample(type) << "-bit"; }

namespace {

class RenderDeterminism : public ::testing::TestWithParam<SampleType> {};

// The same options give the same bytes however the rows are shared out.
TEST_P(RenderDeterminism, SameSeedGivesSameBytesOnAnyThreadCount)
{
    for (Demosaic method : {Demosaic::None, Demosaic::GradientCorrected}) {
        RenderOptions one = options(GetParam());
        one.threads = 1;
        one.sensor.demosaic = method;
        // Copied after the demosaicking is set, so the two renders differ in nothing but the
        // thread count. Seven does not divide the 400 rows evenly (7 x 57 = 399), which leaves an
        // uneven share.
        RenderOptions many = one;
        many.threads = 7;
        EXPECT_TRUE(sameBytes(render(one), render(many)));
    }
}

// A seed changes the noise and nothing else: without noise every seed gives
// the same frame; with noise two seeds differ by zero-mean noise that is
// uncorrelated between them.
TEST_P(RenderDeterminism, DifferentSeedChangesTheNoiseOnly)
{
    EXPECT_TRUE(sameBytes(render(options(GetParam(), 1, false)), render(options(GetParam(), 2, false))));

    // Float32 whatever the test parameter, because the sums below subtract a linear radiance from
    // the samples.
    const RgbImage a = render(options(SampleType::Float32, 1));
    const RgbImage b = render(options(SampleType::Float32, 2));
    EXPECT_FALSE(sameBytes(a, b));
    const Rect flat = sceneLayout(600, 400).flatPatch;
    double sumDiff = 0.0, sumProduct = 0.0, sumA2 = 0.0;
    long n = 0;
    for (int y = flat.y; y < flat.y + flat.height; ++y)
        for (int x = flat.x; x < flat.x + flat.width; ++x) {
            // Deviation from the known radiance rather than from a measured mean, so a bias common
            // to both frames would show up in the product sum.
            const double da = a.normalized(x, y, 1) - kFlatPatchRadiance;
            const double db = b.normalized(x, y, 1) - kFlatPatchRadiance;
            sumDiff += da - db;
            sumProduct += da * db;
            sumA2 += da * da;
            ++n;
        }
    const double sigma = std::sqrt(sumA2 / n);
    // For independent noise the mean of da - db has a standard error of sigma * sqrt(2 / n), so
    // this bound lies about 3.5 standard errors out.
    EXPECT_NEAR(sumDiff / n, 0.0, 5.0 * sigma / std::sqrt(n));
    // Dividing by the first frame's power alone gives the correlation as long as both frames have
    // the same noise level.
    EXPECT_NEAR(sumProduct / sumA2, 0.0, 0.05); // correlation
}

// The suffix leaves out the hyphen that PrintTo writes, since GoogleTest accepts only letters,
// digits and underscores in parameter names.
INSTANTIATE_TEST_SUITE_P(Types, RenderDeterminism,
                         ::testing::Values(SampleType::UInt8, SampleType::UInt16, SampleType::Float32),
                         [](const auto& info) { return std::to_string(8 * bytesPerSample(info.param)) + "bit"; });

// Noise-free 0 EV frames show each patch at its documented value, exactly in
// 8-bit and within rounding in 16-bit and float.
TEST(ColorChart, PatchesHoldTheirDocumentedValues)
{
    const RgbImage image8 = render(options(SampleType::UInt8, 1, false));
    const RgbImage image16 = render(options(SampleType::UInt16, 1, false));
    const RgbImage linear = render(options(SampleType::Float32, 1, false));
    const SceneLayout layout = sceneLayout(600, 400);
    const auto& patches = chartPatches();
    for (std::size_t p = 0; p < patches.size(); ++p)
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(std::string(patches[p].name) + " channel " + std::to_string(c));
            // Scaling a normalised float back to 0..255 can miss the integer by a rounding error,
            // so it is rounded before the exact comparison. Minimum and maximum both equal to the
            // expected value mean that every pixel of the patch has it.
            const Stats s8 = measureChannel(image8, layout.patches[p], c, [](float v) { return std::round(v * 255.0); });
            EXPECT_EQ(s8.min, patches[p].encoded[c]);
            EXPECT_EQ(s8.max, patches[p].encoded[c]);
            const Stats s16 = measureChannel(image16, layout.patches[p], c, [](float v) { return v * 65535.0; });
            // 257 is 65535 / 255, which carries an 8-bit code to the same fraction of full scale:
            // 128 becomes 32896. The tolerance is one 16-bit step.
            EXPECT_NEAR(s16.min, patches[p].encoded[c] * 257.0, 1.0);
            EXPECT_NEAR(s16.max, patches[p].encoded[c] * 257.0, 1.0);
            const Stats sf = measureChannel(linear, layout.patches[p], c);
            EXPECT_FLOAT_EQ(sf.min, patches[p].linear[c]);
            EXPECT_FLOAT_EQ(sf.max, patches[p].linear[c]);
        }
}

TEST(CameraResponse, DecodeInvertsEncodeAndClipsAtBothEnds)
{
    // The tolerance is relative, so the darkest value is held as tightly as the brightest.
    for (float linear : {0.005f, 0.02f, 0.18f, 0.5f, 0.95f})
        EXPECT_NEAR(CameraResponse::decode(CameraResponse::encode(linear)), linear, linear * 1e-4f);
    EXPECT_EQ(CameraResponse::encode(CameraResponse::kBlackLevel), 0.0f);
    EXPECT_EQ(CameraResponse::encode(-1.0f), 0.0f);
    EXPECT_EQ(CameraResponse::encode(CameraResponse::kWhiteLevel), 1.0f);
    EXPECT_EQ(CameraResponse::encode(7.0f), 1.0f);
    float previous = 0.0f;
    const float range = CameraResponse::kWhiteLevel - CameraResponse::kBlackLevel;
    // Steps strictly between black and white level, where the curve must keep rising. Starting
    // from 0, the encoded black level, makes the first step count too.
    for (int i = 1; i < 1000; ++i) {
        const float e = CameraResponse::encode(CameraResponse::kBlackLevel + range * i / 1000.0f);
        EXPECT_GT(e, previous) << i;
        previous = e;
    }
}

struct NoiseCase {
    int iso;
    double ev;
};

// Here the unnamed namespace is the right place, because NoiseCase is declared in it and lookup
// follows the type.
void PrintTo(const NoiseCase& c, std::ostream* os) { *os << "ISO " << c.iso << " at " << c.ev << " EV"; }

class FlatPatchNoise : public ::testing::TestWithParam<NoiseCase> {};

// The flat patch's measured noise, per channel, as luminance (mean of the
// channels) and as chroma (difference of two channels), matches the
// documented model at the patch's signal.
TEST_P(FlatPatchNoise, MatchesTheDocumentedLevel)
{
    RenderOptions o = options(SampleType::Float32, 11);
    o.width = 1200;
    o.height = 800;
    o.noise.iso = GetParam().iso;
    o.ev = GetParam().ev;
    const RgbImage image = render(o);
    const Rect flat = sceneLayout(o.width, o.height).flatPatch;
    // Each EV doubles the light: -3 EV gives an eighth of the patch radiance, +1.5 EV about 2.83
    // times it.
    const float signal = kFlatPatchRadiance * static_cast<float>(std::exp2(o.ev));
    for (int c = 0; c < 3; ++c) {
        const Stats s = measureChannel(image, flat, c);
        EXPECT_NEAR(s.mean, signal, 0.01 * signal) << "channel " << c;
        EXPECT_NEAR(s.sigma, o.noise.sigma(signal), 0.04 * o.noise.sigma(signal)) << "channel " << c;
    }
    // Luminance and chroma are checked besides the single channels because per-channel sigma
    // cannot show noise shared between channels. Independent channels would give sigma / sqrt(3)
    // here and sigma * sqrt(2) for the difference; shared noise raises the first and lowers the
    // second.
    const Stats luma = measure(image, flat, [](const float* rgb) { return (rgb[0] + rgb[1] + rgb[2]) / 3.0; });
    EXPECT_NEAR(luma.sigma, o.noise.lumaSigma(signal), 0.04 * o.noise.lumaSigma(signal));
    const Stats chroma = measure(image, flat, [](const float* rgb) { return rgb[0] - rgb[1]; });
    EXPECT_NEAR(chroma.sigma, o.noise.chromaDifferenceSigma(signal), 0.04 * o.noise.chromaDifferenceSigma(signal));
}

INSTANTIATE_TEST_SUITE_P(IsoAndSignal, FlatPatchNoise,
                         ::testing::Values(NoiseCase{100, 0.0}, NoiseCase{400, 0.0}, NoiseCase{1600, 0.0},
                                           NoiseCase{400, -3.0}, NoiseCase{400, 1.5}),
                         [](const auto& info) {
                             // Whole tenths keep the point and the minus sign out of the test
                             // name: 1.5 EV gives Iso400_Ev15tenths and -3 EV gives
                             // Iso400_EvMinus30tenths.
                             const int tenths = static_cast<int>(std::lround(info.param.ev * 10));
                             return "Iso" + std::to_string(info.param.iso) + (tenths < 0 ? "_EvMinus" : "_Ev") +
                                    std::to_string(std::abs(tenths)) + "tenths";
                         });

// A Bayer sensor's noise, demosaicked and white-balanced: on the flat patch
// each channel's noise is what cameraNoiseSigma gives (the channel with the
// largest gain the noisiest), its mean the patch's signal, and the noise is
// spread over neighbouring pixels (2 x 2 means keep well over half of it,
// where white noise keeps half).
TEST(CameraNoise, FlatPatchHasTheGivenPerChannelLevelsAndSpreadNoise)
{
    for (Demosaic method : {Demosaic::Bilinear, Demosaic::GradientCorrected}) {
        RenderOptions o = options(SampleType::Float32, 5);
        o.width = 1200;
        o.height = 800;
        o.noise.iso = 1600;
        o.sensor.demosaic = method;
        const RgbImage image = render(o);
        // Inside, where no pixel is interpolated from samples beyond the patch.
        const Rect flat = sceneLayout(o.width, o.height).flatPatch.inset(3);
        const std::array<float, 3> signal{kFlatPatchRadiance, kFlatPatchRadiance, kFlatPatchRadiance};
        float sigma[3];
        for (int c = 0; c < 3; ++c) {
            // The prediction takes the signal of all three channels, not just the one asked for.
            sigma[c] = cameraNoiseSigma(o.noise, o.sensor, c, signal);
            const Stats s = measureChannel(image, flat, c);
            EXPECT_NEAR(s.mean, kFlatPatchRadiance, 0.01 * kFlatPatchRadiance) << "channel " << c;
            EXPECT_NEAR(s.sigma, sigma[c], 0.05 * sigma[c]) << "channel " << c << ", demosaicking " << int(method);
            // 2 x 2 means of the channel.
            double sum = 0.0, sum2 = 0.0;
            int n = 0;
            // Blocks do not overlap, and the y + 1 and x + 1 bounds drop an odd last row or column
            // instead of reading beyond the patch.
            for (int y = flat.y; y + 1 < flat.y + flat.height; y += 2)
                for (int x = flat.x; x + 1 < flat.x + flat.width; x += 2, ++n) {
                    const double m = 0.25 * (image.normalized(x, y, c) + image.normalized(x + 1, y, c) +
                                             image.normalized(x, y + 1, c) + image.normalized(x + 1, y + 1, c));
                    sum += m;
                    sum2 += m * m;
                }
            // The mean of four independent samples has half their sigma, so 0.6 is a limit that
            // unspread noise would miss.
            EXPECT_GT(std::sqrt(sum2 / n - (sum / n) * (sum / n)), 0.6 * s.sigma) << "channel " << c;
        }
        // These compare the predicted levels, which the loop above has already tied to the
        // measured ones within 5 %.
        EXPECT_GT(sigma[2], sigma[1]);
        EXPECT_GT(sigma[0], sigma[1]);
    }
}

// Without noise a flat colour comes through the mosaic and either
// demosaicking as it is.
TEST(CameraNoise, AFlatColourPassesTheMosaicUnchanged)
{
    for (Demosaic method : {Demosaic::Bilinear, Demosaic::GradientCorrected}) {
        RenderOptions plain = options(SampleType::Float32, 1, false);
        RenderOptions mosaicked = plain;
        mosaicked.sensor.demosaic = method;
        const RgbImage a = render(plain), b = render(mosaicked);
        // Inset for the same reason as in the test before: near the edge, interpolation would mix
        // in neighbouring colours.
        const Rect flat = sceneLayout(plain.width, plain.height).flatPatch.inset(3);
        for (int c = 0; c < 3; ++c)
            for (int y = flat.y; y < flat.y + flat.height; ++y)
                for (int x = flat.x; x < flat.x + flat.width; ++x)
                    ASSERT_NEAR(b.normalized(x, y, c), a.normalized(x, y, c), 1e-5f) << x << ", " << y;
    }
}

TEST(EncodedNoise, MatchesTheLinearModelAfterDecoding)
{
    RenderOptions o = options(SampleType::UInt16, 3);
    o.width = 1200;
    o.height = 800;
    const RgbImage image = render(o);
    const Rect flat = sceneLayout(o.width, o.height).flatPatch;
    // Each sample is decoded before the statistics are taken, so sigma comes out in linear units
    // and can be set against the model directly.
    const Stats s = measureChannel(image, flat, 1, [](float v) { return CameraResponse::decode(v); });
    EXPECT_NEAR(s.sigma, o.noise.sigma(kFlatPatchRadiance), 0.05 * o.noise.sigma(kFlatPatchRadiance));
}

// 8-bit and 16-bit frames of the same options are one encoding quantised
// twice; the float frame is the same signal before encoding.
TEST(SampleDepths, AgreeAfterScaling)
{
    // All three share the default seed with noise on, so the comparison covers noisy pixels and
    // not only flat colours.
    const RgbImage image8 = render(options(SampleType::UInt8));
    const RgbImage image16 = render(options(SampleType::UInt16));
    const RgbImage linear = render(options(SampleType::Float32));
    double worst8 = 0.0, worstLinear = 0.0;
    for (int y = 0; y < image8.height(); ++y)
        for (int x = 0; x < image8.width(); ++x)
            for (int c = 0; c < 3; ++c) {
                const double v16 = image16.normalized(x, y, c);
                worst8 = std::max(worst8, std::abs(image8.normalized(x, y, c) - v16));
                // The linear sample goes through the response here, which also clips it at both
                // ends just as the integer frame's values are limited.
                worstLinear = std::max(worstLinear, std::abs(CameraResponse::encode(linear.normalized(x, y, c)) - v16));
            }
    // Each depth may be off by half of its own step, about 0.00196 for 8 bits and 0.0000076 for
    // 16, and the last term allows for float rounding.
    EXPECT_LE(worst8, 0.5 / 255.0 + 0.5 / 65535.0 + 1e-7);
    EXPECT_LE(worstLinear, 1.0 / 65535.0);
}

// Lens falloff multiplies the signal by 1 / (1 + v r^2)^2.
TEST(Vignetting, DarkensTowardsTheCornersAsDocumented)
{
    // Without noise, and in linear samples, the ratio of the two frames at a pixel is the falloff
    // factor itself.
    RenderOptions plain = options(SampleType::Float32, 1, false);
    RenderOptions vignetted = plain;
    vignetted.vignetting = 0.4f;
    const RgbImage a = render(plain);
    const RgbImage b = render(vignetted);
    // Radii are measured in units of the half diagonal, about 360.6 pixels, so r is 1 at the very
    // corner of the frame.
    const double halfDiagonal = std::hypot(300.0, 200.0);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{299, 199}, std::pair{599, 399}, std::pair{450, 310}}) {
        // The 0.5 moves to the pixel's centre. Pixel (0, 0) has r2 of about 0.996 and so keeps
        // about 0.511 of its light, while (299, 199), next to the frame centre, keeps practically
        // all of it.
        const double r2 = (std::pow(x + 0.5 - 300.0, 2) + std::pow(y + 0.5 - 200.0, 2)) / (halfDiagonal * halfDiagonal);
        const double expected = 1.0 / std::pow(1.0 + 0.4 * r2, 2);
        EXPECT_NEAR(b.normalized(x, y, 1) / a.normalized(x, y, 1), expected, 1e-5) << x << "," << y;
    }
}

} // namespace
} // namespace samplegen
