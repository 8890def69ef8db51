// The part every decoration controller shares: the centre read and moved
// through the active filter's point item, shown through the navigator; one
// undo step per gesture and none without a change; the decoration shown
// while its filter's sliders are dragged.
#include "DecorationFixture.h"

#include "decoration/LightLeaksAndDirtScrDecorationController.h"
#include "decoration/ZoomAndRotateBlurDecorationController.h"

#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>

namespace decorations_test {
namespace {

using ui::filter::decoration::LightLeaksAndDirtScrDecorationController;
using ui::filter::decoration::ZoomAndRotateBlurDecorationController;
using testsupport::QtMessageCapture;

// The zoom and rotate filter is made active in the constructor, so each test body starts with it
// as the active filter. Counts of steps are taken inside the tests, after this activation, and so
// leave out whatever it recorded.
class CenterController : public Decoration<ZoomAndRotateBlurDecorationController> {
protected:
    CenterController() { activate("FerrikMotionBlurZoomRotate"); }
};

TEST_F(CenterController, AGestureOfManyMovesIsOneStepWithTheTablesLabelAndUnits)
{
    const int before = stepCount();
    decoration.createParameterHistoryCommand(CommandID::PROTECT_CENTER);
    EXPECT_TRUE(decoration.commandPending());
    // Each call changes the slider and returns true, yet the three together must add a single
    // step, because the command stays open until storeHistoryCommand closes it.
    for (const double radius : {0.3, 0.4, 0.5})
        EXPECT_TRUE(decoration.setProtectCenterRadius(radius));
    decoration.storeHistoryCommand();
    EXPECT_FALSE(decoration.commandPending());
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_EQ(lastStep()->id(), CommandID::PROTECT_CENTER);
    // No name was passed when the command was opened, so the label comes from the table kept for
    // the ids.
    EXPECT_EQ(lastStep()->displayText(), "Protect Center");

    // A gesture that ends where it began, and one that changes nothing.
    decoration.createParameterHistoryCommand(CommandID::ZOOM_STRENGTH, "Zoom");
    const float zoom = slider("zoomStrength");
    EXPECT_TRUE(decoration.setZoomRadius(decoration.getZoomRadius() + 0.1));
    // The slider is written back directly, so the value at closing equals the one at opening and
    // the step is left out although the slider moved in between. The second pair below opens and
    // closes with no move at all.
    setSlider("zoomStrength", zoom);
    decoration.storeHistoryCommand();
    decoration.createParameterHistoryCommand(CommandID::ZOOM_STRENGTH, "Zoom");
    decoration.storeHistoryCommand();
    EXPECT_EQ(stepCount(), before + 1);

    // A given name replaces the table's.
    decoration.createParameterHistoryCommand(CommandID::ZOOM_STRENGTH, "Zoom");
    EXPECT_TRUE(decoration.setZoomRadius(decoration.getZoomRadius() + 0.1));
    decoration.storeHistoryCommand();
    ASSERT_EQ(stepCount(), before + 2);
    EXPECT_EQ(lastStep()->displayText(), "Zoom");
    // zoomStrength already counts in percent, so it is rounded as it stands. The radius of the
    // protected centre is a fraction and is multiplied by 100 for display.
    EXPECT_EQ(lastStep()->value().toString(), QString::number(std::lround(slider("zoomStrength"))) + "%");

    // The earlier gesture was put back to zoom by hand, so undoing the single recorded zoom step
    // must land on that same value.
    owner.services->history->undo();
    EXPECT_FLOAT_EQ(slider("zoomStrength"), zoom);
}

TEST_F(CenterController, OneCommandAtATimeAndOnlyIdsWithALabel)
{
    const int before = stepCount();
    decoration.createParameterHistoryCommand(CommandID::PROTECT_CENTER);
    {
        QtMessageCapture messages;
        // A second command is refused while one is open, and the critical message carries the name
        // passed in and the number of the id. The first command is left as it was, which the label
        // and id of the stored step confirm below.
        decoration.createParameterHistoryCommand(CommandID::ZOOM_STRENGTH, "Second");
        EXPECT_TRUE(messages.contains(QtCriticalMsg, QStringLiteral("Failed to add command: Second (%1)")
                                                         .arg(int(CommandID::ZOOM_STRENGTH))));
    }
    EXPECT_TRUE(decoration.setProtectCenterRadius(0.6));
    decoration.storeHistoryCommand();
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_EQ(lastStep()->id(), CommandID::PROTECT_CENTER); // the first stayed open

    // Closing what is not open does nothing.
    decoration.storeHistoryCommand();
    // Both ways of closing are tried with nothing pending: a second store must not repeat the last
    // step, and a drop must not take it away.
    decoration.dropHistoryCommand();
    EXPECT_EQ(stepCount(), before + 1);

    // QML may pass any number: refused, with a warning, nothing opened.
    for (const int unknown : {76, 5000}) {
        QtMessageCapture messages;
        // The cast lets a number without a label reach the controller as a CommandID. It must be
        // turned down before anything becomes pending, since an open command would block the next
        // gesture.
        decoration.createParameterHistoryCommand(static_cast<CommandID>(unknown), "Odd");
        EXPECT_FALSE(decoration.commandPending()) << unknown;
        EXPECT_TRUE(messages.contains(QtWarningMsg, QString::number(unknown)));
    }
}

TEST_F(CenterController, ACommandLeftOpenIsDroppedWhenTheActiveFilterChanges)
{
    // The view of a gesture unloaded mid-drag: its command never closes.
    decoration.createParameterHistoryCommand(CommandID::PROTECT_CENTER);
    EXPECT_TRUE(decoration.setProtectCenterRadius(0.6));
    // Switching to another filter is what drops the command here; neither store nor drop is
    // called.
    activate("FerrikLensVignette");
    EXPECT_FALSE(decoration.commandPending());
    // The filter is still in the stack, so activate only selects its row again. The steps are
    // counted after both switches, so that anything they record stays out of the comparison.
    activate("FerrikMotionBlurZoomRotate");
    const int before = stepCount();
    decoration.createParameterHistoryCommand(CommandID::ZOOM_STRENGTH);
    EXPECT_TRUE(decoration.setZoomRadius(decoration.getZoomRadius() + 0.1));
    decoration.storeHistoryCommand();
    ASSERT_EQ(stepCount(), before + 1);
    // Had the old command survived the switch, opening this one would have been refused and the
    // step would carry PROTECT_CENTER instead.
    EXPECT_EQ(lastStep()->id(), CommandID::ZOOM_STRENGTH);
}

TEST_F(CenterController, TheCentreIsThePointItemMappedToThePreview)
{
    ASSERT_TRUE(helper::setFilterPointValue(*controller, {0.25, 0.75}, 0));
    const QPointF shift = decoration.getCenterShift();
    EXPECT_EQ(shift, view.navigator->mapNormalizedToPreview({0.25, 0.75}));
    // The image is 1000 preview pixels wide and starts at x = 0, so 0.25 lies near 250. The bound
    // keeps the equality above from passing on two zero points.
    EXPECT_GT(shift.x(), 200);

    QSignalSpy moved(&decoration, &ZoomAndRotateBlurDecorationController::centerShiftChanged);
    // moveCenter takes a normalised offset, not a position: 0.25 + 0.5 gives 0.75, while 0.75 +
    // 0.5 gives 1.25 and is cut to 1.0. The next move ends below zero on both axes and stops at 0.
    decoration.moveCenter({0.5, 0.5});
    EXPECT_EQ(decoration.centerPoint(), QPointF(0.75, 1.0)); // clamped to the image
    decoration.moveCenter({-2, -2});
    EXPECT_EQ(decoration.centerPoint(), QPointF(0.0, 0.0));
    EXPECT_EQ(moved.count(), 2);

    // The view moving moves the centre on the screen.
    view.zoomTo100();
    // Zooming may signal more than once, so just a lower bound is checked: the two moves and at
    // least one from the view.
    EXPECT_GE(moved.count(), 3);
    EXPECT_NE(decoration.getCenterShift(), shift);

    const int before = stepCount();
    // The reset records its own step without the caller opening a command. Called again with the
    // centre already in the middle, it records nothing.
    decoration.resetCenter();
    EXPECT_EQ(decoration.centerPoint(), QPointF(0.5, 0.5));
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_EQ(lastStep()->displayText(), "Reset Center Position");
    decoration.resetCenter();
    EXPECT_EQ(stepCount(), before + 1);

    // Another point item; one the filter lacks reads as the middle.
    decoration.setCenterIndex(3);
    EXPECT_EQ(decoration.centerPoint(), QPointF(0.5, 0.5));
    // Point item 0 stands at the middle after the reset, so a move that fell back to it would show
    // as (0.6, 0.6).
    decoration.moveCenter({0.1, 0.1});
    EXPECT_EQ(helper::getFilterPointValue(*controller, 0), QPointF(0.5, 0.5));
}

TEST_F(CenterController, ShownWhileASliderOfItsOwnFilterIsDragged)
{
    // A second controller over the same stack listens to the same signal, which shows that a drag
    // on one filter does not bring up the decoration of another.
    LightLeaksAndDirtScrDecorationController leaks(controller.get(), view.navigator.get(),
                                                   owner.services->history.get());
    QSignalSpy shown(&decoration, &ZoomAndRotateBlurDecorationController::showDecorationChanged);
    QSignalSpy leaksShown(&leaks, &LightLeaksAndDirtScrDecorationController::showDecorationChanged);
    Q_EMIT controller->notifySliderInteracted("FerrikMotionBlurZoomRotate", true);
    EXPECT_TRUE(decoration.showDecoration());
    // A drag on another filter's slider neither hides the decoration nor signals again, which is
    // why the count below is two: one for showing, one for hiding.
    Q_EMIT controller->notifySliderInteracted("FerrikBokehEllipse", true);
    EXPECT_TRUE(decoration.showDecoration());
    Q_EMIT controller->notifySliderInteracted("FerrikMotionBlurZoomRotate", false);
    EXPECT_FALSE(decoration.showDecoration());
    EXPECT_EQ(shown.count(), 2);
    Q_EMIT controller->notifySliderInteracted("", true);
    // Checked after the last emission, so it covers all four of them.
    EXPECT_EQ(leaksShown.count(), 0);
}

class LightLeaks : public Decoration<LightLeaksAndDirtScrDecorationController> {};

TEST_F(LightLeaks, TheCentreKeepsTheHalfSizeRectangleInsideTheImage)
{
    activate("FerrikTextureLightLeak");
    // The rectangle takes half of each side, so its centre may lie between 0.25 and 0.75. That
    // range is 0.5 wide, so an offset of 0.6 from anywhere within it runs past the limit: to 0.75
    // in x and to 0.25 in y.
    decoration.moveCenter({0.6, -0.6});
    EXPECT_EQ(decoration.centerPoint(), QPointF(0.75, 0.25));
    QSignalSpy visible(&decoration, &LightLeaksAndDirtScrDecorationController::visibleChanged);
    decoration.setVisible(true);
    // Setting the value it already has must not signal again.
    decoration.setVisible(true);
    EXPECT_EQ(visible.count(), 1);
}

} // namespace
} // namespace decorations_test
