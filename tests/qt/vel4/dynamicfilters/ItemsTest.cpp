// The plain parameter items: what each reader takes from its description,
// what a description that cannot be shown or mapped gives, the engine values
// through the UI-to-engine mapping, and seeded randomizations with the
// generator's exact draws.
#include "Fixtures.h"

#include "dynamicFilters/ValueOperations.h"

#include <testsupport/QtMessageCapture.h>

#include <gtest/gtest.h>
#include <random>

namespace dynamicfilters_test {
namespace {

using namespace ui::dynamicFilter;
using random::Generator;
using random::Level;

// Compares the middle as well, so that a range read from two bounds is also checked for its
// derived neutral point, such as 50 for 0 to 100. Exact comparison works because the numbers used
// here have exact binary forms.
bool same(const Interval& a, const Interval& b)
{
    return a.min == b.min && a.max == b.max && a.middle == b.middle;
}

TEST(SliderItem, ReadsEveryKeyOfItsDescription)
{
    const auto slider = read<VelSliderInfo>(R"({"name": "Amount", "uiname": "Amount", "defaultValue": 25,
        "units": "%", "separatorOnTop": true, "groupTitle": "Tone", "colored": "hue", "leftLabel": "Less",
        "rightLabel": "More", "backgroundImage": "slider-background-hue.svg", "linkedGroup": "g",
        "decimalFormat": true, "UIValueRange": [0, 100], "engineValueRange": [-1, 1], "locationInDic": null,
        "tooltipPrefix": "T", "neutralPositionValue": 0})");
    EXPECT_EQ(slider.name, "Amount");
    EXPECT_EQ(slider.uiname, "Amount");
    // The current value is not a key of its own; a freshly read item starts at its default.
    EXPECT_EQ(slider.value, 25);
    EXPECT_EQ(slider.defaultValue, 25);
    EXPECT_TRUE(same(slider.uiValueRange, Interval(0, 100, 50)));
    EXPECT_TRUE(same(slider.engineValueRange, Interval(-1, 1, 0)));
    EXPECT_EQ(slider.units, "%");
    EXPECT_TRUE(slider.separatorOnTop);
    EXPECT_EQ(slider.groupTitle, "Tone");
    EXPECT_EQ(slider.colored, "hue");
    EXPECT_EQ(slider.leftLabel, "Less");
    EXPECT_EQ(slider.rightLabel, "More");
    // A bare file name is completed with the image directory of the compiled resources.
    EXPECT_EQ(slider.backgroundImage, "qrc:/app/res/images/slider-background-hue.svg");
    EXPECT_EQ(slider.linkedGroup, "g");
    EXPECT_TRUE(slider.decimalFormat);
    // A key that is present but null gives an optional holding an empty string. The bare
    // description below leaves the key out and gets no value at all, so the two cases must stay
    // distinguishable.
    EXPECT_EQ(slider.locationInDic, std::optional<std::string>(""));
    EXPECT_EQ(slider.tooltipPrefix, "T");
    EXPECT_EQ(slider.neutralPositionValue, std::optional<double>(0));

