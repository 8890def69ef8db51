#include "LogicFakes.h"

#include "common/RelativeProgress.h"
#include "tasks/DispatchQueue.h"
#include "testsupport/LogCapture.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace logictest;

namespace {

class DispatchQueueTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (auto& gate : gates)
            gate->open();
        queue.reset();
    }

    std::shared_ptr<Gate> newGate() { return gates.emplace_back(std::make_shared<Gate>()); }

    std::unique_ptr<FakeTask> task(const std::string& name, int priority, std::shared_ptr<Gate> gate = nullptr,
                                   std::shared_ptr<Orv::Progress> caller = nullptr)
    {
        return std::make_unique<FakeTask>(name, static_cast<TaskPriority>(priority), journal, std::move(gate),
                                          std::move(caller));
    }

    // Starts a task that holds the worker until its gate opens.
    std::shared_ptr<Gate> occupyWorker(const std::string& name, int priority, bool ignoresCancel = true)
    {
        auto gate = newGate();
        auto blocker = task(name, priority, gate);
        blocker->ignoresCancel = ignoresCancel;
        EXPECT_TRUE(queue->dispatch(std::move(blocker)));
        journal->waitFor("run " + name);
        return gate;
    }

    // Lets the worker go on and stops the queue once the named task has run.
    void finishAfter(const std::shared_ptr<Gate>& gate, const std::string& lastTask)
    {
        gate->open();
        journal->waitFor("destroyed " + lastTask);
        queue->stopQueue();
    }

    std::vector<std::string> runs()
    {
        std::vector<std::string> result;
        for (const auto& event : journal->snapshot())
            if (event.rfind("run ", 0) == 0)
                result.push_back(event.substr(4));
        return result;
    }

    int cancellations(const std::string& name)
    {
        const auto events = journal->snapshot();
        return static_cast<int>(std::count(events.begin(), events.end(), "cancel " + name));
    }

    // Installed before any worker thread starts, so no thread logs while it is swapped in.
    testsupport::LogCapture log;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::vector<std::shared_ptr<Gate>> gates;
    std::unique_ptr<DispatchQueue> queue = std::make_unique<DispatchQueue>();
};

} // namespace

TEST_F(DispatchQueueTest, RefusesEmptyTasksAndEverythingAfterStop)
{
    EXPECT_FALSE(queue->dispatch(nullptr));
    queue->stopQueue();
    queue->stopQueue(); // a second stop returns at once
    auto caller = std::make_shared<Orv::Progress>();
    EXPECT_FALSE(queue->dispatch(task("late", 5001, nullptr, caller)));
    EXPECT_EQ(journal->take(), std::vector<std::string>{"destroyed late"});
    EXPECT_TRUE(isProgressComplete(caller->ProgressValue())) << "a caller of a refused task must not wait for it";
}

TEST_F(DispatchQueueTest, NewerEqualTaskReplacesThePendingOneAndTakesOverItsCallers)
{
    auto gate = occupyWorker("busy", 10000);
    auto first = std::make_shared<Orv::Progress>();
    auto second = std::make_shared<Orv::Progress>();
    ASSERT_TRUE(queue->dispatch(task("older", 5001, nullptr, first)));
    ASSERT_TRUE(queue->dispatch(task("newer", 5001, nullptr, second)));
    journal->waitFor("destroyed older"); // replaced without running

    finishAfter(gate, "newer");
    EXPECT_EQ(runs(), (std::vector<std::string>{"busy", "newer"}));
    EXPECT_EQ(cancellations("older"), 0);
    EXPECT_FALSE(first->TestCancel());
}

TEST_F(DispatchQueueTest, MergedCallersReceiveTheSurvivorsProgress)
{
    auto gate = occupyWorker("busy", 10000);
    auto first = std::make_shared<Orv::Progress>();
    auto second = std::make_shared<Orv::Progress>();
    auto older = task("older", 5001, nullptr, first);
    auto newer = task("newer", 5001, nullptr, second);
    auto* survivor = newer.get();
    ASSERT_TRUE(queue->dispatch(std::move(older)));
    ASSERT_TRUE(queue->dispatch(std::move(newer)));
    // Still pending, so the survivor is alive: report through it as a run would.
    survivor->getProgress()->AddCurrentProgress(0.5);
    EXPECT_DOUBLE_EQ(first->ProgressValue(), 0.5);
    EXPECT_DOUBLE_EQ(second->ProgressValue(), 0.5);
    finishAfter(gate, "newer");
}

