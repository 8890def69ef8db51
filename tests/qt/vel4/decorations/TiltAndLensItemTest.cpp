// The bokeh's tilt band and the lens vignette's outline in a real QML
// scene: what they paint and answer to for given parameters, their
// cursors, their drags as one step each with the clamps, and the resets.
#include "DecorationFixture.h"
#include "ItemScene.h"

#include "decoration/BokehTiltQuickItem.h"
#include "decoration/LensVignetteQuickItem.h"

#include <testsupport/QtMessageCapture.h>

#include <QTest>

namespace decorations_test {
namespace {

using ui::filter::decoration::BokehDecorationController;
using ui::filter::decoration::BokehTiltQuickItem;
using ui::filter::decoration::LensVignetteController;
using ui::filter::decoration::LensVignetteQuickItem;

class TiltItem : public ItemScene<BokehDecorationController, BokehTiltQuickItem> {
protected:
    TiltItem()
    {
        // The band's edges 0.26 half diagonals (130 pixels) from the axis,
        // the transition's 0.52 (260 pixels).
        activate("FerrikBokehEllipse");
        // The slider runs over 0 to 1 and the radius is 0.02 + 0.96 times it: 0.25 gives 0.26, and
        // 0.26 of the 500-pixel half diagonal is 130 pixels. The pixel offsets in the tests below
        // rest on these values.
        setSlider("lowerRadiusPositive", 0.25f);
        setSlider("upperRadiusPositive", 0.5f);
        setSlider("alpha", 0.0f);
        load("FerrikBokehEllipse", R"(
import QtQuick 2.15
import BokehTiltQuickItem 1.0
Item {
    width: 1000; height: 800
    BokehTiltQuickItem { objectName: "decoration"; anchors.fill: parent; bokehDecorationController: Decoration; imgHalfDiagonal: 500 }
})");
    }
};

TEST_F(TiltItem, TheAxisAndTheBandsEdgesFromTheParameters)
{
    ASSERT_TRUE(item);
    const QImage straight = paintedBy(*item);
    // With alpha 0 the lines are horizontal, so just the y offset decides: 130 and 260 pixels on
    // both sides of the centre, at freely chosen x.
    for (const QPointF on : {QPointF(300, 130), QPointF(-300, -130), QPointF(-200, 260), QPointF(400, -260)})
        EXPECT_TRUE(decorationColoured(straight, c + on)) << on.x() << "," << on.y();
    EXPECT_FALSE(decorationColoured(straight, c + QPointF(300, 60)));
    // Nine samples, two pixels apart, cover 17 pixels of the axis, as long as one dash of 10 and
    // one gap of 7. Some have to be coloured and some not, which shows a dashed line without
    // fixing where its dashes begin.
    int dashed = 0;
    for (int x = 0; x < 17; x += 2)
        dashed += decorationColoured(straight, c + QPointF(x, 0));
    EXPECT_GT(dashed, 0);
    EXPECT_LT(dashed, 9);
    // The item answers near a line, not just on it: 1 pixel off the band's edge and 5 pixels off
    // the axis hit, while the space between them does not.
    EXPECT_TRUE(item->contains(c + QPointF(300, 131)));
    EXPECT_TRUE(item->contains(c + QPointF(-300, 5)));
    EXPECT_FALSE(item->contains(c + QPointF(300, 60)));

    // Turned a quarter, the band stands upright.
    setSlider("alpha", 270.0f);
    const QImage upright = paintedBy(*item);
    // After the turn the edges stand at x = 130 and -130. The second point, (200, 130), would have
    // been on an edge before the turn and has to be empty now.
    EXPECT_TRUE(decorationColoured(upright, c + QPointF(130, 200)));
    EXPECT_FALSE(decorationColoured(upright, c + QPointF(200, 130)));
    EXPECT_TRUE(item->contains(c + QPointF(-260, -300)));
}

TEST_F(TiltItem, TheResizeCursorCrossesTheLinesAndTheAxisTurns)
{
    ASSERT_TRUE(item);
    struct Case {
        float alpha;
        QPointF onLine;
        Qt::CursorShape shape;
    };
    // The cursor points across the line under it, so it follows alpha. At 315 degrees the point
    // (-91.92, 91.92) is again 130 pixels from the centre, this time towards the lower left.
    for (const Case& t : {Case{0, {300, 130}, Qt::SizeVerCursor}, Case{270, {130, 300}, Qt::SizeHorCursor},
                          Case{315, {-91.92, 91.92}, Qt::SizeBDiagCursor}}) {
        setSlider("alpha", t.alpha);
        EXPECT_EQ(cursorOver(t.onLine), t.shape) << t.alpha;
        EXPECT_EQ(item->hoverState(), BokehTiltQuickItem::ProtectLines);
    }
    setSlider("alpha", 0);
    // Qt reports BitmapCursor for a cursor made from a picture, so this tells the rotate cursor
    // from the standard resize shapes.
    EXPECT_EQ(cursorOver({300, 2}), Qt::BitmapCursor);
    EXPECT_EQ(item->hoverState(), BokehTiltQuickItem::TiltAxis);
}

TEST_F(TiltItem, EachDragIsOneStepWithinTheClamps)
{
    ASSERT_TRUE(item);
    const int before = stepCount();
    QTest::mousePress(&scene->window(), Qt::LeftButton, {}, at({300, 130}));
    // The tooltip shows the share of the slider's range, not the radius: (0.26 - 0.02) / 0.96 is
    // 25%.
    EXPECT_EQ(tooltip(), "Protect Center 25%");
    QTest::mouseMove(&scene->window(), at({300, 150}));
    QTest::mouseMove(&scene->window(), at({300, 180}));
    QTest::mouseRelease(&scene->window(), Qt::LeftButton, {}, at({300, 180}));
    // Two moves between press and release still make a single step in the history.
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_EQ(lastStep()->displayText(), "Protect Center");
    EXPECT_EQ(lastStep()->value().toString(), "36%");
    // The pointer ends 180 pixels from the axis, a radius of 180 / 500 = 0.36, which gives a
    // slider value of about 0.354. The negative side has to follow, so the band stays symmetrical.
    EXPECT_NEAR(slider("lowerRadiusPositive"), (0.36 - 0.02) / 0.96, 1e-6);
    EXPECT_NEAR(slider("lowerRadiusNegative"), (0.36 - 0.02) / 0.96, 1e-6);

    // The transition stops 0.02 beyond the band.
    drag({{300, 260}, {300, 200}, {300, 120}});
    // The pointer goes to 120 pixels, or 0.24, which is inside the band at 0.36; the radius is
    // held at 0.38, 190 pixels.
    EXPECT_NEAR(decoration.upperRadius(), 0.38, 1e-6);
    // The press is 5 pixels off the line at 190. The result is 390 / 500 = 0.78, so the radius
    // follows the pointer's distance from the axis and not the length of the drag.
    drag({{300, 195}, {300, 300}, {300, 390}});
    EXPECT_NEAR(decoration.upperRadius(), 0.78, 1e-6);
    EXPECT_FLOAT_EQ(slider("upperRadiusNegative"), slider("upperRadiusPositive"));
    ASSERT_EQ(stepCount(), before + 3);
    EXPECT_EQ(lastStep()->displayText(), "Transition");

    // The axis turns by the pointer's turn about the centre.
    drag({{200, 0}, {141, 141}, {0, 200}});
    ASSERT_EQ(stepCount(), before + 4);
    EXPECT_EQ(lastStep()->displayText(), "Rotation");
    EXPECT_FLOAT_EQ(decoration.rotation(), 90.0f);

    // The band's edge is level again at 180 pixels, where the double click has to hit it. The step
    // count below also shows that setting a slider here adds no step of its own.
    setSlider("alpha", 0.0f);
    QTest::mouseDClick(&scene->window(), Qt::LeftButton, {}, at({300, 180}));
    ASSERT_EQ(stepCount(), before + 5);
    EXPECT_EQ(lastStep()->displayText(), "Reset Protect Center");
    // The reset goes to the default of 0.15, not to the 0.25 set by the fixture.
    EXPECT_FLOAT_EQ(slider("lowerRadiusPositive"), 0.15f);
    EXPECT_FALSE(decoration.commandPending());
}

class LensItem : public ItemScene<LensVignetteController, LensVignetteQuickItem> {
protected:
    LensItem()
    {
        activate("FerrikLensVignette");
        // Shape 0 and size 0 give the full circle, whose radius is the half diagonal of 300
        // pixels; that is also half the diagonal of a 480 by 360 image.
        setSlider("vigShape", 0);
        setSlider("vigSize", 0);
        load("FerrikLensVignette", R"(
import QtQuick 2.15
import LensVignetteQuickItem 1.0
Item {
    width: 1000; height: 800
    LensVignetteQuickItem { objectName: "decoration"; anchors.fill: parent; controller: Decoration
                            imgHalfDiagonal: 300; imgWidth: 480; imgHeight: 360 }
})");
    }
};

TEST_F(LensItem, TheOutlineFromSizeAndShape)
{
    ASSERT_TRUE(item);
    // vigShape 0: a circle of the half diagonal times the scale.
    setSlider("vigSize", 100);
    const QImage circle = paintedBy(*item);
    // Size 100 halves the outline, from 300 to 150 pixels. The diagonal point (106.07, 106.07) is
    // 150 pixels from the centre as well, and the empty corner (150, 150) shows that the outline
    // is round.
    for (const QPointF on : {QPointF(150, 0), QPointF(0, -150), QPointF(106.07, 106.07)})
        EXPECT_TRUE(decorationColoured(circle, c + on)) << on.x() << "," << on.y();
    EXPECT_FALSE(decorationColoured(circle, c + QPointF(150, 150)));
    EXPECT_TRUE(item->contains(c + QPointF(0, 152)));
    EXPECT_FALSE(item->contains(c + QPointF(0, 120)));

    // A wide image flattens the outline along its short side.
    setSlider("vigSize", 0);
    setSlider("vigShape", 100);
    item->setProperty("imgWidth", 1000);
    item->setProperty("imgHeight", 500);
    item->setProperty("imgHalfDiagonal", std::hypot(1000.0, 500.0) / 2);
    const QRectF box = item->getRoundedPath(1).boundingRect();
    // The half diagonal is 559.017, so the width is 1118 in whole pixels. The height is 500 less,
    // which equals the difference between the image's sides.
    EXPECT_DOUBLE_EQ(box.width(), 1118);
    EXPECT_DOUBLE_EQ(box.height(), 618);
}

TEST_F(LensItem, DraggingTheOutlineResizesItAsOneStep)
{
    ASSERT_TRUE(item);
    EXPECT_EQ(cursorOver({300, 0}), Qt::SizeHorCursor);
    EXPECT_EQ(cursorOver({0, -300}), Qt::SizeVerCursor);
    const int before = stepCount();
    QTest::mousePress(&scene->window(), Qt::LeftButton, {}, at({300, 0}));
    EXPECT_EQ(tooltip(), "Size 0%");
    QTest::mouseMove(&scene->window(), at({240, 0}));
    // The scale falls from 1 at size 0 to 0.5 at size 100. A pointer at 240 of 300 pixels asks for
    // 0.8, which is size 40; the tolerance leaves room for the outline's whole pixels.
    EXPECT_NEAR(slider("vigSize"), 40, 1.5);
    // Inwards it stops at half the full outline.
    QTest::mouseMove(&scene->window(), at({132, 0}));
    // 132 / 300 is 0.44, below the least scale of 0.5, so the size stops at 100.
    EXPECT_FLOAT_EQ(slider("vigSize"), 100.0f);
    EXPECT_EQ(tooltip(), "Size 100%");
    // Within half a percent of the outline (its half sizes whole pixels) nothing changes.
    QTest::mouseMove(&scene->window(), at({149, 0}));
    EXPECT_FLOAT_EQ(slider("vigSize"), 100.0f);
    QTest::mouseRelease(&scene->window(), Qt::LeftButton, {}, at({149, 0}));
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_EQ(lastStep()->displayText(), "Size");
    EXPECT_EQ(lastStep()->value().toString(), "100%");
    EXPECT_TRUE(tooltip().isEmpty());

    // Beyond the search's reach the size stays; outwards it grows to the full outline.
    drag({{0, 150}, {0, 300}});
    EXPECT_FLOAT_EQ(slider("vigSize"), 100.0f);
    // A drag that leaves the value as it was adds no step.
    EXPECT_EQ(stepCount(), before + 1);
    // The drag goes outwards in smaller moves, so the size can follow from one to the next; the
    // last point, 360, lies beyond the full outline and leaves the size at 0.
    drag({{150, 0}, {210, 0}, {270, 0}, {360, 0}});
    EXPECT_NEAR(slider("vigSize"), 0, 1e-3);
    ASSERT_EQ(stepCount(), before + 2);

    QTest::mouseDClick(&scene->window(), Qt::LeftButton, {}, at({300, 0}));
    ASSERT_EQ(stepCount(), before + 3);
    EXPECT_EQ(lastStep()->displayText(), "Reset Size");
    EXPECT_FLOAT_EQ(slider("vigSize"), 30.0f);
    EXPECT_FALSE(decoration.commandPending());
}

TEST(TiltAndLensAlone, WithoutAControllerNothingIsDrawnOrHit)
{
    // The capture has to exist before the items, so that a warning given while they are built or
    // hit is recorded.
    testsupport::QtMessageCapture messages;
    BokehTiltQuickItem tilt;
    LensVignetteQuickItem lens;
    EXPECT_FALSE(tilt.contains({10, 10}));
    EXPECT_FALSE(lens.contains({10, 10}));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Controller is not initialized in BokehTiltQuickItem"));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Controller is not initialized in LensVignetteQuickItem"));
}

} // namespace
} // namespace decorations_test
