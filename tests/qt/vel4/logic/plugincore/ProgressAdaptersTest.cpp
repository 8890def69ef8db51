/*
 * Checks the progress adapters that scale a stage's progress into a parent and those that let a
 * thread wait for completion. Tests add fractions to a stage, then use releases() to show that a
 * waiter on another thread gets free, or read the parent to see the weighted sum. Invalid weights,
 * small shortfalls, overshoot, additions after completion and cancelling from the parent are
 * covered as well.
 */
#include "common/RelativeProgress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <thread>

using namespace vel::plugin::logic;

namespace {

// Reads the progress value inside the hook, which shows that an addition is already counted when
// the hook runs.
class CountingProgress : public WaitingProgress {
public:
    int hooks = 0;
    double valueInHook = -1;

protected:
    void onProgressAdded(double) override
    {
        ++hooks;
        valueInHook = ProgressValue();
    }
};

// True when a wait started on another thread has returned within a while;
// used only to prove that a waiter is released, never to time anything.
template <typename P>
bool releases(P& progress)
{
    auto waiter = std::async(std::launch::async, [&] { progress.wait(); });
    return waiter.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
}

} // namespace

TEST(RelativeProgressWeights, InvalidWeightsThrowAndSmallestValidOnesAreAccepted)
{
    const double eps = std::numeric_limits<double>::epsilon();
    // Half of epsilon lies just below the smallest accepted weight. NaN compares false with any
    // number, so a plain "weight < eps" test would let it through.
    for (double weight : {0.0, -0.5, eps / 2, std::nan("")}) {
        try {
            RelativeProgress stage(nullptr, weight);
            FAIL() << "accepted " << weight;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Incorrect parameters provided to RelativeProgress");
        }
    }
    EXPECT_NO_THROW(RelativeProgress(nullptr, eps));
    EXPECT_NO_THROW(WaitingRelativeProgress(nullptr, 3.0));
}

TEST(WaitingRelativeProgress, ReleasesItsWaiterOnceWithinTolerance)
{
    auto parent = std::make_shared<Orv::Progress>();
    WaitingRelativeProgress stage(parent, 0.5);
    stage.AddCurrentProgress(0.5);
    // The sum is 0.9995, short of 1 by 0.0005, and still counts as complete.
    stage.AddCurrentProgress(0.4995);
    EXPECT_TRUE(releases(stage));
    EXPECT_NO_THROW(stage.AddCurrentProgress(0.0));
    stage.AddCurrentProgress(0.1); // later additions still reach the parent
    // The parent gets half of all additions: (0.5 + 0.4995 + 0.0 + 0.1) * 0.5 = 0.54975. Nothing
    // is clamped at the stage's own 1.0.
    EXPECT_NEAR(parent->ProgressValue(), 0.54975, 1e-12);
}

TEST(WaitingRelativeProgress, OvershootStillCompletes)
{
    WaitingRelativeProgress stage(nullptr, 1.0);
    stage.AddCurrentProgress(0.9);
    stage.AddCurrentProgress(0.2);
    EXPECT_TRUE(releases(stage));
}

TEST(WaitingProgress, HookSeesEachAcceptedAdditionAndCompletionIgnoresTheRest)
{
    CountingProgress progress;
    progress.AddCurrentProgress(0.25);
    EXPECT_EQ(progress.hooks, 1);
    EXPECT_DOUBLE_EQ(progress.valueInHook, 0.25);
    progress.AddCurrentProgress(0.75);
    EXPECT_TRUE(releases(progress));
    // Unlike the relative stage, this one drops additions after completion: the hook count stays
    // at 2 and the value at 1.0.
    progress.AddCurrentProgress(0.5);
    EXPECT_EQ(progress.hooks, 2);
    EXPECT_DOUBLE_EQ(progress.ProgressValue(), 1.0);
}

TEST(WaitingProgress, CompleteReleasesTheWaiterAndOvershootCounts)
{
    WaitingProgress completed;
    completed.AddCurrentProgress(0.3);
    completed.Complete();
    EXPECT_TRUE(releases(completed));

    WaitingProgress overshot;
    overshot.AddCurrentProgress(0.9);
    overshot.AddCurrentProgress(0.2);
    EXPECT_TRUE(releases(overshot));
}

TEST(WaitingProgress, WaiterOnAnotherThreadIsReleasedByTheWorker)
{
    WaitingProgress progress;
    // The wait may begin before, during or after these additions and must return in each case.
    // Four times 0.25 is exact in binary, so the sum is 1.0 without rounding.
    std::thread worker([&] {
        for (int i = 0; i < 4; ++i)
            progress.AddCurrentProgress(0.25);
    });
    progress.wait();
    worker.join();
    EXPECT_DOUBLE_EQ(progress.ProgressValue(), 1.0);
}

TEST(RelativeProgressCancel, CancellingTheParentCancelsEveryStage)
{
    auto parent = std::make_shared<Orv::Progress>();
    RelativeProgress a(parent, 0.5);
    WaitingRelativeProgress b(parent, 0.5);
    EXPECT_FALSE(b.TestCancel());
    parent->Cancel();
    EXPECT_TRUE(a.TestCancel());
    EXPECT_TRUE(b.TestCancel());
}
