// The correction groups on generated scenes: each renders the same pixels
// in a sub-image as in the whole render at every level, and changes what it
// should while it leaves the rest.
#include "EngineFixtures.h"
#include "RenderHelpers.h"

#include "corrections/Hsl.h"
#include "render/Kernels.h"
#include "engine/Parameters.h"

#include <samplegen/Render.h>
#include <samplegen/Scene.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace orvtest;
using Orv::Dictionary;
using Orv::Value;
using Orv::ValueArray;

namespace {

// The scene and the layouts computed in the tests must use the same size, because patch rectangles
// are looked up by position in the picture.
constexpr int kWidth = 360, kHeight = 240;

// An iso of 0 gives a noiseless scene. Tests that measure noise reduction or sharpening pass a
// positive iso, while those comparing exact colors mostly leave it at 0.
Rgb8 scene(int iso = 0, int w = kWidth, int h = kHeight)
{
    samplegen::RenderOptions options;
    options.width = w;
    options.height = h;
    options.noise.enabled = iso > 0;
    if (iso > 0)
        options.noise.iso = iso;
    return Rgb8(samplegen::render(options));
}

// Going through the engine's own parameter reader means the tests cover the dictionary keys as
// well as the rendering. The preview flag matters for display modes and raster masks, which are
// expected to vanish when it is false.
RenderSettings settingsOf(const Dictionary& parameters, const SourceImage& source, bool preview = true)
{
    return Orv::engine::readSettings(parameters, source, preview).render;
}

Value list(std::initializer_list<Value> values)
{
    ValueArray a;
    for (const Value& v : values)
        a.Append(v);
    return Value(a);
}

// The end nodes sit at x = 0 and x = 1 and just their heights vary, so curveChannel(0, 1) is the
// identity. The pairs are the inner points as x and y, for example {0.5, 0.8} lifts the middle.
Dictionary curveChannel(double lowY, double highY, std::initializer_list<std::pair<double, double>> points = {},
                        double gamma = 0)
{
    ValueArray middle;
    for (const auto& [x, y] : points)
        middle.Append(Value(params({{"X", Value(x)}, {"Y", Value(y)}})));
    return params({{"lowNodeX", Value(0.0)}, {"lowNodeY", Value(lowY)}, {"highNodeX", Value(1.0)},
                   {"highNodeY", Value(highY)}, {"points", Value(middle)}, {"gamma", Value(gamma)}});
}

// Each row is red, green, blue and the slider's value. With the prefix "Quell", {255, 0, 0, 200}
// sets QuellColorRed to 255 and the named slider to 200. The c_str() pointers refer to temporaries
// that last until the end of the full expression, so params has to be called within it.
Dictionary ranges(const std::string& prefix, const std::string& slider, std::initializer_list<std::array<int, 4>> list)
{
    ValueArray a;
    for (const auto& r : list)
        a.Append(Value(params({{(prefix + "ColorRed").c_str(), Value(r[0])},
                               {(prefix + "ColorGreen").c_str(), Value(r[1])},
                               {(prefix + "ColorBlue").c_str(), Value(r[2])},
                               {slider.c_str(), Value(r[3])}})));
    return params({{"ColorRanges", Value(a)}});
}

// Both selectivities are 0 so that the mask depends on the distance from the center and not on the
// colors under it. The id is what RasterizationMaskArray refers to.
Dictionary localPoint(const char* id, double x, double y, double radius)
{
    Dictionary la = localAdjustment({params({{"Type", Value("RadialGradient")}, {"Center", pointValue(x, y)},
                                             {"Radius", Value(radius)}, {"LuminanceSelectivity", Value(0)},
                                             {"ChrominanceSelectivity", Value(0)}})},
                                    params({{"TamberBrightness", Value(40)}}));
    la.SetValueForKey("Id", Value(id));
    return la;
}

// The result is the single worst channel value in the rectangle, so one stray pixel is enough to
// fail a limit. Both images must cover the rectangle, which is not clipped.
double maxDifference(const Planes& a, const Planes& b, PixelRect r)
{
    double m = 0;
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x)
            for (int c = 0; c < 3; ++c)
                m = std::max(m, double(std::abs(a.at(c, x, y) - b.at(c, x, y))));
    return m;
}

PixelRect whole(const Planes& p)
{
    return {0, 0, p.width, p.height};
}

// The inset keeps a patch's border out of the measurement, where filters with a radius mix in the
// neighbours. A patch 20 pixels wide is measured over 14, and one of 6 or less would leave
// nothing.
PixelRect rectOf(const samplegen::Rect& r, int inset = 3)
{
    return {r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset};
}

