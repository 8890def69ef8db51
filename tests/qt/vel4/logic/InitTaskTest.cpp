/*
 * Runs InitTask directly and on a DispatchQueue, and checks what reaches its two futures, the
 * captured log and the fake GUI thread. A failure before the framework is ready travels through
 * the framework future. A later one is posted to the context and thrown when the test drains it.
 * In both cases the engine future ends without an error, so a waiter is released. The futures are
 * taken before the task runs or is handed to the queue.
 */
#include "LogicFakes.h"

#include "tasks/DispatchQueue.h"
#include "tasks/InitTask.h"
#include "testsupport/LogCapture.h"

#include "orvengine/Testing.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace logictest;

namespace {

class InitTaskTest : public ::testing::Test {
protected:
    // Failures are injected through free functions and so outlive the fixture; the reset keeps one
    // test's injection out of the next.
    void TearDown() override { Orv::testing::engine::Reset(); }

    // Keeps info and everything above it, so an unexpected warning or error also breaks an exact
    // comparison with the milestone list.
    std::vector<std::string> infoLines() const
    {
        std::vector<std::string> texts;
        for (const auto& line : log.lines())
            if (line.level >= spdlog::level::info)
                texts.push_back(line.text);
        return texts;
    }

    testsupport::LogCapture log;
    TestContext context;
    std::shared_ptr<Orv::Engine::Configuration> configuration = std::make_shared<Orv::Engine::Configuration>();
};

} // namespace

TEST_F(InitTaskTest, SuccessReportsBothMilestonesInOrder)
{
    InitTask task(configuration, &context);
    auto framework = task.getFrameworkFuture();
    auto engine = task.getEngineFuture();
    EXPECT_EQ(toNumber(task.priority()), 65535);
    EXPECT_EQ(task.toString(), "");
    task.run();
    EXPECT_NO_THROW(framework.get());
    EXPECT_NO_THROW(engine.get());
    EXPECT_EQ(infoLines(), (std::vector<std::string>{"Orv Engine Initialization started",
                                                     "Framework Initialization Complete",
                                                     "Engine Initialization Complete",
                                                     "Orv Engine Initialization finished"}));
}

TEST_F(InitTaskTest, ProcessorOnlyIsAWarningNotAFailure)
{
    configuration->gpuOff = false;
    InitTask task(configuration, &context);
    auto framework = task.getFrameworkFuture();
    task.run();
    EXPECT_NO_THROW(framework.get());
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Orv Engine uses CPU"));
    EXPECT_FALSE(log.contains(spdlog::level::err, "Failed to initialize Orv Engine"));
}

TEST_F(InitTaskTest, FailureBeforeTheFrameworkIsReadyReachesTheWaiter)
{
    Orv::testing::engine::FailNext("Initialize");
    InitTask task(configuration, &context);
    auto framework = task.getFrameworkFuture();
    auto engine = task.getEngineFuture();
    task.run();
    // run() has returned, so the promise must already be fulfilled. Polling with a zero timeout
    // reports a forgotten promise as a failure, where get() would hang.
    EXPECT_EQ(engine.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    try {
        framework.get();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Failed to initialize Orv Engine");
    }
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to initialize Orv Engine"));
    // The waiter already received the error through the future, so it must not be raised a second
    // time on the GUI thread.
    EXPECT_EQ(context.postedCount(), 0u);
}

TEST_F(InitTaskTest, FailureAfterBothReportsFulfilsEachPromiseOnceAndSurfacesOnTheGuiThread)
{
    // An engine that reports itself ready and then answers failure.
    Orv::testing::engine::FailNext("Initialize");
    InitTask task(configuration, &context);
    auto framework = task.getFrameworkFuture();
    auto engine = task.getEngineFuture();
    // Reporting by hand uses up both promises before run() fails. The repeated engine report must
    // be ignored, because setting a std::promise twice throws std::future_error.
    task.notifyFrameworkInitializationComplete();
    task.notifyEngineInitializationComplete();
    task.notifyEngineInitializationComplete();
    EXPECT_NO_THROW(task.run());
    EXPECT_NO_THROW(framework.get());
    EXPECT_NO_THROW(engine.get());
    // Raised once, on the GUI thread.
    EXPECT_EQ(context.postedCount(), 1u);
    // drain() calls the posted function on this thread, so the exception it raises comes out of
    // drain() itself.
    EXPECT_THROW(context.drain(), std::runtime_error);
}

// As the processing engine runs it: on its dispatch queue, waiting for the framework.
TEST_F(InitTaskTest, EveryFailureEndsBothMilestones)
{
    struct Case {
        const char* name;
        std::function<void()> inject;
        bool frameworkReady; // else the framework future carries the failure
    };
    const Case cases[] = {
        {"thrown before the framework", [] { Orv::testing::engine::ThrowNext("Initialize"); }, false},
        {"after the framework", [] { Orv::testing::engine::FailNext("InitializeEngine"); }, true},
        {"thrown after the framework", [] { Orv::testing::engine::ThrowNext("InitializeEngine"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.inject();
        auto task = std::make_unique<InitTask>(configuration, &context);
        auto framework = task->getFrameworkFuture();
        auto engine = task->getEngineFuture();
        DispatchQueue queue;
        queue.dispatch(std::move(task));
        // Wait before stopping: a stop that came first could drop the task before it ran, and the
        // future would then hold a broken promise in place of the result under test.
        framework.wait();
        queue.stopQueue(); // waits for the running task
        EXPECT_NO_THROW(engine.get());
        if (c.frameworkReady) {
            EXPECT_NO_THROW(framework.get());
            // The context is shared by all cases. drain() removes a function before calling it, so
            // the queue is empty again despite the throw, and the next case also counts exactly 1.
            ASSERT_EQ(context.postedCount(), 1u);
            try {
                context.drain();
                ADD_FAILURE() << "not raised on the GUI thread";
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Failed to initialize Orv Engine");
            }
        } else {
            try {
                framework.get();
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Failed to initialize Orv Engine");
            }
            EXPECT_EQ(context.postedCount(), 0u);
        }
        EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to initialize Orv Engine"));
    }
}

TEST_F(InitTaskTest, DroppedTaskBreaksItsPromises)
{
    std::future<void> framework;
    {
        // The inner scope destroys the task without running it. Its promise then stores
        // broken_promise, so a waiter wakes with an error and does not block forever.
        InitTask task(configuration, &context);
        framework = task.getFrameworkFuture();
    }
    try {
        framework.get();
        ADD_FAILURE() << "no error";
    } catch (const std::future_error& error) {
        EXPECT_EQ(error.code(), std::future_errc::broken_promise);
    }
}
