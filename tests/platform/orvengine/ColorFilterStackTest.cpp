// The color-filter stack ("ColorLumoParams"): every filter at every level
// and for any sub-area, the opacity, the switch and the order of the stack,
// the blend elements that confine a filter, what single filters change and
// leave, and the stack's validation.
#include "EngineFixtures.h"
#include "RenderHelpers.h"

#include "corrections/colorfilters/ColorFilter.h"
#include "engine/Parameters.h"

#include <orvengine/Engine.h>

#include <samplegen/Render.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace orvtest;

namespace {

using Orv::Dictionary;
using Orv::Value;
using Orv::ValueArray;
using colorfilters::ColorFilter;
using colorfilters::colorFilters;

// Wraps the values in one array Value, in the order given; it lets nested parameter layouts be
// written inline.
Value list(std::initializer_list<Value> values)
{
    ValueArray a;
    for (const Value& v : values)
        a.Append(v);
    return Value(a);
}

// The same for plain strings, the form in which the tests give the ids a filter is bound to.
Value texts(std::initializer_list<const char*> values)
{
    ValueArray a;
    for (const char* v : values)
        a.Append(Value(v));
    return Value(a);
}

// A filter's values at the defaults of its keys, changed by `values`.
Dictionary filterValues(const ColorFilter& filter, const Dictionary& values = {})
{
    // Defaults go in first and the given values second, so a given value wins. Only number keys
    // get a default here: texts, switches and arrays stay absent unless the caller passes them.
    // Keys outside the filter's own list, such as the binding to a blend element, are taken over
    // as well.
    Dictionary d;
    for (const auto& key : filter.keys())
        if (key.kind == KeyKind::Number)
            d.SetValueForKey(key.path, Value(key.defaultValue));
    for (const std::string& k : values.GetKeys())
        d.SetValueForKey(k, values.GetValueForKey(k));
    return d;
}

// A stack of filters in order: engine key and values.
Dictionary stack(const std::vector<std::pair<std::string, Dictionary>>& filters, const Dictionary& more = {})
{
    // Each entry is a dictionary with exactly one key, the filter's name, because validation
    // refuses any other form. The stack is set after `more` has been copied, so it replaces a
    // stack that `more` might bring along.
    ValueArray entries;
    for (const auto& [key, values] : filters)
        entries.Append(Value(params({{key.c_str(), Value(values)}})));
    Dictionary d = more;
    d.SetValueForKey("ColorLumoParams", Value(entries));
    return d;
}

const ColorFilter& filter(const std::string& key)
{
    const ColorFilter* f = colorfilters::findColorFilter(key);
    EXPECT_NE(f, nullptr) << key;
    return *f;
}

Dictionary only(const std::string& key, const Dictionary& values = {})
{
    // A stack of one filter at its defaults plus the given values; the key must be one that
    // findColorFilter knows.
    return stack({{key, filterValues(filter(key), values)}});
}

// Values that show: the defaults of the editors' filters leave the image as it is.
Dictionary showing(const std::string& key)
{
    // These three need a value away from neutral, or there would be nothing to render. For every
    // other filter the empty result means that its own defaults already show.
    if (key == "HueSaturation")
        return params({{"HSLActive", Value(true)}, {"HSLMaster", Value(params({{"HSLSaturation", Value(-60.0)}}))}});
    if (key == "LevelsCurves")
        return params({{"lacdataRGB", Value(params({{"gamma", Value(0.4)}}))}});
    if (key == "WhiteBalance")
        return params({{"WhiteBalanceRGBTemperature", Value(3500.0)}});
    return {};
}

RenderSettings settingsOf(const SourceImage& source, const Dictionary& parameters, bool preview = false)
{
    // Takes the same route from parameters to render settings as the engine, so the tests cover
    // the reading of the stack as well as the rendering. Preview is off unless asked for.
    return Orv::engine::readSettings(parameters, source, preview).render;
}

// Every test gets its own scene, source and untouched render, so a test can compare with `plain`
// without preparing it.
class ColorFilterStackTest : public ::testing::Test {
protected:
    static Rgb8 scene(int w, int h)
    {
        samplegen::RenderOptions options;
        options.width = w;
        options.height = h;
        // Noise is off so that differences between two renders come from the filters and not from
        // the grain of the scene.
        options.noise.enabled = false;
        return Rgb8(samplegen::render(options));
    }
    // Members are initialized in the order of their declaration: source is taken from img, and
    // plain is rendered from source. Reordering them would use a member before it exists.
    Rgb8 img = scene(192, 128);
    SourceImage source = img.source();
    Planes plain = render(source, RenderSettings{}, 0);

