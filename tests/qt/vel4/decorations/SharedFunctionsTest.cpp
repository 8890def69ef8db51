// What every decoration shares: turning points, hitting outlines and axes,
// the cursor sectors and cursors, the pens and the value texts.
#include "customTypes/DecorationGeometry.h"
#include "decoration/DecorationTexts.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace decorations_test {
namespace {

using namespace ui::filter::decoration;

// The pivot is (10, 10) and y grows downwards, so (20, 10), ten pixels to its right, lands at (10,
// 20), ten below it. Turning that result by -90 has to give the start back; the tolerance takes up
// rounding.
TEST(DecorationGeometry, PositiveAnglesTurnClockwiseOnTheScreen)
{
    const QPointF turned = rotatePoint({20, 10}, {10, 10}, 90);
    EXPECT_NEAR(turned.x(), 10, 1e-5);
    EXPECT_NEAR(turned.y(), 20, 1e-5); // east turns south
    const QPointF back = rotatePoint(turned, {10, 10}, -90);
    EXPECT_NEAR(back.x(), 20, 1e-5);
    EXPECT_NEAR(back.y(), 10, 1e-5);
}

TEST(DecorationGeometry, AxesAreBandsAroundTheirLine)
{
    struct Case {
        QPointF p, a, b;
        bool on;
    };
    // The band reaches just under 10 pixels to a side: offsets 5 and 9 are on, 10 and 11 are off.
    // The two slanted points lie about 2 and 21 pixels from the diagonal.
    for (const Case& c : {
             Case{{5, 300}, {0, -1000}, {0, 1000}, true},   // vertical: 10-pixel band
             Case{{11, 300}, {0, -1000}, {0, 1000}, false},
             Case{{300, -9}, {-1000, 0}, {1000, 0}, true},  // horizontal
             Case{{300, 10}, {-1000, 0}, {1000, 0}, false},
             // Slanted: a band that widens with the line's length.
             Case{{100, 103}, {-1000, -1000}, {1000, 1000}, true},
             Case{{100, 130}, {-1000, -1000}, {1000, 1000}, false},
         })
        EXPECT_EQ(isPointOnAxis(c.p, c.a, c.b), c.on) << c.p.x() << "," << c.p.y();
}

// Sectors are 45 degrees wide and count clockwise from the left: left is 0, up 2, right 4, lower
// right 5. An angle goes to the nearest multiple of 45, so 22 gives 0 and 23 gives 1, while 350
// wraps round to 0 instead of giving 8.
TEST(DecorationGeometry, SectorsOfDirectionsAndAngles)
{
    EXPECT_EQ(directionSector({1, 0}, 0), 4);
    EXPECT_EQ(directionSector({0, -1}, 0), 2);
    EXPECT_EQ(directionSector({-1, 0}, 0), 0);
    EXPECT_EQ(directionSector({1, 1}, 0), 5);
    EXPECT_EQ(directionSectorFromAngle(44), 1);
    EXPECT_EQ(directionSectorFromAngle(23), 1);
    EXPECT_EQ(directionSectorFromAngle(22), 0);
    EXPECT_EQ(directionSectorFromAngle(350), 0);
    // Opposite directions need the same double arrow, so four shapes repeat over the eight
    // sectors: 1 and 5 both give the forward diagonal.
    const Qt::CursorShape shapes[] = {Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor};
    for (int sector = 0; sector < 8; ++sector)
        EXPECT_EQ(resizeCursorShape(sector), shapes[sector % 4]) << sector;
}

TEST(DecorationGeometry, TheRotateCursorTurnsAboutItsMiddle)
{
    const QCursor upright = makeRotateCursor(0);
    ASSERT_EQ(upright.pixmap().size(), QSize(16, 16));
    EXPECT_EQ(upright.hotSpot(), QPoint(8, 8));
    const QImage quarter = makeRotateCursor(2).pixmap().toImage();
    ASSERT_EQ(quarter.size(), QSize(16, 16));
    // Two 45-degree steps are the upright picture turned a quarter clockwise.
    EXPECT_EQ(quarter, upright.pixmap().toImage().transformed(QTransform().rotate(90)));
}

TEST(DecorationGeometry, PensAreWiderWhenHighlightedWithTheSameDashesInPixels)
{
    for (const bool highlighted : {false, true}) {
        const QPen solid = makeSolidPen(Qt::red, highlighted);
        EXPECT_EQ(solid.widthF(), highlighted ? 2.0 : 1.0);
        EXPECT_EQ(solid.style(), Qt::SolidLine);
        EXPECT_EQ(solid.capStyle(), Qt::SquareCap);
        EXPECT_EQ(solid.joinStyle(), Qt::BevelJoin);
        EXPECT_EQ(solid.color(), QColor(Qt::red));
        const QPen dashed = makeDashedPen(Qt::red, highlighted);
        const QList<qreal> pattern = dashed.dashPattern();
        // Qt counts dash lengths in pen widths, so the lengths are multiplied back to pixels: 10
        // and 7 at width 1 become 5 and 3.5 at width 2.
        ASSERT_EQ(pattern.size(), 2);
        EXPECT_DOUBLE_EQ(pattern[0] * dashed.widthF(), 10.0);
        EXPECT_DOUBLE_EQ(pattern[1] * dashed.widthF(), 7.0);
    }
}

TEST(DecorationGeometry, SelfIntersectionAtOneVertexLooksOnlyAtItsEdges)
{
    // A bow tie: the edges from (0,0) and from (10,10) cross in the middle.
    const QPolygonF bowTie{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    EXPECT_TRUE(hasSelfIntersection(bowTie));
    EXPECT_TRUE(hasSelfIntersectionAt(bowTie, {0, 0}));
    const QPolygonF square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_FALSE(hasSelfIntersectionAt(square, {10, 0}));
    // A vertex that is not one of the polygon's: no edge is looked at.
    EXPECT_FALSE(hasSelfIntersectionAt(bowTie, {5, 5}));
}

TEST(DecorationTexts, WholeNumbersWithTheirUnits)
{
    // Halves round away from zero: 44.5 gives 45 and, below, -2.5 gives -3.
    EXPECT_EQ(formatDegrees(44.5), QString::fromUtf8("45\u00B0"));
    EXPECT_EQ(formatDegrees(-90.4), QString::fromUtf8("-90\u00B0"));
    EXPECT_EQ(formatPercent(-2.5), "-3%");
    // The share is measured from the range's lower end: (0.5 - 0.02) / 0.98 is 48.98%, shown as
    // 49%.
    EXPECT_EQ(formatPercentOfRange(0.5, 0.02, 1), "49%");
    EXPECT_EQ(formatPercentOfRange(0.25, 0, 1), "25%");
    EXPECT_EQ(formatPercentOfRangeUp(1.5, 1.5, 5), "0%");
    // This variant rounds upwards: 0.01 / 3.5 is 0.29%, shown as 1%, so a value just above the
    // lower end does not read as 0%.
    EXPECT_EQ(formatPercentOfRangeUp(1.51, 1.5, 5), "1%");
    EXPECT_EQ(formatPercentOfRangeUp(3.25, 1.5, 5), "50%");
}

} // namespace
} // namespace decorations_test
