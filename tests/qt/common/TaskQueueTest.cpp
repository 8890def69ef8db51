/*
 * Drives common::TaskQueue from outside: lambdas go in through enqueue, run on the queue's worker,
 * and report back through atomics, promises and vectors that the test thread checks afterwards.
 * Latches park the worker inside one function, so that what is enqueued next certainly waits
 * behind it. Many lambdas capture locals by reference, so a test either waits for the work or
 * declares those locals outside the queue's block.
 */
#include "common/TaskQueue.h"
#include "testsupport/QtMessageCapture.h"

#include <QThread>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

using testsupport::QtMessageCapture;

TEST(TaskQueue, RunsFunctionsFromManyThreadsOneAtATimeInSubmissionOrder)
{
    common::TaskQueue queue;
    constexpr int kThreads = 3;
    constexpr int kPerThread = 200;
    std::mutex mutex;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::atomic<QThread*> worker{nullptr};
    std::atomic<bool> severalWorkers{false};

    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                queue.enqueue([&, t, i] {
                    // The previous value is 0 unless another function is still between this line
                    // and the matching fetch_sub, so anything else means two ran at once.
                    if (running.fetch_add(1) != 0)
                        overlapped = true;
                    QThread* expected = nullptr;
                    // The first function stores its thread here. For later ones the exchange fails
                    // and loads the stored pointer into expected, so a mismatch reveals a second
                    // worker.
                    if (!worker.compare_exchange_strong(expected, QThread::currentThread())
                        && expected != QThread::currentThread())
                        severalWorkers = true;
                    {
                        std::lock_guard lock(mutex);
                        seen[t].push_back(i);
                    }
                    running.fetch_sub(1);
                });
            }
        });
    }
    for (auto& p : producers)
        p.join();
    std::promise<void> drained;
    // Enqueued after the joins, so it is the last of 601 functions. Once it has run, the 600
    // before it are done and seen can be read without the lock.
    queue.enqueue([&] { drained.set_value(); });
    drained.get_future().wait();

    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(severalWorkers);
    EXPECT_NE(worker.load(), QThread::currentThread());
    for (int t = 0; t < kThreads; ++t) {
        // Asserted rather than expected, because the loop below would read past the end of a short
        // vector.
        ASSERT_EQ(seen[t].size(), size_t(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(seen[t][i], i);
    }
}

TEST(TaskQueue, AThrowingFunctionIsReportedAndTheQueueGoesOn)
{
    QtMessageCapture capture;
    common::TaskQueue queue;
    std::promise<int> after;
    queue.enqueue([] { throw std::runtime_error("boom in task"); });
    queue.enqueue([&] { after.set_value(42); });
    // The value arrives only if the worker outlived the exception, and as the throwing function
    // was queued first, its message should be captured by now.
    EXPECT_EQ(after.get_future().get(), 42);
    EXPECT_TRUE(capture.contains(QtCriticalMsg, "boom in task"));
}

TEST(TaskQueue, StopRunsWhatCameBeforeAndDropsWhatComesAfter)
{
    std::atomic<int> ran{0};
    {
        common::TaskQueue queue;
        std::latch gate(1);
        // Parks the worker so the ten increments pile up behind it; a count of 10 then shows that
        // stopQueue waited for them.
        queue.enqueue([&] { gate.wait(); });
        for (int i = 0; i < 10; ++i)
            queue.enqueue([&] { ++ran; });
        gate.count_down();
        queue.stopQueue();
        EXPECT_EQ(ran.load(), 10);

        // Adding 100 makes a wrongly accepted function plain to see: 110 instead of 10.
        queue.enqueue([&] { ran += 100; });
        queue.stopQueue(); // a second stop does nothing
    } // destroying a stopped queue does nothing more
    EXPECT_EQ(ran.load(), 10);
}

TEST(TaskQueue, AStopThatOutwaitsABusyFunctionWarnsAndLetsItFinish)
{
    QtMessageCapture capture;
    // Declared outside the queue's block, since the busy lambda still uses release and finished
    // after the queue is destroyed.
    std::latch release(1);
    std::promise<void> finished;
    std::atomic<bool> lateRan{false};
    {
        common::TaskQueue queue;
        queue.enqueue([&] {
            release.wait();
            finished.set_value();
        });
        // The function cannot end before this returns, because release is counted down only after
        // the block. The stop has to give up by its time limit.
        queue.stopQueue();
        EXPECT_TRUE(capture.contains(QtWarningMsg, "Waiting time 5000 ms is over but tasks have not finished yet"));
        queue.enqueue([&] { lateRan = true; });
    }
    // The busy function was not killed: it completes once released.
    release.count_down();
    EXPECT_EQ(finished.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_FALSE(lateRan);
}

TEST(TaskQueue, OwnerCheckingTasksRunOnlyWhileTheOwnerLives)
{
    common::TaskQueue queue;
    std::latch gate(1);
    // Without this gate the second owner task could run before gone is reset, and seen would also
    // hold 2.
    queue.enqueue([&] { gate.wait(); });

    auto alive = std::make_shared<int>(1);
    auto gone = std::make_shared<int>(2);
    std::vector<int> seen;
    queue.enqueue(alive, [&](const std::shared_ptr<int>& owner) { seen.push_back(*owner); });
    queue.enqueue(gone, [&](const std::shared_ptr<int>& owner) { seen.push_back(*owner); });
    // Drops the test's only reference. The expected {1} holds only if the queue itself does not
    // keep the owner alive.
    gone.reset();
    gate.count_down();
    queue.stopQueue();
    EXPECT_EQ(seen, std::vector<int>{1});
}

// Functions handed in from other threads while the queue stops either run
// or are dropped; a stopped queue holds none of them (nor what they hold).
TEST(TaskQueue, FunctionsHandedInWhileItStopsRunOrAreDropped)
{
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        auto token = std::make_shared<int>(0);
        std::atomic<int> handedIn{0};
        std::atomic<bool> stopped{false};
        common::TaskQueue queue;
        std::vector<std::thread> producers;
        for (int t = 0; t < 2; ++t)
            producers.emplace_back([&] {
                while (!stopped.load()) {
                    queue.enqueue([token] {});
                    ++handedIn;
                }
            });
        while (handedIn.load() < 10)
            std::this_thread::yield();
        queue.stopQueue();
        // Set only after stopQueue returns, so the producers keep enqueuing during the stop and
        // briefly after it.
        stopped = true;
        for (auto& producer : producers)
            producer.join();
        // Each closure holds a copy of token, so a count of 1 means they are all gone. The joins
        // come first because a producer may still hold a copy, and the queue is still alive here,
        // so its destructor cannot have done the release.
        ASSERT_EQ(token.use_count(), 1);
    }
}