    Planes rendered(const Dictionary& parameters, int level = 0, PixelRect area = {})
    {
        // With the default empty area the whole image is rendered, which makes the result
        // comparable with `plain` pixel by pixel at level 0.
        return render(source, settingsOf(source, parameters), level, area);
    }
};

TEST_F(ColorFilterStackTest, EveryFilterChangesTheImageAndRendersAnyAreaAndLevelAsTheWhole)
{
    // Guards the loop below: with an empty or shortened filter list it would pass while testing
    // little or nothing.
    ASSERT_GE(colorFilters().size(), 20u);
    for (const ColorFilter& f : colorFilters()) {
        SCOPED_TRACE(f.engineKey());
        RenderSettings s = settingsOf(source, only(f.engineKey(), showing(f.engineKey())));
        // Fatal, because without a filter in the settings the render would equal `plain` and the
        // area comparisons would hold trivially.
        ASSERT_EQ(s.colorFilters.filters.size(), 1u) << "nothing to render at the defaults";
        const Planes whole = render(source, s, 0);
        EXPECT_GT(maxAbsDiff(whole, plain), 0.01);
        for (int rotation : {0, 1}) {
            s.rotation = rotation;
            for (int level : {0, 1, 2}) {
                // The area is worked out from the size of this very render, since rotation and
                // level change it. At level 0 without rotation 192 x 128 gives x 64, y 32, width
                // 64, height 64. A filter that took its center or extent from the area and not
                // from the whole image would differ from the cut-out.
                const Planes all = render(source, s, level);
                const PixelRect area{all.width / 3, all.height / 4, all.width / 3, all.height / 2};
                EXPECT_LT(maxAbsDiff(render(source, s, level, area), cutOut(all, area)), 1e-5)
                    << "rotation " << rotation << " level " << level;
            }
        }
        // The loop above ends with rotation 1, while `whole` was rendered without one, so it is
        // reset before the two are compared.
        s.rotation = 0;
        // A smaller level only approximates the scaled-down full render, since filtering and
        // scaling do not commute exactly. Hence a bound on the mean difference here, in place of
        // the tight bound on the largest one used for areas.
        for (int level : {1, 2})
            EXPECT_LT(toDownscaled(whole, render(source, s, level), level).mean, 0.015) << "level " << level;
    }
}

TEST_F(ColorFilterStackTest, OpacityBlendsTheFilterInAndASwitchedOffFilterIsLeftOut)
{
    const Dictionary strong = params({{"vigStrength", Value(-100.0)}});
    const Planes full = rendered(only("Vignette", strong));
    Dictionary half = filterValues(filter("Vignette"), strong);
    // An opacity of 0.5 must give the average of the untouched and the fully filtered pixel: 0.4
    // and 0.2 become 0.3.
    half.SetValueForKey("baseFill", Value(0.5));
    const Planes blended = rendered(stack({{"Vignette", half}}));
    // Samples every 131st value, 188 of the 24576 pixels. The step shares no factor with the width
    // of 192, so the samples wander over the columns.
    for (std::size_t i = 0; i < plain.r.size(); i += 131)
        EXPECT_NEAR(blended.r[i], 0.5f * (plain.r[i] + full.r[i]), 1e-5);
    // A filter that is switched off must leave no trace, so the difference is compared with
    // exactly 0 although its strength is still -100.
    Dictionary off = filterValues(filter("Vignette"), strong);
    off.SetValueForKey("DisableFilter", Value(true));
    EXPECT_EQ(maxAbsDiff(rendered(stack({{"Vignette", off}})), plain), 0.0);
    // Out of range is clamped.
    EXPECT_LT(maxAbsDiff(rendered(only("Vignette", params({{"vigStrength", Value(-150.0)}}))), full), 1e-6);
}

TEST_F(ColorFilterStackTest, FiltersApplyInTheOrderOfTheStack)
{
    // These two do not commute: removing color last leaves gray, while tinting last brings color
    // back. That makes the order visible in a single pixel.
    const Dictionary mono = filterValues(filter("BlackWhite"));
    const Dictionary tint = filterValues(filter("VignetteFilter"), params({{"vigStrength", Value(100.0)}}));
    const Planes grayLast = rendered(stack({{"VignetteFilter", tint}, {"BlackWhite", mono}}));
    const Planes grayFirst = rendered(stack({{"BlackWhite", mono}, {"VignetteFilter", tint}}));
    // Index 0 is the top left pixel, where a vignette acts and the middle of the image does not.
    // With gray last, red and blue agree there; with the tint last, blue must lead by more than
    // 0.02.
    const std::size_t corner = 0;
    EXPECT_NEAR(grayLast.r[corner], grayLast.b[corner], 1e-5);
    EXPECT_GT(grayFirst.b[corner] - grayFirst.r[corner], 0.02);
}

// A blend element of the current layout: a background and shapes.
Dictionary blendElement(const char* id, double background, const std::vector<Dictionary>& shapes)
{
    // The background comes first in the geometry and the shapes follow, each changing the mask
    // from that starting value. A background of 0 hides the filter and 1 shows it everywhere.
    ValueArray geometry;
    geometry.Append(Value(params({{"Type", Value("Background")}, {"MaskValue", Value(background)}})));
    for (const Dictionary& s : shapes)
        geometry.Append(Value(s));
    // Corrections is empty because the element only supplies a mask for a filter and adjusts
    // nothing by itself.
    return params({{"Id", Value(id)}, {"Corrections", Value(Dictionary())}, {"Geometry", Value(geometry)}});
}

Dictionary point(double x, double y, double opacity, std::initializer_list<std::pair<const char*, Value>> more = {})
{
    Dictionary p = params({{"Type", Value("RadialGradient")},
                           {"Center", pointValue(x, y)},
                           {"Radius", Value(0.12)},
                           {"MaskValue", Value(opacity)},
                           {"LuminanceSelectivity", Value(0.0)},
                           {"ChrominanceSelectivity", Value(0.0)}});
    // Extra keys are set last, so they can add a switch such as Complement or Disabled and also
    // replace one of the values above.
    for (const auto& [k, v] : more)
        p.SetValueForKey(k, v);
    return p;
}

TEST_F(ColorFilterStackTest, ABlendElementConfinesItsFilterToWhereItsShapesReach)
{
    const Dictionary gray = params({{"colorStrength", Value(100.0)}});
    // The same filter without a blend element is the yardstick for how much change a pixel can
    // show.
    const Planes full = rendered(only("Duplex", gray));
    // Pixels near (0.25, 0.5) and far from it, at the band's level.
    const int nearX = plain.width / 4, nearY = plain.height / 2, farX = plain.width - 6, farY = 4;
    // How much of the filter's whole change a pixel shows.
    const auto share = [&](const Planes& p, int x, int y) {
        // The share is 0 for an untouched pixel and 1 for the full effect: with 0.6 plain and 0.4
        // filtered, a result of 0.5 gives 0.5. The check on the change guards the division, as a
        // pixel the filter hardly moves would say nothing about the mask.
        const float change = full.at(0, x, y) - plain.at(0, x, y);
        EXPECT_GT(std::abs(change), 1e-3);
        return (p.at(0, x, y) - plain.at(0, x, y)) / change;
    };
    const auto shows = [&](const Planes& p, int x, int y) { return share(p, x, y) > 0.95f; };
    const auto untouched = [&](const Planes& p, int x, int y) { return std::abs(share(p, x, y)) < 0.05f; };
    // LAIndex ties the filter to the element with Id "7", while the second variant uses
    // LocalParametersId. The filter's values are the same, so any difference between the cases
    // comes from the binding and the mask.
    Dictionary bound = filterValues(filter("Duplex"), gray);
    bound.SetValueForKey("LAIndex", texts({"7"}));
    Dictionary byIds = filterValues(filter("Duplex"), gray);
    byIds.SetValueForKey("LocalParametersId", texts({"1000000"}));

    // In this layout the geometry is one dictionary and not an array: the background opacity is a
    // key of its own, and the points sit inside a control-point element. It must give the same
    // mask as the first case of the table.
    const Dictionary classic = params(
        {{"Id", Value("7")},
         {"Geometry", Value(params({{"Type", Value("ColorLumoBlend")},
                                    {"BackgroundOpacity", Value(0.0)},
                                    {"Elements", list({Value(params({{"Type", Value("ControlPoint")},
                                                                     {"Opacity", Value(1.0)},
                                                                     {"PositiveControlPoints",
                                                                      list({Value(point(0.25, 0.5, 1.0))})}}))})}}))}});
    const struct {
        const char* name;
        Dictionary values;
        Dictionary more;
        bool nearShows, farShows;
    } cases[] = {
        {"a point on an empty background", bound,
         params({{"LocalParametersV2", list({Value(blendElement("7", 0.0, {point(0.25, 0.5, 1.0)}))})}}), true, false},
        {"a neutral point on a full background", bound,
         params({{"LocalParametersV2", list({Value(blendElement("7", 1.0, {point(0.25, 0.5, 0.0)}))})}}), false, true},
        {"an inverted point", bound,
         params({{"LocalParametersV2",
                  list({Value(blendElement("7", 0.0, {point(0.25, 0.5, 1.0, {{"Complement", Value(true)}})}))})}}),
         false, true},
        {"a disabled point", bound,
         params({{"LocalParametersV2",
                  list({Value(blendElement("7", 0.0, {point(0.25, 0.5, 1.0, {{"Disabled", Value(true)}})}))})}}),
         false, false},
        {"the older layout", bound, params({{"LocalParameters", list({Value(classic)})}}), true, false},
        {"a preview bound by its ids", byIds,
         params({{"LocalParametersV2", list({Value(blendElement("1000000", 1.0, {}))})}}), true, true},
        {"an element of another filter", bound,
         params({{"LocalParametersV2", list({Value(blendElement("8", 0.0, {}))})}}), true, true},
    };
    // A neutral point cuts a hole into a full background, an inverted one reaches everywhere but
    // its surroundings, and a disabled one leaves only the empty background, so the filter shows
    // nowhere. The element with Id "8" is not the one the filter names, so the filter stays
    // unconfined.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Dictionary parameters = stack({{"Duplex", c.values}}, c.more);
        const Planes out = rendered(parameters);
        EXPECT_TRUE(c.nearShows ? shows(out, nearX, nearY) : untouched(out, nearX, nearY));
        EXPECT_TRUE(c.farShows ? shows(out, farX, farY) : untouched(out, farX, farY));
        // The mask, too, is the same in any area and turned with the image.
        RenderSettings s = settingsOf(source, parameters);
        for (const int rotation : {0, 1}) {
            s.rotation = rotation;
            for (const int level : {0, 1}) {
                const Planes all = render(source, s, level);
                // At level 0 without rotation this is x 38, y 42, width 96, height 42. It holds
                // the point's center at (48, 64), so the area's edge cuts through the mask's
                // falloff and not just through flat parts.
                const PixelRect area{all.width / 5, all.height / 3, all.width / 2, all.height / 3};
                EXPECT_LT(maxAbsDiff(render(source, s, level, area), cutOut(all, area)), 1e-5)
                    << "rotation " << rotation << " level " << level;
            }
        }
    }
}

