/*
 * Checks the piecewise linear mapping between intervals that have a neutral middle value, along
 * with their comparison and text form, and that the filter factory returns separate objects. The
 * mapping treats the parts below and above the middle as two scales that meet there.
 */
#include "SimpleFilter.h"
#include "common/ImageChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using vel::plugin::common::Interval;

TEST(Interval, MiddleDefaultsToTheMidpoint)
{
    EXPECT_DOUBLE_EQ(Interval(-100, 100).middle, 0.0);
    EXPECT_DOUBLE_EQ(Interval(0, 1).middle, 0.5);
}

TEST(Interval, MapsLinearlyOnEachSideWithoutClamping)
{
    struct Case {
        Interval from, to;
        double value, mapped;
    };
    // The distance from the middle is scaled by the ratio of the side widths. From {0, 100, 20} to
    // {-1, 1, 0}, 60 lies 40 of 80 above the middle and gives 0.5, while -20 lies 40 below on a
    // side of 20 and gives -2.
    const Case cases[] = {
        {{-100, 100, 0}, {0, 2, 1}, 50, 1.5},  {{-100, 100, 0}, {0, 2, 1}, -100, 0},
        {{-100, 100, 0}, {0, 2, 1}, 0, 1},     {{-100, 100, 0}, {0, 2, 1}, 100, 2},
        {{0, 100, 50}, {-1, 1, 0}, 25, -0.5},  {{0, 100, 50}, {0, 10, 5}, 150, 15},
        {{0, 100, 20}, {-1, 1, 0}, 60, 0.5},   {{0, 100, 20}, {-1, 1, 0}, -20, -2},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.from.mapTo(c.to, c.value), c.mapped) << c.from << " -> " << c.to << " at " << c.value;
}

// Descriptions are data: a range whose neutral value is one of its ends (or
// a range set only at run time, still empty) maps to finite values.
TEST(Interval, ASideWithoutWidthMapsToTheTargetsNeutralValueOrEnd)
{
    struct Case {
        Interval from, to;
        double value, mapped;
    };
    // Dividing by a side of zero width would give infinity or NaN. Instead the middle maps to the
    // target's middle, and a value beyond it to the target's end on that side: {0, 0, 0} to {2,
    // 4.5} sends 7 to 4.5 and -7 to 2.
    const Case cases[] = {
        {{0, 1, 0}, {-1, 1, 0}, 0, 0},       {{0, 1, 0}, {-1, 1, 0}, -0.5, -1},  {{0, 1, 0}, {-1, 1, 0}, 0.5, 0.5},
        {{0, 1, 1}, {-1, 1, 0}, 1, 0},       {{0, 1, 1}, {-1, 1, 0}, 2, 1},      {{0, 1, 1}, {-1, 1, 0}, 0.5, -0.5},
        {{0, 0, 0}, {0, 0, 0}, 0, 0},        {{0, 0, 0}, {2, 4.5}, 7, 4.5},      {{0, 0, 0}, {2, 4.5}, -7, 2},
    };
    for (const Case& c : cases) {
        const double mapped = c.from.mapTo(c.to, c.value);
        EXPECT_TRUE(std::isfinite(mapped)) << c.from << " -> " << c.to << " at " << c.value;
        EXPECT_DOUBLE_EQ(mapped, c.mapped) << c.from << " -> " << c.to << " at " << c.value;
    }
}

TEST(Interval, EqualityToleranceAndText)
{
    // A difference of 0.0000005 counts as equal and one of 0.000002 does not; the ends are
    // compared as tolerantly as the middle.
    EXPECT_EQ(Interval(0, 1, 0.5), Interval(0, 1, 0.5000005));
    EXPECT_FALSE(Interval(0, 1, 0.5) == Interval(0, 1, 0.500002));
    EXPECT_FALSE(Interval(0, 1, 0.5) == Interval(0, 1.000002, 0.5));
    std::ostringstream text;
    text << Interval(-100, 100, 2.5);
    EXPECT_EQ(text.str(), "[-100, 100]; middle: 2.5");
}

TEST(SimpleFilterKeys, EveryCallBuildsANewFilter)
{
    const auto a = vel::plugin::common::createSimpleFilter();
    const auto b = vel::plugin::common::createSimpleFilter();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
}
