#include <gtest/gtest.h>

#include "Rect.h"

using KERNEL::cRect;

namespace {

TEST(ModeTables, HoldEighteenEntriesPerMode)
{
    KERNEL::InitModeTables();
    struct Row {
        int mode, space, bytesPerPixel, channels, bytesPerSample;
    };
    const Row rows[] = {
        {0, 1, 1, 1, 1},   {1, 4, 1, 1, 1},   {2, -1, 3, 3, 0}, {3, 0, 3, 3, 1},  {4, 2, 4, 4, 1},
        {5, 5, 3, 3, 0},   {6, 1, 3, 3, 0},   {7, -1, 0, 0, 0}, {8, 4, 1, 1, 0},  {9, 3, 3, 3, 1},
        {10, 4, 2, 2, 2},  {11, 0, 6, 3, 2},  {12, 3, 6, 3, 2}, {13, 2, 8, 4, 2}, {14, 0, 0, 0, 0},
        {15, 0, 0, 0, 0},  {16, 0, 0, 0, 0},  {17, 0, 12, 3, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        EXPECT_EQ(KERNEL::ModeColorSpace[r.mode], r.space);
        EXPECT_EQ(KERNEL::ModeBytesPerPixel[r.mode], r.bytesPerPixel);
        EXPECT_EQ(KERNEL::ModeChannels[r.mode], r.channels);
        EXPECT_EQ(KERNEL::ModeBytesPerSample[r.mode], r.bytesPerSample);
    }
}

TEST(Rect, ContainsIsHalfOpenAndContainsClosedIsNot)
{
    const cRect r(0, 10, 0, 5);
    struct Case {
        int x, y;
        bool open, closed;
    };
    const Case cases[] = {{0, 0, true, true}, {9, 4, true, true}, {10, 4, false, true}, {9, 5, false, true},
                          {10, 5, false, true}, {-1, 0, false, false}, {11, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(r.Contains(c.x, c.y), c.open);
        EXPECT_EQ(r.ContainsClosed(c.x, c.y), c.closed);
    }
}

TEST(Rect, ArithmeticHelpers)
{
    cRect u;
    cRect(0, 4, 2, 6).Union(cRect(-3, 2, 5, 9), u);
    EXPECT_EQ(u, cRect(-3, 4, 2, 9));
    EXPECT_EQ(cRect(0, 4, 0, 3).Area(), 12);
    EXPECT_EQ(cRect(5, 2, 0, 3).Area(), -9); // inverted: negative
    cRect d(-3, 7, -5, 4);
    d.Divide(2, 2);
    EXPECT_EQ(d, cRect(-1, 3, -2, 2)); // toward zero
    cRect s(1, 2, 3, 4);
    s.Scale(3, 2);
    EXPECT_EQ(s, cRect(3, 6, 6, 8));
    s.Offset(-3, 1);
    EXPECT_EQ(s, cRect(0, 3, 7, 9));
    KERNEL::sIntRect i;
    cRect(1, 2, 3, 4).ToIntRect(i);
    EXPECT_EQ(i.left, 1);
    EXPECT_EQ(i.top, 3);
    EXPECT_EQ(i.right, 2);
    EXPECT_EQ(i.bottom, 4);
    EXPECT_EQ(cRect(i), cRect(1, 2, 3, 4));
    cRect big(0, 30000, 0, 1);
    big.Scale(2, 1); // stored into 16 bits and truncated there
    EXPECT_EQ(big.x1, int16_t(60000));
}

TEST(Rect, ClampPointReportsOnlyWhatApplies)
{
    constexpr int untouched = -99;
    struct Case {
        cRect rect;
        bool closed;
        int x, y;
        int ex, ey, top, bottom, left, right;
    };
    const Case cases[] = {
        {cRect(0, 10, 0, 10), false, -2, -3, 0, 0, 3, untouched, 2, untouched},
        {cRect(0, 10, 0, 10), false, 12, 10, 9, 9, untouched, 1, untouched, 3},
        {cRect(0, 10, 0, 10), true, 10, 12, 10, 10, untouched, 2, untouched, 0},
        {cRect(0, 10, 0, 10), false, 5, 5, 5, 5, untouched, untouched, untouched, untouched},
        // Empty: x0 first, then x1 - 1, with both reports.
        {cRect(4, 4, 0, 10), false, 1, 5, 3, 5, untouched, untouched, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.closed ? " closed" : ""));
        int x = c.x, y = c.y, top = untouched, bottom = untouched, left = untouched, right = untouched;
        if (c.closed)
            c.rect.ClampPointClosed(x, y, &top, &bottom, &left, &right);
        else
            c.rect.ClampPoint(x, y, &top, &bottom, &left, &right);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
}

} // namespace