TEST_F(ColorFilterStackTest, APreviewShowsTheMaskOfTheFilterWhoseBlendElementItNames)
{
    Dictionary bound = filterValues(filter("Duplex"), params({{"colorStrength", Value(100.0)}}));
    bound.SetValueForKey("LAIndex", texts({"7"}));
    // The filter everywhere but around a neutral point.
    const Dictionary parameters = stack(
        {{"Duplex", bound}}, params({{"LocalParametersV2", list({Value(blendElement("7", 1.0, {point(0.25, 0.5, 0.0)}))})}}));
    // The two parameter sets differ only in the array that names the element to show, so the
    // difference between the two previews is the mask display alone.
    Dictionary shown = parameters;
    shown.SetValueForKey("RasterizationMaskArray", texts({"7"}));
    const Planes without = render(source, settingsOf(source, parameters, true), 0);
    const Planes with = render(source, settingsOf(source, shown, true), 0);
    const int nearX = plain.width / 4, nearY = plain.height / 2, farX = plain.width - 6, farY = 4;
    // Red over the image where the filter shows (half the green and blue
    // go), nothing where the neutral point takes it away.
    EXPECT_LT(with.at(2, farX, farY), 0.55f * without.at(2, farX, farY));
    EXPECT_GT(with.at(2, nearX, nearY), 0.97f * without.at(2, nearX, nearY));
    // A final render shows no mask.
    EXPECT_EQ(maxAbsDiff(rendered(shown), rendered(parameters)), 0.0);
    // The blend element is no local adjustment of its own, and a filter that
    // changes nothing yet still shows where it would.
    EXPECT_TRUE(settingsOf(source, shown, true).locals.empty());
    // With a color strength of 0 the filter leaves the picture as it is, so the result is compared
    // with `plain` and not with a filtered preview.
    Dictionary neutral = stack({{"Duplex", params({{"colorStrength", Value(0.0)}, {"LAIndex", texts({"7"})}})}},
                               params({{"LocalParametersV2", list({Value(blendElement("7", 1.0, {point(0.25, 0.5, 0.0)}))})},
                                       {"RasterizationMaskArray", texts({"7"})}}));
    const Planes neutralShown = render(source, settingsOf(source, neutral, true), 0);
    EXPECT_LT(neutralShown.at(2, farX, farY), 0.55f * plain.at(2, farX, farY));
    EXPECT_GT(neutralShown.at(2, nearX, nearY), 0.97f * plain.at(2, nearX, nearY));
}

