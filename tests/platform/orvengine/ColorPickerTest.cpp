// The color picker's conversion, measured where it counts: a patch of the
// first color rendered with the sliders it gives comes out as the second.
#include "EngineFixtures.h"

#include <orvengine/ColorPicker.h>
#include <testsupport/OrvRef.h>

#include "render/ColorManagement.h"

#include <cmath>

using namespace orvtest;
using Orv::Dictionary;
using Orv::Value;

namespace {

using Rgb8 = std::array<std::uint8_t, 3>;

// Channels are scaled from bytes to the 0 to 1 range and stay gamma-encoded, so 200 becomes about
// 0.784.
Orv::Color srgb(const Rgb8& c)
{
    return Orv::Color(Orv::ColorSpace::sRGBColorSpace(), c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f);
}

double distance(const Rgb8& a, const std::uint8_t* b)
{
    // This is the straight-line distance in 8-bit steps, so the limits in the tests below read as
    // levels. The pointer must give at least three bytes.
    return std::hypot(double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2]);
}

// A control point in the middle of the patch with the sliders.
Dictionary controlPoint(const Dictionary& sliders)
{
    const Dictionary point =
        params({{"Type", Value("RadialGradient")}, {"Center", pointValue(0.5, 0.5)}, {"Radius", Value(0.3)}});
    Orv::ValueArray list;
    list.Append(Value(localAdjustment({point}, sliders)));
    return params({{"LocalParametersV2", Value(list)}});
}

// The middle pixel of a patch of the color rendered with the parameters.
Rgb8 rendered(const Rgb8& color, const Dictionary& parameters)
{
    const ImagePtr patch = flatImage(48, 32, color);
    const std::vector<std::uint8_t> out = renderFinal(*patch, parameters);
    // Row 16, column 24 of a 48-pixel row gives (16 * 48 + 24) * 3 = 2376. This relies on the
    // output having the patch's size and three tightly packed bytes per pixel, and it lands on the
    // control point's center at 0.5, 0.5.
    const std::size_t middle = (16 * 48 + 24) * 3;
    return {out[middle], out[middle + 1], out[middle + 2]};
}

void expectWithinRanges(const Dictionary& sliders)
{
    // The comparison is of whole ordered lists, so a missing slider, an additional one or a
    // different key order fails. A new slider has to be entered here at its alphabetical place.
    const std::vector<std::string> keys{"TamberBlue",  "TamberBrightness", "TamberGreen",
                                        "TamberHue",   "TamberRed",        "TamberSaturation"};
    EXPECT_EQ(sliders.GetKeys(), keys);
    for (const std::string& key : keys) {
        const double v = sliders.GetValueForKey(key).AsDouble();
        // Hue is an angle and may go half a turn either way, while the other five sliders end at
        // 100 on both sides.
        const double limit = key == "TamberHue" ? 180 : 100;
        EXPECT_LE(std::abs(v), limit) << key;
    }
}

} // namespace

TEST(ColorPicker, TheSlidersCarryAPatchOfOneColorCloseToTheOther)
{
    const struct {
        const char* what;
        Rgb8 from, to;
    } cases[] = {
        {"skin, warmer", {200, 150, 120}, {215, 150, 100}}, {"sky to teal", {90, 140, 200}, {70, 160, 170}},
        {"gray, lighter", {128, 128, 128}, {170, 170, 170}}, {"red to orange", {200, 40, 40}, {220, 120, 40}},
        {"green, darker", {60, 120, 50}, {40, 90, 40}},     {"blue to purple", {40, 50, 140}, {110, 50, 150}},
    };
    for (const auto& c : cases) {
        const Dictionary sliders = Orv::ConvertTamberColorPickerParameter(srgb(c.from), srgb(c.to));
        expectWithinRanges(sliders);
        // The distance without any correction is the yardstick. For the skin pair it is hypot(15,
        // 0, 20) = 25, so the relative limit is 2.5 levels; the other pairs lie further apart,
        // which makes the absolute limit of 2 the tighter one in this table.
        const double before = distance(c.to, c.from.data());
        const Rgb8 moved = rendered(c.from, controlPoint(sliders));
        const double after = distance(c.to, moved.data());
        EXPECT_LT(after, 0.1 * before) << c.what << ": " << before << " -> " << after << " " << sliders.StringRepr();
        EXPECT_LE(after, 2.0) << c.what;
        // The same sliders applied to the whole image do the same.
        Dictionary global;
        global.SetValueForKey("TamberParams", Value(sliders));
        EXPECT_LE(distance(moved, rendered(c.from, global).data()), 1.5) << c.what;
    }
}

TEST(ColorPicker, AColorOutOfReachIsApproachedAsFarAsTheSlidersGo)
{
    const struct {
        Rgb8 from, to;
    } cases[] = {{{0, 0, 0}, {255, 255, 255}}, {{250, 250, 250}, {10, 10, 10}}, {{128, 128, 128}, {255, 0, 0}}};
    for (const auto& c : cases) {
        const Dictionary sliders = Orv::ConvertTamberColorPickerParameter(srgb(c.from), srgb(c.to));
        expectWithinRanges(sliders);
        // No closeness is asked for here, just that the result is not further from the target than
        // the starting color. The added 1 leaves a level for rounding in the 8-bit output.
        EXPECT_LE(distance(c.to, rendered(c.from, controlPoint(sliders)).data()), distance(c.to, c.from.data()) + 1)
            << int(c.from[0]) << " -> " << int(c.to[0]);
    }
}

TEST(ColorPicker, ColorsAreReadInTheirOwnSpaces)
{
    // The same two colors, once as sRGB and once in linear light.
    const auto& linearIcc = Orv::render::Profile::linearWorking()->iccBytes();
    testsupport::OrvRef<Orv::ColorSpace> linear(new Orv::ColorSpace(linearIcc.data(), linearIcc.size()));
    // A failed profile has to end the test here, or it would show up further down as a puzzling
    // difference between sliders.
    ASSERT_TRUE(linear->IsProfileCreated());
    auto decode = [](std::uint8_t v) {
        const float e = v / 255.0f;
        // This undoes the sRGB transfer curve, with its straight part near black. Byte 90 is 0.353
        // encoded and about 0.102 in linear light.
        return e <= 0.04045f ? e / 12.92f : std::pow((e + 0.055f) / 1.055f, 2.4f);
    };
    const Rgb8 from{90, 140, 200}, to{70, 160, 170};
    // Decoding changes the tone curve but not the primaries, so the two descriptions mean the same
    // color as long as the linear profile shares sRGB's primaries.
    auto inLinear = [&](const Rgb8& c) { return Orv::Color(linear.get(), decode(c[0]), decode(c[1]), decode(c[2])); };
    const Dictionary a = Orv::ConvertTamberColorPickerParameter(srgb(from), srgb(to));
    const Dictionary b = Orv::ConvertTamberColorPickerParameter(inLinear(from), inLinear(to));
    for (const std::string& key : a.GetKeys())
        EXPECT_NEAR(a.GetValueForKey(key).AsDouble(), b.GetValueForKey(key).AsDouble(), 0.5) << key;
}
