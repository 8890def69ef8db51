// The double exposure's frame in a real QML scene: its size, turn and
// corner handles from the parameters, a turning drag as one step (once
// around gives the turn back), the reset by double-click, the cursors, and
// the frame's inside left to the items below.
#include "ItemScene.h"

#include "decoration/DoubleExposureQuickItem.h"

#include <testsupport/QtMessageCapture.h>

#include <QTest>

namespace decorations_test {
namespace {

using ui::filter::decoration::DoubleExposureController;
using ui::filter::decoration::DoubleExposureQuickItem;

// Starts from a one-item scene with known sliders, then either changes sliders and looks at the
// painted frame and its handles, or sends mouse events to the window and looks at the slider, the
// tooltip and the undo steps. Positions are pixel offsets from the item's centre c, with y growing
// downwards.
class DoubleExposureItem : public ItemScene<DoubleExposureController, DoubleExposureQuickItem> {
protected:
    DoubleExposureItem()
    {
        activate("DoubleExposure");
        // A frame of 30 % of the image: 240 x 180 pixels.
        setSlider("scaleFactor", 1);
        setSlider("angle", 0);
        // The image's size and half diagonal have to agree: half of 800 x 600 is 400 x 300, whose
        // diagonal is 500. The handle component declares the properties that the item fills in;
        // handleShape is read back below.
        load("DoubleExposure", R"(
import QtQuick 2.15
import DoubleExposureQuickItem 1.0
Item {
    width: 1000; height: 800
    DoubleExposureQuickItem {
        objectName: "decoration"
        anchors.fill: parent
        controller: Decoration
        imgHalfDiagonal: 500
        imgWidth: 800
        imgHeight: 600
        handle: Component { Item { property int customID: -1; property int handleShape: 0; width: 14; height: 14 } }
    }
})");
    }
    // A handle's x and y are its top-left corner. One of 14 pixels centred on the frame's corner
    // (120, 90) therefore reads (113, 83).
    QPointF handleAt(int i) const
    {
        const QQuickItem* handle = item->handleItems()[std::size_t(i)];
        return QPointF(handle->x(), handle->y()) - c;
    }
};

TEST_F(DoubleExposureItem, TheFrameAndItsCornersFollowSizeAndTurn)
{
    // A failed load leaves item null, so this has to stop the test before the first dereference.
    ASSERT_TRUE(item);
    ASSERT_EQ(item->handleItems().size(), 4u);
    const QImage small = paintedBy(*item);
    // One point on each edge of the 240 x 180 frame: right, top, left and bottom.
    for (const QPointF on : {QPointF(120, 0), QPointF(0, -90), QPointF(-120, 50), QPointF(60, 90)})
        EXPECT_TRUE(decorationColoured(small, c + on)) << on.x() << "," << on.y();
    // Halfway to the right edge nothing is drawn: the frame is an outline, not a filled area.
    EXPECT_FALSE(decorationColoured(small, c + QPointF(60, 0)));
    // Handle 0 on the bottom-right corner, 1 bottom-left, 2 top-right, 3 top-left.
    struct Corner {
        QPointF place;
        Qt::CursorShape shape;
    };
    const Corner corners[] = {{{113, 83}, Qt::SizeFDiagCursor},
                              {{-127, 83}, Qt::SizeBDiagCursor},
                              {{113, -97}, Qt::SizeBDiagCursor},
                              {{-127, -97}, Qt::SizeFDiagCursor}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(handleAt(i).x(), corners[i].place.x(), 0.01) << i;
        EXPECT_NEAR(handleAt(i).y(), corners[i].place.y(), 0.01) << i;
        EXPECT_EQ(item->handleItems()[std::size_t(i)]->property("handleShape").toInt(), int(corners[i].shape)) << i;
    }

    setSlider("scaleFactor", 4); // 80 %: 640 x 480
    EXPECT_TRUE(decorationColoured(paintedBy(*item), c + QPointF(320, 0)));
    // The engine's 90 degrees turn the frame by 270 on the screen.
    setSlider("scaleFactor", 1);
    setSlider("angle", 90);
    const QImage turned = paintedBy(*item);
    // The turned frame is 180 wide and 240 high, so its edges lie at 90 and 120, and the old right
    // edge at (120, 0) is bare.
    EXPECT_TRUE(decorationColoured(turned, c + QPointF(90, 0)));
    EXPECT_TRUE(decorationColoured(turned, c + QPointF(0, 120)));
    EXPECT_FALSE(decorationColoured(turned, c + QPointF(120, 0)));
    // Handle 0 stays with its own corner: (120, 90) turned by 270 degrees clockwise lands on (90,
    // -120), less half a handle on both axes.
    EXPECT_NEAR(handleAt(0).x(), 90 - 7, 0.01);
    EXPECT_NEAR(handleAt(0).y(), -120 - 7, 0.01);
    EXPECT_NEAR(item->handleItems()[0]->rotation(), 270, 1e-4);
}

TEST_F(DoubleExposureItem, TheInsideIsLeftToTheItemsBelow)
{
    ASSERT_TRUE(item);
    // The bottom edge is at 90: 5 pixels inside it the item lets the pointer through, 5 pixels
    // outside it answers.
    EXPECT_FALSE(item->contains(c));
    EXPECT_FALSE(item->contains(c + QPointF(0, 85)));
    EXPECT_TRUE(item->contains(c + QPointF(0, 95)));
    const int before = stepCount();
    // The press decides. It falls inside, so crossing the edge and moving on around the frame must
    // not begin a turn.
    drag({{0, 50}, {0, 150}, {50, 150}});
    EXPECT_EQ(item->dragState(), DoubleExposureQuickItem::Idle);
    EXPECT_EQ(stepCount(), before);
    EXPECT_FLOAT_EQ(slider("angle"), 0.0f);
}

TEST_F(DoubleExposureItem, TurningIsOneStepAndOnceAroundGivesTheTurnBack)
{
    ASSERT_TRUE(item);
    const int before = stepCount();
    QTest::mousePress(&scene->window(), Qt::LeftButton, {}, at({200, 0}));
    EXPECT_EQ(tooltip(), "Exposure Rotation 0°");
    QTest::mouseMove(&scene->window(), at({141, 141}));
    QTest::mouseMove(&scene->window(), at({0, 200}));
    // A quarter turn clockwise on the screen lowers the engine's angle, which runs the other way:
    // 0 - 90 wraps to 270.
    EXPECT_EQ(tooltip(), "Exposure Rotation 270°");
    QTest::mouseRelease(&scene->window(), Qt::LeftButton, {}, at({0, 200}));
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_EQ(lastStep()->displayText(), "Exposure Rotation");
    EXPECT_FLOAT_EQ(slider("angle"), 270.0f);
    EXPECT_TRUE(tooltip().isEmpty());

    // Across the seam at 180 degrees and back to the start: no step.
    drag({{200, 0}, {0, 200}, {-200, 0}, {0, -200}, {200, 1}});
    // The path ends one pixel beside its start, about 0.3 degrees, and the slider must still read
    // exactly 270.
    EXPECT_EQ(stepCount(), before + 1);
    EXPECT_FLOAT_EQ(slider("angle"), 270.0f);

    QTest::mouseDClick(&scene->window(), Qt::LeftButton, {}, at({200, 0}));
    // A double-click also carries ordinary presses; they must add no turning step next to the
    // reset.
    ASSERT_EQ(stepCount(), before + 2);
    EXPECT_EQ(lastStep()->displayText(), "Reset Exposure Rotation");
    EXPECT_FLOAT_EQ(slider("angle"), 0.0f);
    EXPECT_FALSE(decoration.commandPending());
}

TEST_F(DoubleExposureItem, CursorsAndHoverAroundTheFrame)
{
    ASSERT_TRUE(item);
    // Qt reports a cursor made from a picture as BitmapCursor. At 122 the pointer is 2 pixels off
    // the edge, near enough for the arrow.
    EXPECT_EQ(cursorOver({300, 0}), Qt::BitmapCursor);
    EXPECT_EQ(item->hoverState(), DoubleExposureQuickItem::OutsideFrame);
    EXPECT_EQ(cursorOver({122, 0}), Qt::ArrowCursor);
    EXPECT_EQ(item->hoverState(), DoubleExposureQuickItem::NearFrame);
}

TEST_F(DoubleExposureItem, ATurnCutShortByTheItemsUnloadingLeavesNothingOpen)
{
    ASSERT_TRUE(item);
    QTest::mousePress(&scene->window(), Qt::LeftButton, {}, at({200, 0}));
    QTest::mouseMove(&scene->window(), at({0, 200}));
    ASSERT_TRUE(decoration.commandPending());
    // Destroys the item with the button still down, so no release will arrive to close the
    // command. The controller belongs to the fixture and outlives the scene, which lets its state
    // be read afterwards.
    scene.reset();
    EXPECT_FALSE(decoration.commandPending());
}

TEST(DoubleExposureItemAlone, WithoutAControllerItDrawsAndAnswersNothing)
{
    testsupport::QtMessageCapture messages;
    DoubleExposureQuickItem item;
    EXPECT_FALSE(item.contains({10, 10}));
    EXPECT_TRUE(item.getRectanglePath(1).isEmpty());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Controller is not initialized in DoubleExposureQuickItem"));
}

} // namespace
} // namespace decorations_test
