/*
 * Exercises the visible, modal, text and progress state of ProgressBarPopupController and the
 * signals that announce it. Tests show the popup with showModal() or showNonModal(), then try to
 * hide it by request, by completed progress or directly. The end of a minimum display time and
 * calls from another thread take effect only through the event loop, so those tests wait or
 * process events before they check the result.
 */
#include <window/ProgressBarPopupController.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

namespace {

using ui::window::ProgressBarPopupController;

// GoogleTest builds a new fixture for each test, so no popup state carries over. Both helpers also
// check visibility, because a hidden popup is modal from the start and isModal() alone says
// nothing about what is on screen.
class ProgressPopupTest : public testing::Test {
protected:
    bool isModalShown() const { return popup.isVisible() && popup.isModal(); }
    bool isNonModalShown() const { return popup.isVisible() && !popup.isModal(); }

    ProgressBarPopupController popup;
};

TEST_F(ProgressPopupTest, StartsHiddenAndModal)
{
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(popup.isModal());
    EXPECT_TRUE(popup.text().isEmpty());
    EXPECT_EQ(popup.progress(), 0.0f);
    EXPECT_FALSE(popup.isIndeterminate());
}

TEST_F(ProgressPopupTest, MinimumDisplayTimeHoldsAgainstRequestHide)
{
    // The arguments are the label, whether full progress hides the popup, the minimum display time
    // in milliseconds and whether the bar is indeterminate.
    popup.showModal("Saving...", false, 1000, false);
    ASSERT_TRUE(isModalShown());
    EXPECT_EQ(popup.text(), "Saving...");
    // A request within the minimum time is kept, not dropped: the popup stays for now and later
    // hides without a second request.
    popup.requestHide();
    EXPECT_TRUE(popup.isVisible());
    QSignalSpy visible(&popup, &ProgressBarPopupController::visibleChanged);
    // wait() runs the event loop, which the timer needs to fire. It returns at the first signal,
    // so the 5000 ms are only an upper limit.
    ASSERT_TRUE(visible.wait(5000));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(popup.isModal());
}

TEST_F(ProgressPopupTest, WithoutMinimumTimeRequestHideHidesAtOnce)
{
    popup.showModal("Saving...", false, 0, false);
    popup.requestHide();
    EXPECT_FALSE(popup.isVisible());

    // A new display with 0 stops a running minimum time.
    popup.showModal("Saving...", false, 1000, false);
    popup.showModal("Exporting...", false, 0, true);
    EXPECT_TRUE(popup.isIndeterminate());
    popup.requestHide();
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(ProgressPopupTest, CompletionHidesAtOnce)
{
    // Completion is judged with a tolerance: 0.9999995 is 0.0000005 short of 1 and hides the
    // popup, 0.999 is 0.001 short and doesn't. progress() still returns the exact value that was
    // set.
    const std::vector<std::pair<float, bool>> cases{{1.0f, true}, {0.9999995f, true}, {0.999f, false}};
    for (const auto& [value, hides] : cases) {
        popup.showModal("Merging", true, 1000, false);
        popup.setProgress(value);
        EXPECT_EQ(popup.isVisible(), !hides) << value;
        EXPECT_EQ(popup.progress(), value);
        // Hides directly, because requestHide() would be held back by the 1000 ms and leave the
        // 0.999 case on screen.
        popup.setVisible(false);
    }

    // Without the completion flag a full bar stays.
    popup.showModal("Merging", false, 0, false);
    popup.setProgress(1.0f);
    EXPECT_TRUE(popup.isVisible());
}

TEST_F(ProgressPopupTest, UnchangedProgressIsNotAnnounced)
{
    popup.showNonModal(false);
    popup.setProgress(1.0f);
    QSignalSpy progress(&popup, &ProgressBarPopupController::progressChanged);
    QSignalSpy visible(&popup, &ProgressBarPopupController::visibleChanged);
    // Now with the completion flag, but the value is unchanged.
    popup.showNonModal(true);
    EXPECT_EQ(progress.count(), 1); // the display reset to 0
    // 0.0000001 is close enough to the current 0 to count as unchanged. The step to 1 is a real
    // change, so it is announced and, with the completion flag set, hides the popup.
    popup.setProgress(0.0000001f);
    EXPECT_EQ(progress.count(), 1);
    popup.setProgress(1.0f);
    EXPECT_EQ(progress.count(), 2);
    EXPECT_FALSE(popup.isVisible());
    popup.setProgress(1.0f);
    EXPECT_EQ(progress.count(), 2);
}

TEST_F(ProgressPopupTest, ModalIsNeverReplacedByNonModal)
{
    popup.showModal("Saving...", false, 0, false);
    popup.setProgress(0.5f);
    // The whole call is ignored while a modal popup is up: label and progress keep their values
    // too, instead of being reset.
    popup.showNonModal(false);
    EXPECT_TRUE(isModalShown());
    EXPECT_EQ(popup.text(), "Saving...");
    EXPECT_EQ(popup.progress(), 0.5f);
    popup.hideUnlessModal();
    // Gives a hide that was merely queued the chance to run; without this the check below could
    // pass too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(isModalShown());
}

TEST_F(ProgressPopupTest, StateTable)
{
    QSignalSpy modal(&popup, &ProgressBarPopupController::modalChanged);
    popup.showNonModal(false);
    EXPECT_TRUE(isNonModalShown());
    ASSERT_EQ(modal.count(), 1);
    EXPECT_FALSE(modal[0][0].toBool());

    // This way of hiding also restores the modal flag, hence the second modalChanged.
    // setVisible(false) at the end of the test doesn't.
    popup.hideUnlessModal();
    EXPECT_FALSE(popup.isVisible());
    ASSERT_EQ(modal.count(), 2);
    EXPECT_TRUE(modal[1][0].toBool());

    popup.showNonModal(false);
    // The opposite direction is allowed: a modal display takes over a visible non-modal one.
    popup.showModal("Opening", false, 0, false);
    EXPECT_TRUE(isModalShown());
    popup.setVisible(false);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(popup.isModal());

    popup.showNonModal(false);
    popup.setVisible(false); // leaves modal alone
    EXPECT_FALSE(popup.isModal());
}

TEST_F(ProgressPopupTest, SameLabelIsAnnouncedOnce)
{
    QSignalSpy text(&popup, &ProgressBarPopupController::textChanged);
    QSignalSpy progress(&popup, &ProgressBarPopupController::progressChanged);
    popup.showModal("Saving...", false, 0, false);
    popup.setProgress(0.4f);
    popup.showModal("Saving...", false, 0, false);
    EXPECT_EQ(text.count(), 1);
    EXPECT_EQ(popup.progress(), 0.0f);
    // One signal for 0.4 and one for the reset to 0. The first showModal() sends none, as progress
    // was already 0.
    EXPECT_EQ(progress.count(), 2);
    popup.setText("Saving...");
    EXPECT_EQ(text.count(), 1);
}

TEST_F(ProgressPopupTest, CompletedPopupLeavesNoTimerThatHidesALaterOne)
{
    popup.showModal("Merging", true, 200, false);
    popup.setProgress(1.0f); // hidden by completion inside the minimum time
    EXPECT_FALSE(popup.isVisible());
    popup.requestHide(); // must not be kept for later
    popup.showNonModal(false);
    // A timer left over from the first display would fire after 200 ms and, with the late request
    // kept, hide the new popup.
    QTest::qWait(400); // longer than the minimum time of the earlier display
    EXPECT_TRUE(isNonModalShown());
}

TEST_F(ProgressPopupTest, CallsFromWorkersRunOnTheGuiThreadInOrder)
{
    std::thread worker([&] {
        popup.showModal("Export", false, 0, false);
        popup.setProgress(0.25f);
        popup.setText("Export 2");
        popup.setProgress(0.5f);
    });
    // The worker is finished before the event loop runs, so its calls can only be waiting in the
    // queue. The popup being still hidden shows that none of them ran on the worker.
    worker.join();
    EXPECT_FALSE(popup.isVisible());
    QSignalSpy progress(&popup, &ProgressBarPopupController::progressChanged);
    QCoreApplication::processEvents();
    EXPECT_TRUE(isModalShown());
    EXPECT_EQ(popup.text(), "Export 2");
    EXPECT_EQ(popup.progress(), 0.5f);
    // The two signals are for 0.25 and 0.5, so queued updates are delivered one by one and not
    // merged.
    EXPECT_EQ(progress.count(), 2);
}

} // namespace
