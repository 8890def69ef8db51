// The progress bar of a render: shown only when the render has not completed
// within a second, hidden when it completes, with the application's real
// progress bar.
#include "window/DefaultProgressCallback.h"
#include "window/ProgressBarPopupController.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

namespace corrections_test {
namespace {

using ui::window::DefaultProgressCallback;
using ui::window::ProgressBarPopupController;

class ProgressCallback : public ::testing::Test {
protected:
    // Runs the event loop for the time, or until the bar shows or hides.
    enum Until { Elapsed, Shown, Hidden };
    void runFor(int ms, Until until = Elapsed)
    {
        QDeadlineTimer deadline(ms);
        const auto done = [&] {
            return (until == Shown && popup->isVisible()) || (until == Hidden && !popup->isVisible());
        };
        while (!deadline.hasExpired() && !done())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
    }
    // A render that reports its progress from a worker thread.
    static void reportFromWorker(const DefaultProgressCallback& callback, double fraction)
    {
        std::thread worker([&] { callback(0.0, fraction); });
        worker.join();
    }

    std::shared_ptr<ProgressBarPopupController> popup = std::make_shared<ProgressBarPopupController>();
    QSignalSpy visibility{popup.get(), &ProgressBarPopupController::visibleChanged};
};

TEST_F(ProgressCallback, ARenderThatCompletesInTimeNeverShowsTheBar)
{
    DefaultProgressCallback callback(popup);
    // The copy the progress object holds shares the delay.
    const DefaultProgressCallback copy = callback;
    reportFromWorker(copy, 0.5);
    reportFromWorker(copy, 1.0);
    runFor(1300);
    EXPECT_EQ(visibility.count(), 0);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(ProgressCallback, ASlowRenderShowsTheBarAfterASecondUntilItCompletes)
{
    QElapsedTimer elapsed;
    elapsed.start();
    DefaultProgressCallback callback(popup);
    // Intermediate values do not complete it; within 1e-6 of 1 does.
    reportFromWorker(callback, 0.5);
    reportFromWorker(callback, 0.999);
    runFor(10000, Shown);
    ASSERT_TRUE(popup->isVisible());
    // A coarse timer may fire up to 5 % early, and both clocks count whole
    // milliseconds.
    EXPECT_GE(elapsed.elapsed(), 940);
    EXPECT_FALSE(popup->isModal());

    reportFromWorker(callback, 0.9999995);
    runFor(10000, Hidden);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(visibility.count(), 2);
}

TEST_F(ProgressCallback, ACallbackLetGoOfHidesTheBarItShowedAndShowsNoneAfterwards)
{
    struct Case {
        const char* name;
        bool waitUntilShown;
        int visibilityChanges;
    };
    for (const Case& c : {Case{"while waiting", false, 0}, Case{"while shown", true, 2}}) {
        SCOPED_TRACE(c.name);
        visibility.clear();
        std::optional<DefaultProgressCallback> callback(std::in_place, popup);
        if (c.waitUntilShown)
            runFor(10000, Shown);
        callback.reset();
        runFor(c.waitUntilShown ? 10000 : 1300, c.waitUntilShown ? Hidden : Elapsed);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(visibility.count(), c.visibilityChanges);
    }
}

TEST_F(ProgressCallback, WithoutAProgressBarNothingHappens)
{
    DefaultProgressCallback callback(nullptr);
    callback(0.0, 1.0);
    runFor(1300);
    EXPECT_EQ(visibility.count(), 0);
}

} // namespace
} // namespace corrections_test