// The name also becomes part of the test's name, so it must be unique and consist of letters,
// digits or underscores.
struct GroupCase {
    const char* name;
    Dictionary parameters;
    // The coarsest level where it shows (sharpening finer than a pixel of a
    // level is left out there).
    int shownUpToLevel = 2;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GroupCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const GroupCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each entry switches on one group strongly enough to pass the visibility limit of 0.004. The
// three entries ending in 1 rest on output sharpening, whose effect is not expected at level 2. A
// new group gets both checks of the parameterized test by being added here.
std::vector<GroupCase> groupCases()
{
    Dictionary hdrCurves = params({{"lacdataRGB", Value(curveChannel(0.05, 0.9, {{0.5, 0.6}}))},
                                   {"lacdataSmartBrightness", Value(curveChannel(0.0, 1.0, {{0.3, 0.45}}))}});
    Dictionary mono = params({{"FilmTypes", Value(params({{"lacdata", Value(curveChannel(0.1, 0.95, {{0.4, 0.3}}))},
                                                          {"grainSliderStrength", Value(20)}}))}});
    return {
        {"ColorRangesNoise", params({{"QuellNoiseReduceMethod", Value("Color Ranges")},
                                    {"QuellColorRangeParams", Value(ranges("Quell", "QuellContrastNoise",
                                                                           {{255, 0, 0, 200}, {0, 0, 255, 20}}))}})},
        {"ColorRangesSharpening",
         params({{"OutputSharpeningStrength", Value(100)}, {"OutputRazodivazSharpeningMethod", Value("Color Ranges")},
                 {"OutputRazodivazColorRangeParams",
                  Value(ranges("OutputRazodivaz", "OutputRazodivazColorStrength", {{255, 0, 0, 200}, {0, 0, 255, 0}}))}}),
         1},
        {"Debanding", params({{"QuellDebanding", Value(true)}, {"QuellDebandingStrength", Value(150)}})},
        {"HazeRemoval", params({{"HazeRemovalActive", Value(true)}, {"DehazingValue", Value(80)}})},
        {"WhiteBalance", params({{"WhiteBalanceRGBActive", Value(true)}, {"WhiteBalanceRGBTemperature", Value(3500)}})},
        {"LevelsAndCurves", params({{"HDRLumoToneMappingParams",
                                     Value(params({{"LevelsAndCurves", Value(hdrCurves)}}))}})},
        {"FilmCurveAndGrain", params({{"DuvuroLumoParams", Value(mono)}})},
        {"SharpeningWeights", params({{"VorUduzorariStrength", Value(80)}, {"VorUduzorariEdgeBalance", Value(60)},
                                      {"OutputSharpeningStrength", Value(100)}, {"AdaptiveSharpening", Value(70)},
                                      {"OutputRazodivazDevice", Value("Halftone")},
                                      {"OutputRazodivazPrintingWidth", Value(100)},
                                      {"OutputRazodivazHalftonePrinterResolution", Value(85)}}),
         1},
        {"NoiseMask", params({{"QuellContrastNoise", Value(150)}, {"QuellColorNoise", Value(150)},
                              {"DisplayModeActive", Value(true)}, {"DisplayModeOption", Value("QuellContrastNoiseMask")}})},
        {"SharpeningOverlay", params({{"OutputSharpeningStrength", Value(150)}, {"DisplayModeActive", Value(true)},
                                      {"DisplayModeOption", Value("OutputRazodivazEffectOverlay")}}),
         1},
        {"RasterMask", params({{"LocalParametersV2", list({Value(localPoint("7", 0.4, 0.5, 0.25))})},
                               {"RasterizationMaskArray", list({Value("7")})}})},
    };
}

class CorrectionGroupTest : public ::testing::TestWithParam<GroupCase> {};

// For each rotation and level the whole picture is rendered once with the group, then compared
// with a render that lacks it and with a sub-image rendered by itself. The second comparison
// catches filters that read too small a margin and patterns or statistics that depend on the
// requested area.
TEST_P(CorrectionGroupTest, ChangesTheRenderAndASubImageIsTheSameAreaOfTheWhole)
{
    const Rgb8 img = scene(800);
    const SourceImage source = img.source();
    const RenderSettings plain;
    for (int rotation : {0, 1}) {
        Dictionary p = GetParam().parameters;
        p.SetValueForKey("OutputRotation", Value(rotation));
        const RenderSettings s = settingsOf(p, source);
        for (int level : {0, 1, 2}) {
            const Planes all = render(source, s, level);
            // The reference carries the rotation and nothing else, so both images have the same
            // shape and the turn itself does not count as a change.
            RenderSettings turned;
            turned.rotation = rotation;
            if (level <= GetParam().shownUpToLevel)
                EXPECT_GT(maxDifference(all, render(source, turned, level), whole(all)), 0.004)
                    << "level " << level << " changes nothing";
            // The area starts away from the origin and ends before the far edges, so it has
            // neighbours on all four sides. For a 360 by 240 render it is 120 by 120 pixels at
            // (120, 60).
            const PixelRect area{all.width / 3, all.height / 4, all.width / 3, all.height / 2};
            const Planes part = render(source, s, level, area);
            double worst = 0;
            for (int y = 0; y < area.height; ++y)
                for (int x = 0; x < area.width; ++x)
                    for (int c = 0; c < 3; ++c)
                        worst = std::max(worst, double(std::abs(part.at(c, x, y) - all.at(c, area.x + x, area.y + y))));
            // The limit is far below an 8-bit step of about 0.0039, so it leaves room for float
            // rounding and nothing more.
            EXPECT_LT(worst, 1e-5) << "rotation " << rotation << " level " << level;
        }
    }
}

// The generator replaces the numeric suffixes with the case names, so a single group can be picked
// with a test filter.
INSTANTIATE_TEST_SUITE_P(Groups, CorrectionGroupTest, ::testing::ValuesIn(groupCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A range changes the pixels of its colors only: sharpening and noise
// reduction with a strong red range and neutral other ranges.
TEST(ColorRangesTest, ARangeChangesOnlyThePixelsOfItsColors)
{
    const Rgb8 img = scene(1600);
    const SourceImage source = img.source();
    // The patch rectangles come from the same width and height as the scene. The indices 12, 13
    // and 14 are the chart's blue, green and red.
    const samplegen::SceneLayout layout = samplegen::sceneLayout(kWidth, kHeight);
    const PixelRect red = rectOf(layout.patches[14]), blue = rectOf(layout.patches[12]),
                    green = rectOf(layout.patches[13]);
    // In both cases the red range gets 200 and the orange, blue and green ranges get 0. The
    // neutral ranges are needed to claim their hues, so that the red setting has something to give
    // way to.
    const struct {
        const char* name;
        Dictionary without, with;
    } cases[] = {
        {"sharpening", params({{"OutputSharpeningStrength", Value(0)}}),
         params({{"OutputSharpeningStrength", Value(0)}, {"OutputRazodivazSharpeningMethod", Value("Color Ranges")},
                 {"OutputRazodivazColorRangeParams",
                  Value(ranges("OutputRazodivaz", "OutputRazodivazColorStrength",
                               {{175, 54, 60, 200}, {255, 127, 0, 0}, {56, 61, 150, 0}, {70, 148, 73, 0}}))}})},
        {"noise reduction", params({}),
         params({{"QuellNoiseReduceMethod", Value("Color Ranges")},
                 {"QuellColorRangeParams",
                  Value(ranges("Quell", "QuellContrastNoise",
                               {{175, 54, 60, 200}, {255, 127, 0, 0}, {56, 61, 150, 0}, {70, 148, 73, 0}}))}})},
    };
    for (const auto& c : cases) {
        Dictionary with = c.with;
        // The table's entry is const, so the ranges are rebuilt in a new list and set on the local
        // copy. Without the zeros, color noise reduction could alter the blue and green patches
        // and hide what the contrast slider does.
        if (std::string(c.name) == "noise reduction") {
            // Each range's color noise at 0 too.
            ValueArray list = with.GetValueForKey("QuellColorRangeParams").AsDictionary().GetValueForKey("ColorRanges").AsValueArray();
            ValueArray zeroed;
            for (const Value& v : list) {
                Dictionary d = v.AsDictionary();
                d.SetValueForKey("QuellColorNoise", Value(0));
                zeroed.Append(Value(d));
            }
            with.SetValueForKey("QuellColorRangeParams", Value(params({{"ColorRanges", Value(zeroed)}})));
        }
        const Planes before = render(source, settingsOf(c.without, source), 0);
        const Planes after = render(source, settingsOf(with, source), 0);
        // The lower limit of 0.01 is about 2.5 levels of 255 and the upper one of 0.002 about half
        // a level, so the red patch must change visibly and the others must not.
        EXPECT_GT(maxDifference(before, after, red), 0.01) << c.name << ": the red range's patch";
        EXPECT_LT(maxDifference(before, after, blue), 2e-3) << c.name << ": the blue patch";
        EXPECT_LT(maxDifference(before, after, green), 2e-3) << c.name << ": the green patch";
    }
}

// The hue/saturation/lightness editor of the color filters, on the chart's
// colors: a red channel that takes the saturation out leaves the other hues,
// the master turns every hue.
TEST(HslTest, AHueChannelChangesItsHuesOnlyAndTheMasterEverything)
{
    const Rgb8 img = scene();
    const SourceImage source = img.source();
    const Planes base = render(source, RenderSettings{}, 0);
    FloatImage band(base.width, base.height, 3);
    // applyHsl edits the band in place, so this has to run before each new application. Otherwise
    // the edits would pile up and the comparison with base would mean nothing.
    auto load = [&] {
        for (int y = 0; y < base.height; ++y)
            for (int x = 0; x < base.width; ++x)
                for (int c = 0; c < 3; ++c)
                    band.at(c, x, y) = base.at(c, x, y);
    };
    auto hsl = [](const Dictionary& master, std::initializer_list<Dictionary> slices) {
        ValueArray s;
        for (const Dictionary& d : slices)
            s.Append(Value(d));
        const Dictionary d = params({{"HSLMaster", Value(master)}, {"HSLHueSlices", Value(s)}});
        // The key table is built on the first call and kept, so it outlives each KeyReader made
        // from it.
        static const std::vector<Orv::render::Key> keys = Orv::render::hslKeysAt("");
        return Orv::render::readHsl(Orv::render::KeyReader(keys, d));
    };
    // The range rises from 330 to 345 degrees, is full from there through 0 up to 10, and falls
    // off until 25. It crosses the point where the hue wraps, which a plain start-before-end test
    // would get wrong.
    const Dictionary redOut = params({{"HSLSaturation", Value(-100)}, {"FadeInStart", Value(330)}, {"FadeInEnd", Value(345)},
                                      {"FadeOutStart", Value(10)}, {"FadeOutEnd", Value(25)}});
    // This slice covers the blue hues but carries no slider values. It checks that a range with
    // nothing to do leaves its pixels bit for bit as they were.
    const Dictionary blueNothing = params({{"FadeInStart", Value(200)}, {"FadeInEnd", Value(220)},
                                           {"FadeOutStart", Value(250)}, {"FadeOutEnd", Value(270)}});
    const samplegen::SceneLayout layout = samplegen::sceneLayout(kWidth, kHeight);
    // The mean of the largest minus the smallest channel stands in for saturation. It is 0 for a
    // neutral gray and falls as color is taken out.
    auto chroma = [&](const PixelRect& r) {
        double sum = 0;
        for (int y = r.y; y < r.bottom(); ++y)
            for (int x = r.x; x < r.right(); ++x)
                sum += std::max({band.at(0, x, y), band.at(1, x, y), band.at(2, x, y)}) -
                       std::min({band.at(0, x, y), band.at(1, x, y), band.at(2, x, y)});
        return sum / (double(r.width) * r.height);
    };
    auto changed = [&](const PixelRect& r) {
        double m = 0;
        for (int y = r.y; y < r.bottom(); ++y)
            for (int x = r.x; x < r.right(); ++x)
                for (int c = 0; c < 3; ++c)
                    m = std::max(m, double(std::abs(band.at(c, x, y) - base.at(c, x, y))));
        return m;
    };
    const PixelRect red = rectOf(layout.patches[14]), blue = rectOf(layout.patches[12]),
                    yellow = rectOf(layout.patches[15]), gray = rectOf(layout.patches[20]);

    load();
    // The red patch has to be measured before applyHsl overwrites the band.
    const double redChroma = chroma(red);
    Orv::render::applyHsl(band, hsl(params({}), {redOut, blueNothing}));
    EXPECT_LT(chroma(red), 0.3 * redChroma);
    // Blue and yellow lie outside the red range's fades, so their weight is 0 and exact equality
    // is asked for. Gray has no dependable hue and may fall into the range, but it has next to no
    // saturation to lose, hence a rounding tolerance.
    EXPECT_EQ(changed(blue), 0.0);
    EXPECT_EQ(changed(yellow), 0.0);
    EXPECT_LT(changed(gray), 1e-6);

    load();
    // The master has no hue range, so a turn by 60 degrees must move all three colored patches. A
    // gray has hardly any chroma to turn and stays within 0.01.
    Orv::render::applyHsl(band, hsl(params({{"HSLHue", Value(60)}}), {}));
    for (const PixelRect& r : {red, blue, yellow})
        EXPECT_GT(changed(r), 0.05);
    EXPECT_LT(changed(gray), 0.01);

    // The vector kernels of every instruction set this machine runs stay
    // with the scalar loop (a turning channel, the master and vibrance).
    const Dictionary turn = params({{"HSLHue", Value(70)}, {"HSLLuminance", Value(40)}, {"FadeInStart", Value(20)},
                                    {"FadeInEnd", Value(40)}, {"FadeOutStart", Value(90)}, {"FadeOutEnd", Value(130)}});
    // The two slices overlap between 20 and 25 degrees, where red fades out while the turning
    // slice fades in. Together with the master this takes the kernels through partial and summed
    // weights, not just 0 and 1.
    const Orv::render::HslParams mixed = hsl(params({{"HSLHue", Value(-25)}, {"HSLSaturation", Value(15)}}), {turn, redOut});
    // The scalar loop gives the reference. Its result is copied out because the band is loaded
    // again for each instruction set.
    Orv::render::setVectorKernels(false);
    load();
    Orv::render::applyHsl(band, mixed);
    FloatImage scalar(base.width, base.height, 3);
    for (int c = 0; c < 3; ++c)
        std::copy(band.plane(c), band.plane(c) + band.planeSize(), scalar.plane(c));
    Orv::render::setVectorKernels(true);
    for (const std::int64_t target : Orv::render::vectorTargets()) {
        // The restriction is a global setting that stays in force after applyHsl returns. The
        // checks in this loop use EXPECT, which does not leave the test, so the reset after the
        // loop is reached even when a target fails.
        Orv::render::restrictVectorTargets(target);
        load();
        Orv::render::applyHsl(band, mixed);
        double worst = 0;
        for (int y = 0; y < base.height; ++y)
            for (int x = 0; x < base.width; ++x)
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, double(std::abs(band.at(c, x, y) - scalar.at(c, x, y))));
        // Vector code may round differently or use approximations, so equality is not asked for.
        // The limit is about a twentieth of an 8-bit level.
        EXPECT_LT(worst, 2e-4) << Orv::render::vectorTargetName(target);
    }
    Orv::render::restrictVectorTargets(0);

    // Ranges that wrap through 0 and their soft edges.
    EXPECT_EQ(Orv::render::sliceWeight(0.0f, 330, 345, 10, 25), 1.0f);
    // Halfway up the rising edge: (337.5 - 330) / (345 - 330) = 7.5 / 15 = 0.5.
    EXPECT_FLOAT_EQ(Orv::render::sliceWeight(337.5f, 330, 345, 10, 25), 0.5f);
    // On the falling edge the weight is the distance left to its end: (25 - 20) / (25 - 10) = 1/3.
    EXPECT_FLOAT_EQ(Orv::render::sliceWeight(20.0f, 330, 345, 10, 25), 1.0f / 3.0f);
    EXPECT_EQ(Orv::render::sliceWeight(180.0f, 330, 345, 10, 25), 0.0f);
}

TEST(LevelsAndCurvesTest, IdentityPointsChangeNothingAndAChannelCurveItsChannelOnly)
{
    const Rgb8 img = scene();
    const SourceImage source = img.source();
    const Planes base = render(source, RenderSettings{}, 0);
    // The curves sit inside the tone mapping's parameters, so each render made here also has the
    // tone mapping applied. Comparisons are therefore made with a render that has an empty set of
    // curves, not with the plain picture.
    auto withCurves = [&](const Dictionary& channels) {
        return render(source, settingsOf(params({{"HDRLumoToneMappingParams",
                                                   Value(params({{"LevelsAndCurves", Value(channels)}}))}}),
                                         source, false),
                      0);
    };
    // The tone mapping itself is on in both.
    const Planes mapped = withCurves(params({}));
    // All the points lie on the diagonal, so the curve through them must give back its input
    // exactly. An interpolation that overshoots or rounds between points would break the equality.
    const Planes identity = withCurves(params({{"lacdataRGB", Value(curveChannel(0, 1, {{0.25, 0.25}, {0.6, 0.6}}))},
                                               {"lacdataR", Value(curveChannel(0, 1))}}));
    EXPECT_EQ(maxDifference(mapped, identity, whole(mapped)), 0.0);

    // The curve raises black to 0.2 and the middle to 0.8. Green and blue must be bit-identical,
    // which fails if the red result feeds back into a luminance step shared by the channels.
    const Planes redOnly = withCurves(params({{"lacdataR", Value(curveChannel(0.2, 1, {{0.5, 0.8}}))}}));
    double red = 0, others = 0;
    for (int y = 0; y < mapped.height; ++y)
        for (int x = 0; x < mapped.width; ++x) {
            red = std::max(red, double(std::abs(redOnly.at(0, x, y) - mapped.at(0, x, y))));
            others = std::max({others, double(std::abs(redOnly.at(1, x, y) - mapped.at(1, x, y))),
                               double(std::abs(redOnly.at(2, x, y) - mapped.at(2, x, y)))});
        }
    EXPECT_GT(red, 0.1);
    EXPECT_EQ(others, 0.0);

    // The luminosity curve keeps the colors' ratios.
    const Planes lighter = withCurves(params({{"lacdataSmartBrightness", Value(curveChannel(0, 1, {{0.4, 0.7}}))}}));
    const samplegen::SceneLayout layout = samplegen::sceneLayout(kWidth, kHeight);
    const PixelRect patch = rectOf(layout.patches[6]);
    const int x = patch.x + patch.width / 2, y = patch.y + patch.height / 2;
    EXPECT_GT(lighter.at(1, x, y), mapped.at(1, x, y) + 0.02);
    // Brightening by a common factor leaves red divided by blue unchanged, whereas a curve applied
    // to each channel would pull the ratio towards 1. A mid-patch pixel keeps the edges out of it.
    EXPECT_NEAR(lighter.at(0, x, y) / lighter.at(2, x, y), mapped.at(0, x, y) / mapped.at(2, x, y), 1e-3);
}

TEST(HazeRemovalTest, RaisesTheContrastOfAHazyScene)
{
    // The scene seen through a light gray veil.
    Rgb8 img = scene();
    // Each channel becomes the average of itself and 215, so 0 turns into 108 and 255 into 235.
    // The veil halves the contrast and lifts the dark parts, which the test then expects to be
    // partly undone.
    img.fill([&](int, int, std::uint8_t* p) {
        for (int c = 0; c < 3; ++c)
            p[c] = std::uint8_t(std::lround(0.5 * p[c] + 0.5 * 215));
    });
    const SourceImage source = img.source();
    const Planes hazy = render(source, RenderSettings{}, 0);
    const Planes clear = render(source, settingsOf(params({{"HazeRemovalActive", Value(true)}, {"DehazingValue", Value(90)}}), source), 0);
    double m0, sd0, m1, sd1;
    stats(hazy, 1, whole(hazy), m0, sd0);
    stats(clear, 1, whole(clear), m1, sd1);
    // The spread of the green channel must grow by at least 40 percent. Undoing the veil
    // completely would roughly double it, so the limit accepts a partial recovery. The mean has to
    // drop too, as haze brightens a picture.
    EXPECT_GT(sd1, 1.4 * sd0);
    EXPECT_LT(m1, m0 - 0.05);
    // Off, or at 0, it does nothing.
    const Planes off = render(source, settingsOf(params({{"HazeRemovalActive", Value(false)}, {"DehazingValue", Value(90)}}), source), 0);
    EXPECT_EQ(maxDifference(off, hazy, whole(hazy)), 0.0);
}

TEST(DebandingTest, TakesOutRowOffsetsAndLeavesTheRest)
{
    // A smooth gradient whose rows are in turn a level brighter and darker.
    Rgb8 banded(240, 160), smooth(240, 160);
    // The values run from 60 to 60 + 79 + 39 = 178, so the offsets of 2 added to the banded copy
    // cannot leave the byte range.
    smooth.fill([](int x, int y, std::uint8_t* p) { p[0] = p[1] = p[2] = std::uint8_t(60 + x / 3 + y / 4); });
    // The offset changes sign every two rows: (y / 2) % 2 is 0 for rows 0 and 1, which get -2, and
    // 1 for rows 2 and 3, which get +2.
    banded.fill([](int x, int y, std::uint8_t* p) {
        p[0] = p[1] = p[2] = std::uint8_t(60 + x / 3 + y / 4 + ((y / 2) % 2 ? 2 : -2));
    });
    const Dictionary deband = params({{"QuellDebanding", Value(true)}, {"QuellDebandingStrength", Value(200)}});
    // The step of two rows compares a row with its opposite band above and below. A band of +2
    // between two of -2 gives 4 + 2 + 2 = 8 levels, while a steady slope cancels out, so the
    // number measures the bands and not the gradient.
    auto rowRoughness = [](const Planes& p) {
        // The mean second difference down the columns, in the middle.
        double sum = 0;
        int n = 0;
        for (int y = 40; y < 120; ++y)
            for (int x = 60; x < 180; ++x, ++n)
                sum += std::abs(2 * p.at(1, x, y) - p.at(1, x, y - 2) - p.at(1, x, y + 2));
        return sum / n;
    };
    const SourceImage b = banded.source(), s = smooth.source();
    const double before = rowRoughness(render(b, RenderSettings{}, 0));
    const double after = rowRoughness(render(b, settingsOf(deband, b), 0));
    EXPECT_LT(after, 0.35 * before);
    // A picture without bands keeps its gradient.
    const Planes plain = render(s, RenderSettings{}, 0);
    // A strip of 20 pixels along each border is left out, and inside it the correction may move a
    // value by about one 8-bit level.
    EXPECT_LT(maxDifference(plain, render(s, settingsOf(deband, s), 0), {20, 20, 200, 120}), 4e-3);
}

TEST(WhiteBalanceTest, APickedColorTurnsGrayAndTheTemperatureMovesTheColors)
{
    const Rgb8 img = scene();
    const SourceImage source = img.source();
    const samplegen::SceneLayout layout = samplegen::sceneLayout(kWidth, kHeight);
    const PixelRect sky = rectOf(layout.patches[2]); // "blue sky" (98, 122, 157)
    const int x = sky.x + sky.width / 2, y = sky.y + sky.height / 2;
    // The picked color is the patch's own, given as fractions of 1, so the correction has to bring
    // its three channels together. The check is at the patch's center pixel.
    const Planes picked = render(source, settingsOf(params({{"WhiteBalanceRGBActive", Value(true)},
                                                            {"WhiteBalanceRGBColor", list({Value(98 / 255.0), Value(122 / 255.0), Value(157 / 255.0)})}}), source), 0);
    EXPECT_NEAR(picked.at(0, x, y), picked.at(2, x, y), 0.01);
    EXPECT_NEAR(picked.at(1, x, y), picked.at(2, x, y), 0.01);
    const Planes base = render(source, RenderSettings{}, 0);
    // The temperature describes the light to be corrected for, so a low one such as 3000 pushes
    // the picture towards blue and a high one such as 8000 away from it.
    for (const auto& [kelvin, bluer] : {std::pair{3000, true}, std::pair{8000, false}}) {
        const Planes t = render(source, settingsOf(params({{"WhiteBalanceRGBActive", Value(true)},
                                                           {"WhiteBalanceRGBTemperature", Value(kelvin)}}), source), 0);
        const double ratio = t.at(2, x, y) / t.at(0, x, y), was = base.at(2, x, y) / base.at(0, x, y);
        // Both comparisons run for both temperatures. At 3000 the blue to red ratio must rise by
        // over 5 percent and at 8000 it must fall below the old ratio divided by 1.02; a ratio
        // that hardly moves fails either way.
        EXPECT_EQ(ratio > was * 1.05, bluer) << kelvin;
        EXPECT_EQ(ratio < was / 1.02, !bluer) << kelvin;
    }
    // Its switch off, nothing.
    const Planes off = render(source, settingsOf(params({{"WhiteBalanceRGBTemperature", Value(3000)}}), source), 0);
    EXPECT_EQ(maxDifference(off, base, whole(base)), 0.0);
}

TEST(DisplayModesTest, PreviewsShowTheModeAndFinalRendersNever)
{
    const Rgb8 img = scene(1600);
    const SourceImage source = img.source();
    const Planes base = render(source, RenderSettings{}, 0);
    // The dictionary is taken by value, so the two display keys are added to a copy and the
    // caller's parameters stay as they are.
    auto mode = [&](const char* option, Dictionary p, bool preview = true) {
        p.SetValueForKey("DisplayModeActive", Value(true));
        p.SetValueForKey("DisplayModeOption", Value(option));
        return render(source, settingsOf(p, source, preview), 0);
    };
    const Planes red = mode("R", {});
    // The red channel is shown as a gray picture, so green and blue must both equal the plain
    // render's red. The step of 37 has no common factor with the width of 360, so the samples
    // drift across all columns instead of staying on a few.
    for (std::size_t i = 0; i < red.r.size(); i += 37) {
        EXPECT_EQ(red.g[i], base.r[i]);
        EXPECT_EQ(red.b[i], base.r[i]);
    }
    EXPECT_EQ(maxDifference(mode("R", {}, false), base, whole(base)), 0.0);
    EXPECT_EQ(maxDifference(mode("RGB", {}), base, whole(base)), 0.0);

    // The noise masks are bright where the noise reduction takes noise out,
    // the sharpening mask on the edges.
    const samplegen::SceneLayout layout = samplegen::sceneLayout(kWidth, kHeight);
    double m, sdFlat, sdTexture, flat, texture;
    // The flat patch holds little besides the generated noise, so a bright mask there means that
    // noise is being taken out.
    const Planes noise = mode("QuellContrastNoiseMask", params({{"QuellContrastNoise", Value(150)}}));
    stats(noise, 1, rectOf(layout.flatPatch), flat, sdFlat);
    EXPECT_GT(flat, 0.05);
    const Planes mask = mode("OutputRazodivazEffectMask", params({{"OutputSharpeningStrength", Value(150)}}));
    stats(mask, 1, rectOf(layout.flatPatch), flat, sdFlat);
    stats(mask, 1, rectOf(layout.star), texture, sdTexture);
    // A mask that marks edges must be at least twice as bright on the star's fine detail as on the
    // noisy flat patch.
    EXPECT_GT(texture, 2.0 * flat);
    (void)m;
}

TEST(RasterMasksTest, TheNamedAdjustmentsMasksShowInRedOverThePreview)
{
    const Rgb8 img = scene();
    const SourceImage source = img.source();
    const Dictionary locals = params({{"LocalParametersV2", list({Value(localPoint("3", 0.25, 0.5, 0.15)),
                                                                  Value(localPoint("4", 0.75, 0.5, 0.15))})}});
    // The reference has the same two adjustments without the mask list. Their brightening is in
    // both renders and cancels, which leaves the overlay as the difference.
    const Planes plain = render(source, settingsOf(locals, source), 0);
    Dictionary shown = locals;
    shown.SetValueForKey("RasterizationMaskArray", list({Value("3")}));
    const Planes masked = render(source, settingsOf(shown, source), 0);
    // The samples are the two adjustments' centers: (90, 120) for id 3 and (270, 120) for id 4,
    // where a mask would be strongest.
    const int y = kHeight / 2, x3 = kWidth / 4, x4 = 3 * kWidth / 4;
    EXPECT_GT(masked.at(0, x3, y) - plain.at(0, x3, y), 0.1);        // redder inside the shown mask
    EXPECT_LT(masked.at(1, x3, y), plain.at(1, x3, y) - 0.05);
    EXPECT_EQ(masked.at(1, x4, y), plain.at(1, x4, y));               // the other adjustment's mask is not shown
    // In a final render the list of masks must have no effect at all, so that an overlay cannot
    // end up in saved output.
    EXPECT_EQ(maxDifference(render(source, settingsOf(shown, source, false), 0), plain, whole(plain)), 0.0);

    // The older layout's ids are whole numbers; the list names them in decimal.
    const Dictionary point = params({{"Center", pointValue(0.25, 0.5)}, {"Radius", Value(0.15)},
                                     {"LuminanceSelectivity", Value(0)}, {"ChrominanceSelectivity", Value(0)}});
    Orv::ValueArray points;
    points.Append(Value(point));
    const Dictionary older = params({{"Id", Value(5)}, {"TamberBrightness", Value(40)},
                                     {"Geometry", Value(params({{"PositiveControlPoints", Value(points)}}))}});
    // The numeric id 5 has to match the string "5". The mask is looked for at the same pixel as
    // above because this point also lies at a quarter of the width.
    const Dictionary olderShown = params({{"LocalParameters", list({Value(older)})}, {"RasterizationMaskArray", list({Value("5")})}});
    const Planes olderPlain = render(source, settingsOf(params({{"LocalParameters", list({Value(older)})}}), source), 0);
    EXPECT_GT(render(source, settingsOf(olderShown, source), 0).at(0, x3, y) - olderPlain.at(0, x3, y), 0.1);
}

TEST(RasterMasksTest, AnEllipseIsTurnedClockwiseByItsAngleInDegrees)
{
    const Rgb8 img = scene();
    const SourceImage source = img.source();
    // Long along x before the turn; the samples lie 0.12 of the diagonal from the centre.
    const double reach = 0.12 * std::hypot(double(kWidth), double(kHeight));
    // The picture's diagonal is about 433 pixels, so the samples lie about 52 pixels from the
    // center. The short radius of 0.03 is about 13 pixels and the long one of 0.2 about 87, which
    // puts a sample inside along the long axis and outside along the short one.
    const int cx = kWidth / 2, cy = kHeight / 2;
    const struct {
        double degrees;
        // Each angle reddens exactly one of the three directions. The last case gives the same
        // ellipse as 90 degrees, so it checks that negative angles and those beyond half a turn
        // are handled.
        bool alongX, alongY, alongDiagonal;
    } cases[] = {{0, true, false, false}, {90, false, true, false}, {45, false, false, true}, {-270, false, true, false}};
    for (const auto& test : cases) {
        Dictionary la = localAdjustment(
            {params({{"Type", Value("RadialGradient")}, {"Center", pointValue(0.5, 0.5)}, {"Radius", Value(0.03)},
                     {"RadiusOfSecondAxis", Value(0.2)}, {"AngleOfSecondAxis", Value(test.degrees)},
                     {"LuminanceSelectivity", Value(0)}, {"ChrominanceSelectivity", Value(0)}})},
            params({{"TamberBrightness", Value(40)}}));
        la.SetValueForKey("Id", Value("3"));
        const Dictionary locals = params({{"LocalParametersV2", list({Value(la)})}});
        Dictionary shown = locals;
        shown.SetValueForKey("RasterizationMaskArray", list({Value("3")}));
        const Planes plain = render(source, settingsOf(locals, source), 0);
        const Planes masked = render(source, settingsOf(shown, source), 0);
        // The reference holds the same ellipse without the overlay, so the adjustment's own
        // brightening does not count as red.
        const auto red = [&](double x, double y) {
            return masked.at(0, int(x), int(y)) - plain.at(0, int(x), int(y)) > 0.05;
        };
        // Dividing by the square root of 2 puts the diagonal sample at the same distance as the
        // other two, about 37 pixels along each axis.
        const double half = reach / std::sqrt(2.0);
        EXPECT_EQ(red(cx + reach, cy), test.alongX) << test.degrees;
        EXPECT_EQ(red(cx, cy + reach), test.alongY) << test.degrees;
        // Clockwise on screen: with y downwards, 45 degrees points right and down.
        EXPECT_EQ(red(cx + half, cy + half), test.alongDiagonal) << test.degrees;
    }
}

} // namespace

// A control point of the pre-sharpening blends its own opacity over the
// global one in its area, and leaves the rest at the global opacity.
TEST(PreSharpeningTest, APointSetsTheOpacityInItsAreaOverTheGlobalOne)
{
    const Rgb8 img = scene(800);
    const SourceImage source = img.source();
    const samplegen::SceneLayout layout = samplegen::sceneLayout(kWidth, kHeight);
    // The face: a point takes the colours like the one under its centre.
    const double cx = (layout.skinCenter.x + layout.skinCenter.width / 2.0) / kWidth,
                 cy = (layout.skinCenter.y + layout.skinCenter.height / 2.0) / kHeight;
    // The inner square reaches about 8 pixels from the point's center at its corners, so it stays
    // near the middle, away from the falloff. The chart serves as the area that the point must not
    // touch.
    const PixelRect inPoint{int(cx * kWidth) - 6, int(cy * kHeight) - 6, 12, 12}, beside = rectOf(layout.chart);
    // The points share one center and radius and differ just in opacity, so a list of two tests
    // how points on top of each other combine. The strength stays at 100 throughout, which leaves
    // the opacities as the only variable.
    const auto renderOf = [&](double base, const std::vector<double>& pointOpacities) {
        ValueArray points;
        for (double opacity : pointOpacities)
            points.Append(Value(localAdjustment(
                {params({{"Type", Value("RadialGradient")}, {"Center", pointValue(cx, cy)}, {"Radius", Value(0.08)},
                         {"LuminanceSelectivity", Value(0)}, {"ChrominanceSelectivity", Value(0)}})},
                params({{"VorUduzorariStrength", Value(opacity)}}))));
        return render(source,
                      settingsOf(params({{"VorUduzorariStrength", Value(100)}, {"VorUduzorariBaseEffect", Value(base)},
                                         {"LocalParametersV2", Value(points)}}),
                                 source),
                      0);
    };
    const Planes none = renderOf(0, {}), full = renderOf(100, {});
    // These use ASSERT because the comparisons below need the two extremes to differ in both
    // areas. If they were alike on the chart, a point leaking into it would go unnoticed.
    ASSERT_GT(maxDifference(none, full, inPoint), 0.02);
    ASSERT_GT(maxDifference(none, full, beside), 0.02);
    const struct {
        const char* name;
        double base;
        std::vector<double> points;
        // The expected images are held by reference to none and full, which must therefore stay
        // alive and unchanged while the cases run.
        const Planes& inside;
        const Planes& outside;
    } cases[] = {
        {"a point where the global opacity is 0", 0, {100}, full, none},
        {"a point of 0 where the global opacity is 100", 100, {0}, none, full},
        {"the later of two points on each other", 0, {100, 0}, none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Planes shown = renderOf(c.base, c.points);
        // A point's mask need not be at full weight over the whole square, so up to a quarter of
        // the difference between the extremes may remain. Outside, the global opacity must hold to
        // within rounding.
        EXPECT_LT(maxDifference(shown, c.inside, inPoint), 0.25 * maxDifference(none, full, inPoint));
        EXPECT_LT(maxDifference(shown, c.outside, beside), 1e-5);
    }
}
