/*
 * Checks rectangle arithmetic, the printed forms of the geometry types, and the choice of scale
 * levels. Each level halves both sides and rounds up, so level n divides by 2 to the power n. The
 * scale functions search these levels for one that meets a limit, and the cases sit on both sides
 * of each limit.
 */
#include "orv/Scale.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Orv::Rect;
using Orv::Size;

// Goes through the stream operator of the type, so the text checked is the one a log or message
// would show.
template <typename T>
std::string Printed(const T& value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

TEST(Rect, InflateIntersectAndContain)
{
    Rect grown(25, 25, 100, 75);
    // The margin is added on every side: 25 - 2 = 23 for the corner, 100 + 4 = 104 and 75 + 4 = 79
    // for the size.
    grown.Inflate(2);
    EXPECT_EQ(grown, Rect(23, 23, 104, 79));
    Rect area(10, 20, 5, 3);
    area.Inflate(5, 3);
    EXPECT_EQ(area, Rect(5, 17, 15, 9));

    Rect clipped(990, -4, 20, 10);
    // The right edge 990 + 20 = 1010 is cut at 1000, leaving a width of 10. The rows -4 to 5 lose
    // the four above 0, leaving 6.
    clipped.Intersect(Rect::FromSize(Size(1000, 750)));
    EXPECT_EQ(clipped, Rect(990, 0, 10, 6));
    Rect apart(0, 0, 5, 5);
    // The first covers x 0 to 4 and the second starts at 5, so they touch without sharing a pixel.
    // The result is the default rectangle, not an empty one at some other place.
    apart.Intersect(Rect(5, 0, 5, 5));
    EXPECT_TRUE(apart.Empty());
    EXPECT_EQ(apart, Rect());

    const Rect a(100, 100, 400, 300);
    // The corner is the last pixel inside: 100 + 400 - 1 = 499 and 100 + 300 - 1 = 399.
    EXPECT_EQ(a.GetBottomRightPoint(), (Orv::VecBase2D_T<std::int32_t>(499, 399)));
    EXPECT_TRUE(a.Contains(a.GetTopLeftPoint()));
    EXPECT_TRUE(a.Contains(a.GetBottomRightPoint())) << "a rectangle contains its own corners";
    EXPECT_FALSE(a.Contains({500, 399}));
    EXPECT_FALSE(Rect(0, 0, 0, 10).Contains({0, 0}));
    EXPECT_TRUE(Rect().Empty());
    EXPECT_TRUE(Rect(0, 0, -1, 5).Empty());
}

TEST(Geometry, PrintedForms)
{
    EXPECT_EQ(Printed(Size(1000, 750)), "1000x750");
    EXPECT_EQ(Printed(Rect(23, -1, 104, 79)), "(23, -1, 104x79)");
    EXPECT_EQ(Orv::Radius::ToString(Orv::Radius::kRelative), "Relative");
    EXPECT_EQ(Orv::Radius::FromString(Orv::Radius::ToString(Orv::Radius::kPixels)), Orv::Radius::kPixels);
    // Names are matched by case, and an unknown one gives an empty optional, not a default.
    EXPECT_FALSE(Orv::Radius::FromString("relative").has_value());
}

TEST(Scale, LevelSizesRoundUp)
{
    EXPECT_EQ(Orv::ScaledSize(Size(6000, 4000), 0), Size(6000, 4000));
    EXPECT_EQ(Orv::ScaledSize(Size(6000, 4000), 3), Size(750, 500));
    // 1001 / 2 = 500.5 becomes 501, and 3 / 2 = 1.5 becomes 2.
    EXPECT_EQ(Orv::ScaledSize(Size(1001, 3), 1), Size(501, 2));
    // 2 to the power 40 doesn't fit into 32 bits, yet a side that isn't empty must end at 1.
    EXPECT_EQ(Orv::ScaledSize(Size(5, 5), 40), Size(1, 1));
    // An empty size comes back unchanged: its height stays 7 and isn't reduced to 2.
    EXPECT_EQ(Orv::ScaledSize(Size(0, 7), 2), Size(0, 7));
    // Every full-resolution pixel of the area is covered at the level.
    EXPECT_EQ(Orv::ScaledDownRect(Rect(100, 100, 400, 300), 2), Rect(25, 25, 100, 75));
    // Start rounds down and end rounds up: x from 3 to 5 over 4 gives 0 to 2, y from 5 to 6 gives
    // 1 to 2.
    EXPECT_EQ(Orv::ScaledDownRect(Rect(3, 5, 2, 1), 2), Rect(0, 1, 2, 1));
    // Rounding down must also hold below zero: -3 / 2 has to give -2, where plain integer division
    // gives -1 and would lose a column.
    EXPECT_EQ(Orv::ScaledDownRect(Rect(-3, 0, 2, 4), 1), Rect(-2, 0, 2, 2));
}

TEST(Scale, FullScaleIsTheLevelThatFitsThePreviewLimit)
{
    // The long side may be at most 512. For 1025, level 1 gives 513, one too many, so level 2 with
    // 257 is chosen.
    const struct {
        Size size;
        int level;
    } cases[] = {
        {Size(6000, 4000), 4},  // 375 at level 4, 750 at level 3
        {Size(512, 300), 0},
        {Size(513, 300), 1},
        {Size(300, 1025), 2},
        {Size(72, 72), 0},
        {Size(0, 0), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Orv::FullScaleForImageSize(c.size), c.level) << c.size.width << "x" << c.size.height;
}

TEST(Scale, RequiredScales)
{
    // Long side at most 400 unless the short side would fall below 72.
    EXPECT_EQ(Orv::RequiredScaleForSmallerThanTargetDimension(Size(6000, 4000), 400, 72), 4u);
    EXPECT_EQ(Orv::RequiredScaleForSmallerThanTargetDimension(Size(400, 300), 400, 72), 0u);
    // Level 1 gives 2000x100. Level 2 would bring the short side to 50, below 72, so the search
    // stops with the long side still above 400.
    EXPECT_EQ(Orv::RequiredScaleForSmallerThanTargetDimension(Size(4000, 200), 400, 72), 1u);
    EXPECT_EQ(Orv::RequiredScaleForSmallerThanTargetDimension(Size(4000, 100), 400, 72), 0u);
    // The coarsest level that still has the budget of pixels.
    // 375x250 at level 4, 188x125 (23500 pixels) at level 5.
    EXPECT_EQ(Orv::RequiredScaleForTargetImageSize(Size(6000, 4000), 200 * 150), 4u);
    // 188 * 125 is exactly 23500, which still meets the budget; one pixel more sends the answer
    // back to level 4.
    EXPECT_EQ(Orv::RequiredScaleForTargetImageSize(Size(6000, 4000), 23500), 5u);
    EXPECT_EQ(Orv::RequiredScaleForTargetImageSize(Size(6000, 4000), 23501), 4u);
    EXPECT_EQ(Orv::RequiredScaleForTargetImageSize(Size(100, 100), 20000), 0u);
    // A budget of 0 is met at every level, so the search has to end by itself once 8x2 has gone
    // through 4x1 and 2x1 to 1x1.
    EXPECT_EQ(Orv::RequiredScaleForTargetImageSize(Size(8, 2), 0), 3u); // 1x1 at level 3
}

} // namespace