// The previews of an older request that a newer one makes useless never
// run, whatever their priority; their callers follow the newer task.
TEST_F(DispatchQueueTest, ASupersedingTaskDropsThePendingTasksItPicksAndTakesOverTheirCallers)
{
    auto gate = occupyWorker("busy", 10000);
    auto coarse = std::make_shared<Orv::Progress>();
    auto fine = std::make_shared<Orv::Progress>();
    ASSERT_TRUE(queue->dispatch(task("older coarse", 6021, nullptr, coarse)));
    ASSERT_TRUE(queue->dispatch(task("older fine", 5001, nullptr, fine)));
    ASSERT_TRUE(queue->dispatch(task("full scale", 4901)));
    auto newer = task("newer", 6001);
    auto* survivor = newer.get();
    const auto previews = [](const IRunnable& pending) {
        return pending.priority() != TaskPriority::FullScaleOutputImage;
    };
    ASSERT_TRUE(queue->dispatch(std::move(newer), previews));
    EXPECT_EQ(journal->take(),
              (std::vector<std::string>{"run busy", "destroyed older coarse", "destroyed older fine"}));
    survivor->getProgress()->AddCurrentProgress(0.5);
    EXPECT_DOUBLE_EQ(coarse->ProgressValue(), 0.5);
    EXPECT_DOUBLE_EQ(fine->ProgressValue(), 0.5);
    EXPECT_FALSE(coarse->TestCancel());

    finishAfter(gate, "full scale");
    EXPECT_EQ(runs(), (std::vector<std::string>{"newer", "full scale"}));
}

TEST_F(DispatchQueueTest, RunsTheMostUrgentPendingTaskFirst)
{
    auto gate = occupyWorker("busy", 10000);
    ASSERT_TRUE(queue->dispatch(task("full", 5001)));
    ASSERT_TRUE(queue->dispatch(task("coarse", 6021)));
    ASSERT_TRUE(queue->dispatch(task("finer", 6011)));
    ASSERT_TRUE(queue->dispatch(task("navigator", 2000)));
    finishAfter(gate, "navigator");
    EXPECT_EQ(runs(), (std::vector<std::string>{"busy", "coarse", "finer", "full", "navigator"}));
}

TEST_F(DispatchQueueTest, TasksOfDifferentKindsWithEqualPriorityAllRun)
{
    auto gate = occupyWorker("busy", 10000);
    auto make = [&](const std::string& name, IRunnable::QueueIdentity identity, const std::string& id) {
        return std::make_unique<FakeTask>(name, TaskPriority::Default, journal, nullptr, nullptr, identity, id);
    };
    // A plain priority-0 task, and a kind keyed by custom id (as the target calls are).
    ASSERT_TRUE(queue->dispatch(make("color", {}, "")));
    ASSERT_TRUE(queue->dispatch(make("call b", {1, true}, "b")));
    ASSERT_TRUE(queue->dispatch(make("call a", {1, true}, "a")));
    ASSERT_TRUE(queue->dispatch(make("call a again", {1, true}, "a")));
    ASSERT_TRUE(queue->dispatch(make("color again", {}, "")));
    journal->waitFor("destroyed call a");
    journal->waitFor("destroyed color");
    gate->open();
    for (const char* name : {"call a again", "call b", "color again"})
        journal->waitFor(std::string("destroyed ") + name);
    queue->stopQueue();
    EXPECT_EQ(runs(), (std::vector<std::string>{"busy", "call a again", "call b", "color again"}));
}

namespace {

struct InterruptionCase {
    int running;
    int incoming;
    // Whether each of three successive dispatches cancels the running task.
    std::vector<bool> cancels;
};

} // namespace

TEST_F(DispatchQueueTest, InterruptionRulesAndCounters)
{
    const InterruptionCase cases[] = {
        {5001, 6011, {false, true, true}}, // a new queue lets the first interrupted preview finish
        {6011, 6021, {false, true, true}},
        {6021, 6031, {false, true, true}},
        {5000, 6020, {false, true, true}},
        {6011, 6001, {false, false, false}}, // a finer preview never interrupts a coarser one
        {6011, 5001, {false, false, false}},
        {5001, 5001, {false, false, false}}, // an equal priority waits
        {5000, 6001, {false, false, false}}, // input and output never interrupt each other
        {4901, 5001, {true, true, true}},    // full-scale renders give way at once
        {4900, 6010, {true, true, true}},
        {500, 0, {false, true, true}},       // control-point colors and histogram give way to anything
        {2200, 1500, {false, true, true}},
        {1500, 6031, {false, false, false}}, // thumbnails, navigator, result, init, estimates: never
        {2000, 6031, {false, false, false}},
        {10000, 6031, {false, false, false}},
        {65535, 6031, {false, false, false}},
        {4000, 6031, {false, false, false}},
        {0, 6031, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.running << " <- " << c.incoming);
        queue = std::make_unique<DispatchQueue>();
        auto gate = occupyWorker("running", c.running);
        for (std::size_t i = 0; i < c.cancels.size(); ++i) {
            ASSERT_TRUE(queue->dispatch(task("new", c.incoming)));
            int expected = 0;
            for (std::size_t j = 0; j <= i; ++j)
                expected += c.cancels[j] ? 1 : 0;
            EXPECT_EQ(cancellations("running"), expected) << "after dispatch " << i + 1;
        }
        gate->open();
        queue.reset();
        journal->take();
    }
}