    // A range needs exactly two numbers here: the three-element one is read as the zero interval,
    // the same result as for the engine range that is left out.
    const auto bare = read<VelSliderInfo>(R"({"name": "A", "uiname": "A", "UIValueRange": [0, 50, 100]})");
    EXPECT_TRUE(same(bare.uiValueRange, Interval(0, 0, 0)));
    EXPECT_TRUE(same(bare.engineValueRange, Interval(0, 0, 0)));
    EXPECT_FALSE(bare.locationInDic);
    EXPECT_FALSE(bare.neutralPositionValue);
}

TEST(SliderItem, AnUnusableDescriptionIsLoggedAndGivesAnEmptyRecord)
{
    // Without display name or engine key, or with a range that has no width
    // (its neutral point at an end), the slider can be neither shown nor mapped.
    for (const char* json : {R"({"name": "A", "defaultValue": 3, "UIValueRange": [0, 10]})",
                             R"({"uiname": "A", "defaultValue": 3})",
                             R"({"name": "A", "uiname": "A", "defaultValue": 3, "UIValueRange": [5, 5]})",
                             R"({"name": "A", "uiname": "A", "defaultValue": 3, "engineValueRange": [1, 1]})"}) {
        // A fresh capture for each description keeps the warning of an earlier one from satisfying
        // this check.
        testsupport::QtMessageCapture messages;
        const auto slider = read<VelSliderInfo>(json);
        EXPECT_TRUE(messages.contains(QtWarningMsg, "Failed to readout parameter from config value [")) << json;
        // The whole record is dropped, not just the bad key: the valid default of 3 and the range
        // 0 to 10 of the first description do not survive either.
        EXPECT_TRUE(slider.name.empty() && slider.uiname.empty()) << json;
        EXPECT_EQ(slider.defaultValue, 0) << json;
        EXPECT_TRUE(same(slider.uiValueRange, Interval(0, 0, 0))) << json;
        // The border reader has to reject the same descriptions. It runs after the warning check,
        // so that check speaks for the slider reader alone.
        const auto border = read<VelVaryBorder>(json);
        EXPECT_TRUE(border.name.empty() && border.defaultValue == 0) << json;
    }
}

TEST(SliderItem, BackgroundImagesStayWithinTheCompiledResources)
{
    struct Case {
        const char* given;
        const char* read;
        bool refused;
    };
    // The scheme alone does not decide: a qrc address that names a host is refused like a web
    // address, a file path or an address starting with two slashes. A refused image is left blank
    // and logged, and the rest of the slider is still read.
    for (const Case c : {Case{"hue.svg", "qrc:/app/res/images/hue.svg", false},
                         Case{"qrc:/app/res/images/x.png", "qrc:/app/res/images/x.png", false},
                         Case{"", "", false}, Case{"https://example.com/x.png", "", true},
                         Case{"file:///etc/passwd", "", true}, Case{"//example.com/x.png", "", true},
                         Case{"qrc://example.com/x.png", "", true}}) {
        testsupport::QtMessageCapture messages;
        const auto slider = read<VelSliderInfo>(
            QStringLiteral(R"({"name": "A", "uiname": "A", "backgroundImage": "%1"})").arg(c.given).toUtf8());
        EXPECT_EQ(slider.backgroundImage, c.read) << c.given;
        EXPECT_EQ(messages.contains(QtWarningMsg, "outside the application's resources"), c.refused) << c.given;
    }
}

TEST(ListItems, ChoicesFollowTheEngineRange)
{
    struct Case {
        const char* range;
        QList<int> values;
        QStringList layouts;
    };
    // Both readers count from the first bound to the last inclusively, so [2, 5] gives four
    // choices. They part on odd ranges: for [3, 1] the number list keeps the single 3 while the
    // layout list is empty, and for [7] the number list holds 0 while the layout list holds 7.
    for (const Case& c : {Case{R"([1, 3])", {1, 2, 3}, {"1", "2", "3"}}, Case{R"([3, 1])", {3}, {}},
                          Case{R"(null)", {0}, {"0"}}, Case{R"([7])", {0}, {"7"}},
                          Case{R"([2, 5])", {2, 3, 4, 5}, {"2", "3", "4", "5"}}}) {
        const QByteArray json = QByteArray(R"({"modelName": "m", "uiname": "U", "defaultValue": 2, "engineValueRange": )") +
                                c.range + "}";
        const auto list = read<VelValueListInfo<int>>(json);
        EXPECT_EQ(list.values, c.values) << c.range;
        // The default is taken as it stands, without being matched against the choices: it stays 2
        // even for [3, 1], where 2 is not offered.
        EXPECT_EQ(list.value, 2);
        EXPECT_EQ(list.modelName, "m");
        EXPECT_EQ(list.uiname, "U");
        const auto layout = read<VelLensLayout>(json);
        EXPECT_EQ(layout.values, c.layouts) << c.range;
        EXPECT_EQ(layout.value, 2);
    }
    // The text variant has different rules from the number variant: it gets no choices from this
    // description, and its display name stays empty although the key is given.
    const auto images = read<VelValueListInfo<std::string>>(R"({"modelName": "m", "uiname": "U", "defaultValue": "a"})");
    EXPECT_EQ(images.value, "a");
    EXPECT_TRUE(images.uiname.empty());
    EXPECT_TRUE(images.values.isEmpty());
}

TEST(PointAndColourItems, StartAtTheirDefaults)
{
    const auto colour = read<VelColorPickerInfo>(
        R"({"nameRed": "r", "nameGreen": "g", "nameBlue": "b", "uiname": "C", "defaultValue": [255, 128, 0]})");
    // The description has three channels from 0 to 255 and no alpha, so the colour starts opaque.
    EXPECT_EQ(colour.value, QColor(255, 128, 0, 255));
    EXPECT_EQ(colour.nameGreen, "g");
    const auto point = read<VelPointSelectorInfo>(
        R"({"nameX": "x", "nameY": "y", "uiname": "P", "tooltipText": "T", "defaultValue": [0.25, 0.75]})");
    EXPECT_EQ(point.value, QPointF(0.25, 0.75));
    EXPECT_EQ(point.tooltipText, "T");
    const auto onOff = read<VelBoolInfo>(R"({"name": "blur", "defaultValue": true})");
    EXPECT_TRUE(onOff.value);
}

TEST(EngineValues, SlidersAndBordersMapBetweenUiAndEngineUnits)
{
    auto slider = read<VelSliderInfo>(
        R"({"name": "a", "uiname": "A", "UIValueRange": [0, 100], "engineValueRange": [-1, 1], "defaultValue": 20})");
    // The map is linear between the two ranges: the UI middle 50 lands on the engine middle 0, and
    // the ends land on -1 and 1.
    for (const auto& [ui, engine] : {std::pair{0.0, -1.0}, std::pair{50.0, 0.0}, std::pair{100.0, 1.0}}) {
        slider.value = ui;
        Orv::Dictionary out;
        EngineValueSetter<VelSliderInfo>::set(out, slider);
        EXPECT_DOUBLE_EQ(out.GetValueForKey("a").AsDouble(), engine);
    }
    Orv::Dictionary stored;
    // Going back, 0.5 lies three quarters of the way from -1 to 1, hence 75 on the 0 to 100
    // slider.
    stored.SetValueForKey("a", Orv::Value(0.5));
    ValueSetter<VelSliderInfo>::set(slider, stored);
    EXPECT_DOUBLE_EQ(slider.value, 75);
    // A missing key sets the default 20; it does not leave the 75 from the step before.
    ValueSetter<VelSliderInfo>::set(slider, Orv::Dictionary());
    EXPECT_DOUBLE_EQ(slider.value, 20);

    auto border = read<VelVaryBorder>(
        R"({"name": "b", "uiname": "B", "UIValueRange": [0, 10], "engineValueRange": [0, 100], "defaultValue": 1})");
    border.value = 3;
    Orv::Dictionary out;
    EngineValueSetter<VelVaryBorder>::set(out, border);
    // The border is a whole number in the UI, yet its engine value must be stored as a double: 3
    // of 10 becomes 30.0 of 100.
    EXPECT_EQ(out.GetValueForKey("b").GetType(), Orv::Value::kDouble);
    EXPECT_DOUBLE_EQ(out.GetValueForKey("b").AsDouble(), 30.0);
    // An integer in the dictionary is accepted too. 35 maps to 3.5 in UI units, and the expected
    // border is 3, so the half is not rounded up.
    stored.SetValueForKey("b", Orv::Value(std::int32_t{35}));
    ValueSetter<VelVaryBorder>::set(border, stored);
    EXPECT_EQ(border.value, 3);
    ValueSetter<VelVaryBorder>::set(border, Orv::Dictionary());
    EXPECT_EQ(border.value, 1);
}

TEST(EngineValues, ValueItemsRoundTripAndFallBackToTheirDefaults)
{
    auto colour = read<VelColorPickerInfo>(
        R"({"nameRed": "r", "nameGreen": "g", "nameBlue": "b", "uiname": "C", "defaultValue": [255, 0, 0]})");
    auto point = read<VelPointSelectorInfo>(R"({"nameX": "x", "nameY": "y", "defaultValue": [0.1, 0.2]})");
    auto onOff = read<VelBoolInfo>(R"({"name": "on", "defaultValue": true})");
    auto list = read<VelValueListInfo<int>>(R"({"modelName": "n", "defaultValue": 1, "engineValueRange": [0, 4]})");
    auto layout = read<VelLensLayout>(R"({"modelName": "l", "defaultValue": 2, "engineValueRange": [0, 4]})");
    auto image = read<VelValueListInfo<std::string>>(R"({"modelName": "i", "defaultValue": "a.jpg"})");

    // These values all differ from the defaults above, so the checks after reading back cannot
    // pass by accident.
    colour.value = QColor(0, 51, 255, 10);
    point.value = QPointF(0.5, 0.75);
    onOff.value = false;
    list.value = 3;
    layout.value = 4;
    image.value = "b.jpg";
    Orv::Dictionary out;
    EngineValueSetter<VelColorPickerInfo>::set(out, colour);
    EngineValueSetter<VelPointSelectorInfo>::set(out, point);
    EngineValueSetter<VelBoolInfo>::set(out, onOff);
    EngineValueSetter<VelValueListInfo<int>>::set(out, list);
    EngineValueSetter<VelLensLayout>::set(out, layout);
    EngineValueSetter<VelValueListInfo<std::string>>::set(out, image);
    // Engine colours are fractions of full intensity: green 51 of 255 is written as 0.2.
    EXPECT_NEAR(out.GetValueForKey("g").AsDouble(), 0.2, 1e-6);
    EXPECT_DOUBLE_EQ(out.GetValueForKey("y").AsDouble(), 0.75);
    EXPECT_EQ(out.GetValueForKey("n").AsInt(), 3);
    EXPECT_EQ(out.GetValueForKey("i").AsString(), "b.jpg");

    // Going back to the defaults first makes the dictionary the source of the values checked
    // below; otherwise a setter that does nothing would pass.
    colour.resetToDefault();
    // The reset makes the colour opaque again, so the alpha has to be set once more to show that
    // the setter leaves it alone.
    colour.value.setAlpha(10);
    point.resetToDefault();
    onOff.resetToDefault();
    list.resetToDefault();
    layout.resetToDefault();
    image.resetToDefault();
    ValueSetter<VelColorPickerInfo>::set(colour, out);
    ValueSetter<VelPointSelectorInfo>::set(point, out);
    ValueSetter<VelBoolInfo>::set(onOff, out);
    ValueSetter<VelValueListInfo<int>>::set(list, out);
    ValueSetter<VelLensLayout>::set(layout, out);
    ValueSetter<VelValueListInfo<std::string>>::set(image, out);
    EXPECT_EQ(colour.value, QColor(0, 51, 255, 10)) << "the alpha stays";
    EXPECT_EQ(point.value, QPointF(0.5, 0.75));
    EXPECT_FALSE(onOff.value);
    EXPECT_EQ(list.value, 3);
    EXPECT_EQ(layout.value, 4);
    EXPECT_EQ(image.value, "b.jpg");

    // An empty dictionary must bring back the defaults for these six types as well. For the colour
    // this covers red, green and blue while the alpha stays at 10; resetToDefault is what restores
    // it to 255.
    const Orv::Dictionary none;
    ValueSetter<VelColorPickerInfo>::set(colour, none);
    ValueSetter<VelPointSelectorInfo>::set(point, none);
    ValueSetter<VelBoolInfo>::set(onOff, none);
    ValueSetter<VelValueListInfo<int>>::set(list, none);
    ValueSetter<VelLensLayout>::set(layout, none);
    ValueSetter<VelValueListInfo<std::string>>::set(image, none);
    EXPECT_EQ(colour.value, QColor(255, 0, 0, 10));
    EXPECT_EQ(point.value, QPointF(0.1, 0.2));
    EXPECT_TRUE(onOff.value);
    EXPECT_EQ(list.value, 1);
    EXPECT_EQ(layout.value, 2);
    EXPECT_EQ(image.value, "a.jpg");
    colour.resetToDefault();
    EXPECT_EQ(colour.value.alpha(), 255);
}

TEST(QmlWrites, ConvertAsQtVariantsDo)
{
    auto slider = read<VelSliderInfo>(R"({"name": "a", "uiname": "A", "UIValueRange": [0, 10]})");
    // The variant overload takes UI units, unlike the dictionary overload, so 2.5 is stored
    // without going through the engine range.
    ValueSetter<VelSliderInfo>::set(slider, QVariant(QStringLiteral("2.5")));
    EXPECT_DOUBLE_EQ(slider.value, 2.5);
    auto colour = read<VelColorPickerInfo>(R"({"nameRed": "r", "defaultValue": [1, 2, 3]})");
    ValueSetter<VelColorPickerInfo>::set(colour, QVariant(QColor(10, 20, 30, 40)));
    EXPECT_EQ(colour.value, QColor(10, 20, 30, 40));
    // Here the alpha is replaced along with the channels: the text has none, so the 40 from the
    // previous write gives way to an opaque colour.
    ValueSetter<VelColorPickerInfo>::set(colour, QVariant(QStringLiteral("#ff8000")));
    EXPECT_EQ(colour.value, QColor(255, 128, 0));
    auto point = read<VelPointSelectorInfo>(R"({"nameX": "x"})");
    ValueSetter<VelPointSelectorInfo>::set(point, QVariant(QPointF(0.3, 0.4)));
    EXPECT_EQ(point.value, QPointF(0.3, 0.4));
    // A text that is no point converts to the origin, and that is what gets stored; the earlier
    // 0.3, 0.4 is not kept.
    ValueSetter<VelPointSelectorInfo>::set(point, QVariant(QStringLiteral("nowhere")));
    EXPECT_EQ(point.value, QPointF(0, 0));
    auto border = read<VelVaryBorder>(R"({"name": "b", "uiname": "B"})");
    ValueSetter<VelVaryBorder>::set(border, QVariant(7.0));
    EXPECT_EQ(border.value, 7);
}

// The reference draws: reals from two outputs, choices by multiply and shift.
struct ReferenceDraws {
    explicit ReferenceDraws(std::uint32_t seed) : engine(seed) {}
    // Joins two 32-bit outputs into one 64-bit number, the first as the low half, and divides by 2
    // to the power of 64. The separate statements matter: inside a single expression the order of
    // the two calls would be unspecified.
    double real()
    {
        const double r1 = engine();
        const double r2 = engine();
        return (r1 + r2 * 4294967296.0) / 18446744073709551616.0;
    }
    // Gives a number from 0 to n - 1 as the high half of a 64-bit product. Low halves below 2 to
    // the power of 32 modulo n are drawn again, which keeps the choices equally likely; for n = 7
    // that limit is 4. So one choice can use up several outputs, and n must not be zero.
    std::size_t below(std::uint32_t n)
    {
        for (;;) {
            const std::uint64_t product = static_cast<std::uint64_t>(engine()) * n;
            if (static_cast<std::uint32_t>(product) >= (0u - n) % n)
                return static_cast<std::size_t>(product >> 32);
        }
    }
    // Uses up one output and looks at its top bit, where real() takes two.
    bool coin() { return (engine() >> 31) != 0; }
    std::mt19937 engine;
};

TEST(Randomization, ContinuousValuesMoveTheLevelsShareTowardADraw)
{
    // The share is the part of the way from the current value to the drawn one. With a draw of 0.5
    // the slider's target is -50 + 0.5 * 200 = 50, so Medium moves it from 10 to 26 and Full goes
    // all the way. Medium and Strong share the same 0.4.
    for (const auto& [level, share] : {std::pair{random::Light, 0.1}, std::pair{random::Medium, 0.4},
                                      std::pair{random::Strong, 0.4}, std::pair{random::Full, 1.0}}) {
        for (const std::uint32_t seed : {1u, 99u}) {
            auto slider = read<VelSliderInfo>(R"({"name": "a", "uiname": "A", "UIValueRange": [-50, 150],
                "defaultValue": 10})");
            auto colour = read<VelColorPickerInfo>(R"({"nameRed": "r", "defaultValue": [51, 102, 204]})");
            colour.value.setAlpha(77);
            auto point = read<VelPointSelectorInfo>(R"({"nameX": "x", "defaultValue": [0.2, 0.9]})");
            // The generator is one shared instance, so it is seeded anew for each round. From here
            // on the order of the calls decides which output goes where: slider, red, green, blue,
            // x, y, then the slider again. The reference must draw in that same order.
            Generator::instance().seed(seed);
            ValueRandomizer<VelSliderInfo>::randomize(slider, level);
            ValueRandomizer<VelColorPickerInfo>::randomize(colour, level);
            ValueRandomizer<VelPointSelectorInfo>::randomize(point, level);
            // Twice in a row: the second move starts where the first ended.
            ValueRandomizer<VelSliderInfo>::randomize(slider, level);

            ReferenceDraws reference(seed);
            double expected = 10 + share * (-50 + reference.real() * 200 - 10);
            const double red = reference.real(), green = reference.real(), blue = reference.real();
            const double x = reference.real(), y = reference.real();
            expected = expected + share * (-50 + reference.real() * 200 - expected);
            EXPECT_NEAR(slider.value, expected, 1e-9);
            // The tolerance is wider than for the point because QColor keeps 16-bit channels, a
            // step of about 0.000015, while QPointF holds doubles.
            EXPECT_NEAR(colour.value.redF(), 0.2 + share * (red - 0.2), 1e-4);
            EXPECT_NEAR(colour.value.greenF(), 0.4 + share * (green - 0.4), 1e-4);
            EXPECT_NEAR(colour.value.blueF(), 0.8 + share * (blue - 0.8), 1e-4);
            EXPECT_EQ(colour.value.alpha(), 77);
            EXPECT_NEAR(point.value.x(), 0.2 + share * (x - 0.2), 1e-12);
            EXPECT_NEAR(point.value.y(), 0.9 + share * (y - 0.9), 1e-12);
        }
    }
}