// A 192 x 128 image: sky blue above, foliage green, a skin tone and red
// below, each with some texture.
Rgb8 patches()
{
    // The patches have known colors at known places, so that filters aimed at a hue can be checked
    // both where they should act and where they should not.
    Rgb8 img(192, 128);
    img.fill([](int x, int y, std::uint8_t* p) {
        static const std::uint8_t colors[4][3] = {{70, 130, 220}, {60, 140, 50}, {225, 175, 150}, {200, 40, 35}};
        // The upper half is band 0. Below it x / 64 picks the patch: x = 70 gives 1 + 1 = 2, the
        // skin tone.
        const int band = y < 64 ? 0 : 1 + x / 64;
        // The texture runs from -4 to 4: x = 1, y = 1 gives 20 % 9 - 4 = -2. The same offset goes
        // to all three channels, so the hue hardly moves, and the values stay between 31 and 229,
        // clear of clipping. Without it the tests for blur and softening would have no spread to
        // reduce.
        const int texture = ((x * 7 + y * 13) % 9) - 4;
        for (int c = 0; c < 3; ++c)
            p[c] = std::uint8_t(std::clamp(colors[band][c] + texture, 0, 255));
    });
    return img;
}

TEST(ColorFilterEffects, EachChangesWhatItShouldAndLeavesTheRest)
{
    const Rgb8 img = patches();
    const SourceImage source = img.source();
    const Planes plain = render(source, RenderSettings{}, 0);
    // Each patch with a margin of a quarter of its size.
    const PixelRect sky{16, 16, 160, 32}, foliage{16, 80, 32, 32}, skin{80, 80, 32, 32}, red{144, 80, 32, 32};
    // Rectangles are x, y, width, height. The bottom strip starts at 122 so that its 6 rows end at
    // 128, and the middle square is centered on (96, 64).
    const PixelRect top{0, 0, 192, 6}, bottom{0, 122, 192, 6}, middle{88, 56, 16, 16}, corner{0, 0, 10, 10};
    const auto mean = [](const Planes& p, int c, PixelRect r) {
        double m, sd;
        stats(p, c, r, m, sd);
        return m;
    };
    // The standard deviation of green stands for the amount of texture: smoothing lowers it even
    // where the mean stays the same.
    const auto spread = [](const Planes& p, PixelRect r) {
        double m, sd;
        stats(p, 1, r, m, sd);
        return sd;
    };
    // Compares pixel by pixel and not by mean, so changes that cancel out within the patch are
    // found too.
    const auto same = [&](const Planes& p, PixelRect r) { return maxAbsDiff(cutOut(p, r), cutOut(plain, r)) < 1e-4; };
    // An empty value set means that the filter's defaults are already strong enough to be seen.
    // Each check compares with the untouched render, so the bounds are differences or ratios and
    // not absolute colors.
    const struct {
        const char* filter;
        Dictionary values;
        std::function<bool(const Planes&)> check;
    } cases[] = {
        {"GraduatedNeutralDensity", {}, [&](const Planes& p) { return mean(p, 1, top) < mean(plain, 1, top) - 0.03 && same(p, bottom); }},
        {"Graduated", params({{"colorR", Value(0.2)}, {"colorG", Value(0.4)}, {"colorB", Value(1.0)}}),
         [&](const Planes& p) { return mean(p, 0, top) < mean(plain, 0, top) - 0.03 && same(p, bottom); }},
        {"BiColor", {}, [&](const Planes& p) {
             // The top must gain blue over red and the bottom red over blue. Taking the difference
             // of two channels keeps a mere change of brightness from passing as a color shift.
             return mean(p, 2, top) - mean(p, 0, top) > mean(plain, 2, top) - mean(plain, 0, top) + 0.01 &&
                    mean(p, 0, bottom) - mean(p, 2, bottom) > mean(plain, 0, bottom) - mean(plain, 2, bottom) + 0.01;
         }},
        {"Vignette", {}, [&](const Planes& p) { return same(p, middle) && mean(p, 1, corner) < mean(plain, 1, corner) - 0.02; }},
        {"DarkenLightenCenter", {},
         [&](const Planes& p) { return mean(p, 1, middle) > mean(plain, 1, middle) + 0.02 && mean(p, 1, corner) < mean(plain, 1, corner) - 0.02; }},
        {"VignetteFilter", {}, [&](const Planes& p) { return same(p, middle) && !same(p, corner); }},
        {"VignetteBlur", params({{"vigBrightness", Value(0.0)}, {"blurStrength", Value(100.0)}}),
         [&](const Planes& p) { return same(p, middle) && spread(p, corner) < 0.5 * spread(plain, corner); }},
        {"Polarization", params({{"strength", Value(100.0)}}), [&](const Planes& p) {
             // The sky must darken in blue while red and skin keep their means within 0.01. The
             // bound is looser than that of `same`, so slight changes outside the sky are allowed.
             return mean(p, 2, sky) < mean(plain, 2, sky) - 0.03 && std::abs(mean(p, 0, red) - mean(plain, 0, red)) < 0.01 &&
                    std::abs(mean(p, 1, skin) - mean(plain, 1, skin)) < 0.01;
         }},
        {"Foliage", params({{"enhancement", Value(100.0)}}), [&](const Planes& p) {
             // Green must gain on red, which a plain brightening of the patch would hardly
             // achieve, and the sky and the red patch have to stay as they were.
             return mean(p, 1, foliage) - mean(p, 0, foliage) > mean(plain, 1, foliage) - mean(plain, 0, foliage) + 0.02 &&
                    same(p, sky) && same(p, red);
         }},
        {"SkinSoftener", params({{"softening", Value(100.0)}}), [&](const Planes& p) {
             // Only the texture of the skin patch has to shrink, to less than 70 percent of its
             // spread; the sky and the foliage carry the same texture and must keep it.
             return spread(p, skin) < 0.7 * spread(plain, skin) && same(p, sky) && same(p, foliage);
         }},
        {"BlackWhite", {}, [&](const Planes& p) { return std::abs(mean(p, 0, red) - mean(p, 2, red)) < 1e-4; }},
        {"Solarization", params({{"threshold", Value(55.0)}, {"strength", Value(100.0)}}),
         [&](const Planes& p) { return mean(p, 2, sky) < mean(plain, 2, sky) - 0.05 && same(p, foliage); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_TRUE(c.check(render(source, settingsOf(source, only(c.filter, c.values)), 0)));
    }
}

TEST(ColorFilterStackValidation, RefusesWhatIsNoFilterEntryAndChecksEveryValue)
{
    const Dictionary vignette = filterValues(filter("Vignette"));
    ValueArray twoKeys;
    // One entry with two filters would leave their order open, so it is refused although both
    // names might be valid.
    twoKeys.Append(Value(params({{"Vignette", Value(vignette)}, {"Glow", Value(Dictionary())}})));
    ValueArray notEntries;
    // A number in the place of an entry must give the same message as an entry with too many keys.
    notEntries.Append(Value(1.5));
    const struct {
        Dictionary parameters;
        const char* reason; // nullptr: valid
    } cases[] = {
        {only("Vignette"), nullptr},
        {stack({{"NoSuchFilter", Dictionary()}}), nullptr},
        {params({{"ColorLumoParams", Value(twoKeys)}}), "ColorLumoParams[0] must be a dictionary of one filter"},
        {params({{"ColorLumoParams", Value(notEntries)}}), "ColorLumoParams[0] must be a dictionary of one filter"},
        {params({{"ColorLumoParams", Value(vignette)}}), "ColorLumoParams must be an array"},
        {only("Vignette", params({{"vigStrength", Value(150.0)}})),
         "ColorLumoParams[0]/Vignette/vigStrength = 150 is outside [-100, 100]"},
        {only("CrossProcessing", params({{"processType", Value(2.0)}})), "ColorLumoParams[0]/CrossProcessing/processType must be a string"},
        {only("Vignette", params({{"LAIndex", Value("7")}})), "ColorLumoParams[0]/Vignette/LAIndex must be an array"},
    };
    // An unknown filter passes validation, so a stack naming one is not rejected as a whole. An
    // out-of-range value is refused here although rendering clamps it: validation reports what the
    // render tolerates.
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_EQ(Orv::Engine::ValidateParameters(c.parameters, reason), c.reason == nullptr) << reason;
        // The expected text only has to be the start of the reason, so the message may go on after
        // it. The path in it names the entry's index, the filter and the key.
        if (c.reason)
            EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
    }
    // An unknown filter is left out of the render.
    const Rgb8 img(32, 16);
    const SourceImage source = img.source();
    EXPECT_TRUE(settingsOf(source, stack({{"NoSuchFilter", Dictionary()}})).colorFilters.filters.empty());
}

} // namespace
