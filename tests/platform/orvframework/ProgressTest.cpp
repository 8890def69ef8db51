#include "orv/Progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace {

// Waits for completion the way the logic layer's waiting progress does:
// through the virtual addition.
class Waiting final : public Orv::Progress {
public:
    void AddCurrentProgress(double amount) override
    {
        Orv::Progress::AddCurrentProgress(amount);
        if (ProgressValue() >= 0.999 && !m_signalled.exchange(true))
            m_done.set_value();
    }
    std::future<void> Done() { return m_done.get_future(); }

private:
    std::promise<void> m_done;
    std::atomic<bool> m_signalled{false};
};

class Flag final : public Orv::Testable {
public:
    bool Test() const override { return raised; }
    std::atomic<bool> raised{false};
};

TEST(Progress, AdditionsFromManyThreadsAllCount)
{
    Orv::Progress progress;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i)
                progress.AddCurrentProgress(1.0 / 8000.0);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_NEAR(progress.ProgressValue(), 1.0, 1e-9);
}

TEST(Progress, PartsThatRoundPastOneShowOne)
{
    Orv::Progress progress;
    // 0.1 + 0.2 + 0.7 is 1.0000000000000002 in doubles.
    for (const double part : {0.1, 0.2, 0.7})
        progress.AddCurrentProgress(part);
    EXPECT_EQ(progress.ProgressValue(), 1.0);
}

TEST(Progress, CompleteReleasesAWaiterThroughTheVirtualAddition)
{
    Waiting progress;
    auto done = progress.Done();
    progress.AddCurrentProgress(0.25);
    std::thread completer([&] { progress.Complete(); });
    EXPECT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    completer.join();
    EXPECT_DOUBLE_EQ(progress.ProgressValue(), 1.0);
    progress.Complete(); // already complete: nothing added
    EXPECT_DOUBLE_EQ(progress.ProgressValue(), 1.0);
}

TEST(Progress, CancellationFromOwnCallOrExternalTest)
{
    Orv::Progress own;
    EXPECT_FALSE(own.TestCancel());
    own.Cancel();
    EXPECT_TRUE(own.TestCancel());
    EXPECT_TRUE(own.GetCancellationTest()->Test());

    Flag flag;
    Orv::Progress external(&flag);
    EXPECT_FALSE(external.TestCancel());
    flag.raised = true;
    EXPECT_TRUE(external.TestCancel());
    EXPECT_TRUE(external.GetCancellationTest()->Test());
}

TEST(Progress, StepsAndCallback)
{
    std::vector<std::pair<double, double>> calls;
    Orv::ProgressWithCallback progress([&](double added, double value) { calls.emplace_back(added, value); });
    progress.SetCurrentStep("Loading");
    EXPECT_EQ(progress.CurrentStep(), "Loading");
    progress.EndCurrentStep("Other");
    EXPECT_EQ(progress.CurrentStep(), "Loading");
    progress.EndCurrentStep("Loading");
    EXPECT_EQ(progress.CurrentStep(), "");
    progress.AddCurrentProgress(0.5);
    progress.Complete();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_DOUBLE_EQ(calls[0].second, 0.5);
    EXPECT_DOUBLE_EQ(calls[1].first, 0.5);
    EXPECT_DOUBLE_EQ(calls[1].second, 1.0);
}

} // namespace