TEST(Randomization, DiscreteValuesChangeOnlyAtStrongAndFull)
{
    for (const Level level : {random::Light, random::Medium, random::Strong, random::Full}) {
        const bool changes = level == random::Strong || level == random::Full;
        for (const std::uint32_t seed : {3u, 4u, 5u, 6u}) {
            auto onOff = read<VelBoolInfo>(R"({"name": "on", "defaultValue": true})");
            // The default 9 lies outside the range 10 to 16, so each draw shows up as a change.
            auto list = read<VelValueListInfo<int>>(R"({"modelName": "n", "defaultValue": 9, "engineValueRange": [10, 16]})");
            auto border = read<VelVaryBorder>(R"({"name": "b", "uiname": "B", "UIValueRange": [0, 9], "defaultValue": 4})");
            auto layout = read<VelLensLayout>(R"({"modelName": "l", "defaultValue": 1, "engineValueRange": [0, 4]})");
            Generator::instance().seed(seed);
            ValueRandomizer<VelBoolInfo>::randomize(onOff, level);
            ValueRandomizer<VelValueListInfo<int>>::randomize(list, level);
            ValueRandomizer<VelVaryBorder>::randomize(border, level);
            ValueRandomizer<VelLensLayout>::randomize(layout, level);
            ReferenceDraws reference(seed);
            // The reference draws only at the changing levels; the coin comes first and the list
            // choice continues the same sequence.
            EXPECT_EQ(onOff.value, changes ? reference.coin() : true);
            // The range 10 to 16 has seven choices, so the draw from 0 to 6 is added to 10.
            EXPECT_EQ(list.value, changes ? 10 + static_cast<int>(reference.below(7)) : 9);
            // Borders and layouts keep their values at all four levels, even though both
            // descriptions give a range to draw from.
            EXPECT_EQ(border.value, 4);
            EXPECT_EQ(layout.value, 1);
        }
    }
}

} // namespace
} // namespace dynamicfilters_test
