// Exposure values as thirds and halves of a stop: the display texts in both
// modes, typed texts with fraction signs, commas and the clamp, and snapping.
#include "dynamicFilters/FractionsUtils.h"

#include <testsupport/QtMessageCapture.h>

#include <gtest/gtest.h>

namespace dynamicfilters_test {
namespace {

using namespace ui::common;

TEST(Fractions, DisplayTexts)
{
    struct Case {
        float value;
        const char* decimal;
        const char* snapped;
    };
    // The unsnapped text keeps one decimal but still takes a fraction sign close to a third or a
    // half: 1.4 gives 1⅓ and 1.55 gives 1½, while 2.5 itself stays 2.5. The snapped text has no
    // decimals left, so 1.2 becomes 1 and 1.75 becomes 2.
    for (const Case c : {Case{1.33f, "1⅓", "1⅓"}, Case{-0.33f, "-⅓", "-⅓"}, Case{2.51f, "2½", "2½"},
                         Case{2.5f, "2.5", "2½"}, Case{1.66f, "1⅔", "1⅔"}, Case{3.0f, "3", "3"},
                         Case{0.05f, "0", "0"}, Case{1.2f, "1.2", "1"}, Case{1.8f, "1.8", "2"},
                         Case{1.4f, "1⅓", "1⅓"}, Case{1.55f, "1½", "1½"}, Case{1.65f, "1⅔", "1⅔"},
                         Case{1.75f, "1.8", "2"}, Case{-1.75f, "-1.8", "-2"}, Case{-0.2f, "-0.2", "0"},
                         Case{-0.4f, "-⅓", "-⅓"}, Case{1.29999999f, "1.3", "1⅓"}}) {
        EXPECT_EQ(floatToDisplayString(c.value, false), QString::fromUtf8(c.decimal)) << c.value;
        EXPECT_EQ(floatToDisplayString(c.value, true), QString::fromUtf8(c.snapped)) << c.value;
    }
}

TEST(Fractions, TypedTexts)
{
    struct Case {
        const char* text;
        float value;
        bool warned;
    };
    // One capture serves the whole table; the cases stay apart because the expected Int warning
    // quotes the typed text.
    testsupport::QtMessageCapture messages;
    // 20 is cut to the upper bound 15, and words behind a number, as in "3 stops", are ignored. A
    // sign without a whole number before it still gives its value, but the Int warning is logged.
    for (const Case c : {Case{"1⅓", 1.33f, false}, Case{"-2⅔", -2.66f, false}, Case{"2,5", 2.5f, false},
                         Case{"2.5", 2.5f, false}, Case{"20", 15.f, false}, Case{"-20", -15.f, false},
                         Case{"⅓½", 0.51f, true}, Case{"-⅔", -0.66f, true}, Case{"abc", 0.f, true},
                         Case{" 3 stops", 3.f, false}}) {
        EXPECT_FLOAT_EQ(parseFloatText(QString::fromUtf8(c.text), {-15.f, 15.f}), c.value) << c.text;
        EXPECT_EQ(messages.contains(QtWarningMsg, QStringLiteral("failed to parse Int \"%1\"").arg(QString::fromUtf8(c.text))),
                  c.warned)
            << c.text;
    }
    EXPECT_TRUE(messages.contains(QtWarningMsg, "failed to parse Float \"abc\""));
    // NaN ends at the upper bound instead of passing through the clamp.
    EXPECT_FLOAT_EQ(parseFloatText("nan", {-1.f, 1.f}), 1.f);
}

TEST(Fractions, SnapsToTheNearestStep)
{
    // The cut-offs are not midpoints: 0.49 goes down to 0.33 although 0.51 is nearer, while 0.5
    // goes to 0.51. Negative values mirror this, so -0.5 gives -0.51.
    for (const auto& [value, snapped] : {std::pair{1.31f, 1.33f}, std::pair{1.3f, 1.f}, std::pair{1.55f, 1.51f},
                                        std::pair{-1.4f, -1.33f}, std::pair{2.7f, 3.f}, std::pair{0.f, 0.f},
                                        std::pair{1.65f, 1.66f}, std::pair{-0.8f, -1.f}, std::pair{1.45f, 1.33f},
                                        std::pair{2.5f, 2.51f}, std::pair{-0.5f, -0.51f}, std::pair{0.49f, 0.33f}})
        EXPECT_FLOAT_EQ(snapToFraction(value), snapped) << value;
}

} // namespace
} // namespace dynamicfilters_test
