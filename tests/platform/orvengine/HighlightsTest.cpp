// Highlights pushed to white and beyond, in every tone path: each keeps its
// hue on the way and goes towards white, never turning into another hue or
// growing more colorful.
#include "EngineFixtures.h"

#include <orvengine/Target.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace orvtest;

namespace {

// Bright colors of photographs: a sunlit orange leaf, a pale evening sky, a
// sunset's salmon cloud, skin, a lit green, a saturated red.
constexpr std::array<std::array<int, 3>, 6> kPatches{{{230, 150, 50}, {150, 190, 230}, {240, 150, 120},
                                                      {220, 170, 140}, {140, 200, 90}, {220, 60, 50}}};
constexpr int kSide = 8;

ImagePtr patchImage()
{
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, kSide * int(kPatches.size()), kSide, "patches");
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide * int(kPatches.size()); ++x)
            for (int c = 0; c < 3; ++c)
                pixels.Row<std::uint8_t>(y)[3 * x + c] = std::uint8_t(kPatches[std::size_t(x / kSide)][std::size_t(c)]);
    return ImagePtr(Orv::CreateImageFromPixelData(pixels));
}

// Where an 8-bit sRGB color lies against white in CIE 1976 u'v': a color
// and white mixed in any shares lie on one line from white, so going towards
// white a color keeps its angle (its hue) and comes nearer.
struct Chromaticity {
    double hue;      // degrees about white
    double distance; // from white
};

Chromaticity chromaticityOf(const std::array<double, 3>& encoded)
{
    double linear[3];
    for (int c = 0; c < 3; ++c) {
        const double v = encoded[std::size_t(c)] / 255.0;
        linear[c] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    const double x = 0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2];
    const double y = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    const double z = 0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2];
    const double d = x + 15.0 * y + 3.0 * z;
    const double u = 4.0 * x / d - 0.1978, v = 9.0 * y / d - 0.4683;
    return {std::atan2(v, u) * 180.0 / 3.14159265358979323846, std::hypot(u, v)};
}

Orv::Dictionary group(const char* name, const Orv::Dictionary& inner)
{
    Orv::Dictionary d;
    d.SetValueForKey(name, Orv::Value(inner));
    return d;
}

struct Path {
    const char* name;
    Orv::Dictionary parameters;
};

std::vector<Path> paths()
{
    const auto hdr = [](double exposure, double contrast, double compression) {
        return group("HDRLumoToneMappingParams",
                     params({{"Exposure", Orv::Value(exposure)}, {"Contrast", Orv::Value(contrast)},
                             {"ToneCompression", Orv::Value(compression)}, {"strength", Orv::Value(0)},
                             {"styleStrength", Orv::Value(50)}}));
    };
    Orv::ValueArray highKey;
    highKey.Append(Orv::Value(group("HighKey", params({{"brightening", Orv::Value(100)}, {"softness", Orv::Value(0)}}))));
    const Orv::Dictionary whitePointIn = params({{"lowNodeX", Orv::Value(0.0)}, {"lowNodeY", Orv::Value(0.0)},
                                                 {"highNodeX", Orv::Value(0.7)}, {"highNodeY", Orv::Value(1.0)},
                                                 {"gamma", Orv::Value(0.0)}, {"points", Orv::Value(Orv::ValueArray())}});
    return {
        {"hdrlumo exposure +3.2 EV, contrast -67 %", hdr(3.2, -67, 50)},
        {"hdrlumo exposure +2 EV, contrast +30 %", hdr(2.0, 30, 50)},
        {"hdrlumo exposure +1 EV without tone compression", hdr(1.0, 0, 0)},
        {"tamberapp brightness, highlights and contrast",
         group("TamberParams", params({{"TamberBrightness", Orv::Value(100)}, {"LightingV3Highlights", Orv::Value(100)},
                                       {"TamberContrast", Orv::Value(40)}}))},
        {"colorlumo High Key", params({{"ColorLumoParams", Orv::Value(highKey)}})},
        {"levels and curves, white point pulled in", params({{"TamberLACPoints_RGB", Orv::Value(whitePointIn)}})},
    };
}

class HighlightsTest : public EngineTest, public ::testing::WithParamInterface<Path> {};

TEST_P(HighlightsTest, GoTowardsWhiteKeepingTheirHue)
{
    const ImagePtr image = patchImage();
    Orv::Agent agent(*image);
    Orv::Target* target = agent.AddTarget("Highlights", Orv::kCorrectionModeFinal, GetParam().parameters);
    ASSERT_NE(target, nullptr);
    Orv::PixelData out(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, image->Size(), "out");
    ASSERT_TRUE(target->ComputeOutputImage(out, nullptr));
    int pushed = 0;
    for (std::size_t p = 0; p < kPatches.size(); ++p) {
        SCOPED_TRACE(testing::Message() << "patch " << kPatches[p][0] << ", " << kPatches[p][1] << ", " << kPatches[p][2]);
        const std::uint8_t* px = out.Row<std::uint8_t>(kSide / 2) + 3 * (p * kSide + kSide / 2);
        const std::array<double, 3> before{double(kPatches[p][0]), double(kPatches[p][1]), double(kPatches[p][2])};
        const std::array<double, 3> after{double(px[0]), double(px[1]), double(px[2])};
        const double top = std::max({after[0], after[1], after[2]});
        if (top < 250.0)
            continue; // not pushed to white
        ++pushed;
        const Chromaticity from = chromaticityOf(before), to = chromaticityOf(after);
        const auto shown = [&] { return testing::Message() << "came out as " << after[0] << ", " << after[1] << ", " << after[2]; };
        // Still colored: the hue it had (8-bit levels of a pale color turn
        // it by a degree or two).
        if (to.distance > 0.01) {
            const double turn = std::abs(to.hue - from.hue);
            EXPECT_LE(std::min(turn, 360.0 - turn), 4.0) << shown();
        }
        EXPECT_LE(to.distance, from.distance + 0.002) << shown();
    }
    EXPECT_GE(pushed, 2) << "the path should push bright colors to white";
}

INSTANTIATE_TEST_SUITE_P(TonePaths, HighlightsTest, ::testing::ValuesIn(paths()), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
});

} // namespace