TEST_F(DispatchQueueTest, CancelledTaskEndsAndTheNewerOneRuns)
{
    auto gate = occupyWorker("full", 5001, false);
    ASSERT_TRUE(queue->dispatch(task("coarse 1", 6011)));
    EXPECT_EQ(cancellations("full"), 0);
    ASSERT_TRUE(queue->dispatch(task("coarse 2", 6021)));
    EXPECT_EQ(cancellations("full"), 1);
    journal->waitFor("ended cancelled full");
    journal->waitFor("destroyed coarse 1");
    queue->stopQueue();
    EXPECT_EQ(runs(), (std::vector<std::string>{"full", "coarse 2", "coarse 1"}));
}

TEST_F(DispatchQueueTest, LoupeInterruptionsComeInCyclesOfFour)
{
    auto gate = occupyWorker("loupe", 1000);
    // Only loupe work waiting: a new loupe request interrupts nothing.
    ASSERT_TRUE(queue->dispatch(task("loupe input", 900)));
    ASSERT_TRUE(queue->dispatch(task("loupe again", 1000)));
    EXPECT_EQ(cancellations("loupe"), 0);

    // Other work waiting: every dispatch decides to interrupt; the counter
    // lets the first and the fifth decision finish and cancels the others.
    const int expected[] = {0, 1, 2, 3, 3, 4};
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(queue->dispatch(task("histogram", 2200)));
        EXPECT_EQ(cancellations("loupe"), expected[i]) << "decision " << i + 1;
    }
}

TEST_F(DispatchQueueTest, InterruptedFullScaleRenderIsQueuedAgain)
{
    auto gate = newGate();
    auto fullScale = task("full scale", 4901, gate);
    fullScale->requeue = true;
    ASSERT_TRUE(queue->dispatch(std::move(fullScale)));
    journal->waitFor("run full scale");
    ASSERT_TRUE(queue->dispatch(task("preview", 5001)));
    journal->waitFor("destroyed full scale'");
    queue->stopQueue();
    EXPECT_EQ(runs(), (std::vector<std::string>{"full scale", "preview", "full scale'"}));
}

TEST_F(DispatchQueueTest, StopDropsPendingTasksAndWaitsForTheRunningOne)
{
    auto gate = occupyWorker("running", 10000);
    auto caller = std::make_shared<Orv::Progress>();
    ASSERT_TRUE(queue->dispatch(task("pending a", 5001, nullptr, caller)));
    ASSERT_TRUE(queue->dispatch(task("pending b", 6011)));

    std::atomic<bool> returned{false};
    std::thread stopper([&] {
        queue->stopQueue();
        returned = true;
    });
    journal->waitFor("destroyed pending a");
    journal->waitFor("destroyed pending b");
    EXPECT_TRUE(caller->TestCancel()); // the dropped task's callers learn of it
    EXPECT_TRUE(isProgressComplete(caller->ProgressValue())) << "and are not left waiting";
    EXPECT_FALSE(queue->dispatch(task("late", 5001)));
    EXPECT_FALSE(returned.load()); // still waiting for the running task
    gate->open();
    stopper.join();
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(runs(), std::vector<std::string>{"running"});
    EXPECT_EQ(cancellations("running"), 0);
}

