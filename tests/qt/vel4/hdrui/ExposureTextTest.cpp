/*
 * Pins how exposure values travel between floats and the texts of labels and spin boxes. Texts are
 * parsed and clamped to bounds, then snapped to a value that has a glyph, and snapped values must
 * read the same in both kinds of text.
 */
#include "dynamicFilters/FractionsUtils.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

using ui::common::floatToDisplayString;
using ui::common::parseFloatText;
using ui::common::snapToFraction;

struct TextCase {
    float value;
    const char* label;
    const char* spinBox;
};

TEST(ExposureText, ValuesAsLabelAndSpinBoxTexts)
{
    // A label keeps one-decimal values as they are, while the spin box has only whole numbers,
    // thirds and halves: 1.8 is "1.8" in the one and "2" in the other.
    const TextCase cases[] = {
        {4.f / 3, "1⅓", "1⅓"},  {-2.f / 3, "-⅔", "-⅔"}, {1.5f, "1.5", "1½"}, {1.51f, "1½", "1½"},
        {2.f, "2", "2"},         {-0.5f, "-0.5", "-½"},  {1.8f, "1.8", "2"},  {-1.8f, "-1.8", "-2"},
        {0.f, "0", "0"},         {1.2f, "1.2", "1"},     {1.05f, "1", "1"},   {-1.f / 3, "-⅓", "-⅓"},
        {0.33f, "⅓", "⅓"},       {-15.f, "-15", "-15"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(floatToDisplayString(c.value, false), QString::fromUtf8(c.label)) << c.value;
        EXPECT_EQ(floatToDisplayString(c.value, true), QString::fromUtf8(c.spinBox)) << c.value;
    }
}

struct ParseCase {
    const char* text;
    float parsed;
    float snapped;
};

TEST(ExposureText, TypedAndPickedTextsAsExposureValues)
{
    const std::pair<float, float> bounds{-15.f, 15.f};
    // A half with a glyph is .51, not .5: "1½" parses to 1.51, but "2,5" parses to 2.5 and becomes
    // 2.51 only by snapping. Text that is no number gives 0, and 20 is clamped to 15.
    const ParseCase cases[] = {
        {"2.7", 2.7f, 3.f},    {"-0.4", -0.4f, -0.33f}, {"20", 15.f, 15.f},   {"1½", 1.51f, 1.51f},
        {"-⅔", -0.66f, -0.66f}, {"⅓", 0.33f, 0.33f},    {"2,5", 2.5f, 2.51f}, {"-3", -3.f, -3.f},
        {"abc", 0.f, 0.f},      {"-20", -15.f, -15.f},
    };
    for (const ParseCase& c : cases) {
        const float parsed = parseFloatText(QString::fromUtf8(c.text), bounds);
        EXPECT_NEAR(parsed, c.parsed, 1e-5) << c.text;
        EXPECT_NEAR(snapToFraction(parsed), c.snapped, 1e-5) << c.text;
    }
}

TEST(ExposureText, SnappedValuesShowAsTheirGlyphs)
{
    // Every snapped value reads back as the glyph the spin box lists.
    for (float value = -15.f; value <= 15.f; value += 0.05f) {
        const float snapped = snapToFraction(value);
        EXPECT_EQ(floatToDisplayString(snapped, true), floatToDisplayString(snapped, false)) << value;
    }
}

} // namespace