TEST_F(DispatchQueueTest, LogsEachDispatchAndRun)
{
    auto gate = occupyWorker("busy", 10000);
    ASSERT_TRUE(queue->dispatch(task("one", 5001)));
    ASSERT_TRUE(queue->dispatch(task("two", 6011)));
    finishAfter(gate, "one");
    EXPECT_TRUE(log.contains(spdlog::level::debug, "Adding (size:0) FakeTask busy"));
    EXPECT_TRUE(log.contains(spdlog::level::debug, "Adding (size:1) FakeTask two"));
    EXPECT_TRUE(log.contains(spdlog::level::debug, "while running: FakeTask busy"));
    EXPECT_TRUE(log.contains(spdlog::level::trace, "Item#1: FakeTask two"));
    EXPECT_TRUE(log.contains(spdlog::level::trace, "Item#2: FakeTask one"));
    EXPECT_TRUE(log.contains(spdlog::level::debug, "Task finished execution FakeTask one, took "));
    EXPECT_TRUE(log.contains(spdlog::level::debug, "started"));
    EXPECT_TRUE(log.contains(spdlog::level::debug, "finished"));
    EXPECT_TRUE(log.contains(spdlog::level::trace, "Queue thread joined"));
}

// Tasks that arrive while the queue stops either run or release their
// callers; none is left behind in the stopped queue.
TEST(DispatchQueueStop, TasksArrivingDuringTheStopRunOrReleaseTheirCallers)
{
    constexpr int kSenders = 3;
    constexpr int kPerSender = 40;
    for (int round = 0; round < 300; ++round) {
        auto journal = std::make_shared<Journal>();
        auto queue = std::make_unique<DispatchQueue>();
        std::vector<std::shared_ptr<Orv::Progress>> callers;
        for (int i = 0; i < kSenders * kPerSender; ++i)
            callers.push_back(std::make_shared<Orv::Progress>());
        std::atomic<int> ready{0};
        std::vector<std::thread> senders;
        for (int s = 0; s < kSenders; ++s)
            senders.emplace_back([&, s] {
                ++ready;
                for (int i = 0; i < kPerSender; ++i) {
                    const int n = s * kPerSender + i;
                    // Distinct priorities, so no task replaces another.
                    queue->dispatch(std::make_unique<FakeTask>(std::to_string(n), static_cast<TaskPriority>(20000 + n),
                                                               journal, nullptr, callers[std::size_t(n)]));
                }
            });
        while (ready.load() < kSenders)
            std::this_thread::yield();
        queue->stopQueue();
        for (auto& sender : senders)
            sender.join();
        queue.reset();
        const auto events = journal->snapshot();
        for (int n = 0; n < kSenders * kPerSender; ++n) {
            const bool ran = std::find(events.begin(), events.end(), "run " + std::to_string(n)) != events.end();
            ASSERT_TRUE(ran || isProgressComplete(callers[std::size_t(n)]->ProgressValue()))
                << "task " << n << " of round " << round << " neither ran nor released its caller";
        }
    }
}

// A caller that the stop releases may go on at once, on the stopping thread,
// and ask the queue for more (an opening whose renders end announces its
// image prepared, and the window asks for the loupe's crops): that is
// refused, and the stop ends.
TEST(DispatchQueueStop, ACallerTheStopReleasesMayAskForMoreAtOnce)
{
    auto journal = std::make_shared<Journal>();
    auto queue = std::make_unique<DispatchQueue>();
    auto gate = std::make_shared<Gate>();
    auto blocker = std::make_unique<FakeTask>("running", static_cast<TaskPriority>(10000), journal, gate);
    blocker->ignoresCancel = true;
    ASSERT_TRUE(queue->dispatch(std::move(blocker)));
    journal->waitFor("run running");
    std::atomic<int> refused{0};
    auto caller = std::make_shared<Orv::ProgressWithCallback>([&](double, double value) {
        if (isProgressComplete(value) &&
            !queue->dispatch(std::make_unique<FakeTask>("asked as released", TaskPriority::SubImageOutput, journal)))
            ++refused;
    });
    ASSERT_TRUE(queue->dispatch(std::make_unique<FakeTask>("pending", TaskPriority::OutputImage, journal, nullptr, caller)));

    std::atomic<bool> returned{false};
    std::thread stopper([&] {
        queue->stopQueue();
        returned = true;
    });
    const auto within = [](const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return condition();
    };
    // The running task holds the worker until the pending one is dropped and its caller released.
    const bool released = within([&] { return refused.load() > 0; });
    gate->open();
    if (!released || !within([&] { return returned.load(); })) {
        ADD_FAILURE() << (released ? "the stop never ended" : "the stop never released the pending task's caller");
        // The stop and the worker wait on the queue for good: leave them.
        stopper.detach();
        (void)queue.release();
        return;
    }
    stopper.join();
    EXPECT_EQ(refused.load(), 1);
    const auto events = journal->snapshot();
    EXPECT_EQ(std::count(events.begin(), events.end(), "run asked as released"), 0);
}
