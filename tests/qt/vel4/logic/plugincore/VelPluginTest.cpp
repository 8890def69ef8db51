// The plug-in objects: the graph each factory builds and who owns it, the
// blocking engine initialisation, and the teardown that stops the engine's
// worker before the correction engine is finalised.

#include "LogicFakes.h"
#include "PluginCoreFixtures.h"

#include "ClippingColorsManager.h"
#include "ColorProfileManager.h"
#include "GeneralProcessingEngine.h"
#include "HdrImageContainer.h"
#include "HdrProcessingEngine.h"
#include "HdrVelPlugin.h"
#include "HeadlessContext.h"
#include "IHdrProcessingEngine.h"
#include "ImageContainer.h"
#include "RazodivazImageContainer.h"
#include "RazodivazVelPlugin.h"
#include "ToningProcessingEngine.h"
#include "VelPlugin.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TestRoot.h"

#include "orvengine/Engine.h"
#include "orvengine/Testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vel::plugin::logic;

// The correction engine is process-wide: every test starts it afresh.
class VelPluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Orv::testing::engine::Reset();
        Orv::Engine::Finalize();
        // Cleared last, so that anything logged by the two calls above does not count for the
        // test.
        log.clear();
    }
    void TearDown() override
    {
        Orv::Engine::Finalize();
        Orv::testing::engine::Reset();
    }

    // Position of the first info line with exactly the text; -1 when none
    // has it. (The queue's debug lines say "started" and "finished" too.)
    long lineOf(const std::string& text) const
    {
        const auto lines = log.lines();
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const testsupport::CapturedLine& line) {
            return line.level == spdlog::level::info && line.text == text;
        });
        // Positions come from one list, so comparing two of them compares the order of logging.
        // Since -1 is below any position, a "greater than" check on a missing later line fails
        // too.
        return found == lines.end() ? -1 : static_cast<long>(found - lines.begin());
    }
    long countOf(spdlog::level::level_enum level) const
    {
        const auto lines = log.lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const testsupport::CapturedLine& line) { return line.level == level; });
    }
    std::shared_ptr<VelPlugin> makePlugin(const std::string& displayName = "colorlumo")
    {
        // The plug-in gets a plain pointer to the fixture's context. Tests keep the plug-in in a
        // local variable, which is gone before the fixture's members are.
        return std::make_shared<VelPlugin>(createEngineConfiguration(), displayName, "7", &context, "");
    }

    testsupport::TestRoot root;
    testsupport::LogCapture log;
    HeadlessContext context;
};

// Runs everything at once, counting the blocking calls.
class CountingContext : public HeadlessContext {
public:
    // Counts the call, then lets the base class run it, so the code under test behaves as with a
    // plain HeadlessContext.
    int invokeSync(const std::function<void()>& function) override
    {
        ++syncCalls;
        return HeadlessContext::invokeSync(function);
    }
    int syncCalls = 0;
};

// A task that holds the worker until released, then notes whether the
// correction engine was still up when it finished.
class HoldingTask : public IRunnable {
public:
    // Owned jointly by the test and the task, because the test reads engineUpAtEnd after the
    // teardown, when the task itself may no longer exist. The mutex guards the flags while both
    // threads are active.
    struct Shared {
        std::mutex mutex;
        std::condition_variable condition;
        bool running = false;
        bool released = false;
        bool engineUpAtEnd = false;
    };

    explicit HoldingTask(std::shared_ptr<Shared> state) : IRunnable(paramsFor(), nullptr), shared(std::move(state)) {}

    void run() override
    {
        std::unique_lock lock(shared->mutex);
        shared->running = true;
        shared->condition.notify_all();
        // The wait gives up the mutex while it blocks, which lets the test lock it and set
        // released. The predicate covers spurious wake-ups and a release that came before the
        // wait.
        shared->condition.wait(lock, [&] { return shared->released; });
        // Sampled as the task's last act: if the teardown finalised the correction engine without
        // waiting for the worker, this would be false.
        shared->engineUpAtEnd = Orv::Engine::IsInitialized();
    }
    void print(std::ostream& stream) const override { stream << "HoldingTask"; }

private:
    // Static because it runs while the base class is being constructed, before this object's own
    // members exist.
    static Params paramsFor()
    {
        Params params;
        params.priority = static_cast<TaskPriority>(60000);
        return params;
    }
    std::shared_ptr<Shared> shared;
};

TEST_F(VelPluginTest, EngineConfigurationCarriesLayout3AndTheSixOptions)
{
    const auto configuration = createEngineConfiguration();
    EXPECT_EQ(configuration->version, 3);
    EXPECT_EQ(configuration->options.Count(), 6u);
    // Together with the count of six above, finding these six names proves that no other option is
    // set. The type is checked as well, so a number or string in place of a bool fails.
    for (const char* option : {"PixelPrimitives", "EnableStackableCorrection", "ApplyHSLLocally",
                               "DoubleExposureLinearDNG", "NewColorPipeline", "RequireVelEngine"}) {
        const Orv::Value value = configuration->options.GetValueForKey(option);
        EXPECT_TRUE(value.IsTypeEqual(Orv::Value::kBool)) << option;
        EXPECT_TRUE(value.AsBool()) << option;
    }
    // Everything else keeps the engine's defaults.
    const Orv::Engine::Configuration defaults;
    EXPECT_EQ(configuration->gpuOff, defaults.gpuOff);
    EXPECT_TRUE(configuration->textureFolder.empty());
}

TEST_F(VelPluginTest, FactoryNamesTheProductAfterThePreviousGenerationAndLeavesTheEngineSoleOwner)
{
    struct Case {
        std::string displayName;
        std::string productName;
    };
    // Two display names map to a product name; the third has no mapping and comes back unchanged.
    for (const Case& c : {Case{"hdrlumo", "HDR Lumo Pro 3"}, Case{"colorlumo", "Color Lumo Pro 5"},
                          Case{"vzsomething", "vzsomething"}}) {
        VelPlugin::PluginFactory factory(c.displayName, "7", &context, "");
        EXPECT_EQ(factory.productName, c.productName);
        ASSERT_TRUE(factory.colorProfileManager);
        ASSERT_TRUE(factory.clippingColorsManager);
        // Bound by reference, so the test adds no share of the engine. The counts of 2 below are
        // the engine's share plus the pointer the getter hands back; a share left in the factory
        // would make them 3.
        const std::shared_ptr<GeneralProcessingEngine>& engine = factory.processingEngine();
        ASSERT_TRUE(engine);
        // The factory keeps no share of what the engine owns.
        EXPECT_EQ(engine->getImageContainer().use_count(), 2);
        EXPECT_EQ(engine->getZoomController().use_count(), 2);
        EXPECT_EQ(engine->getNavigatorController().use_count(), 2);
        EXPECT_EQ(engine->getSubImageController().use_count(), 2);
        EXPECT_EQ(engine->getHistogramController().use_count(), 2);
        EXPECT_EQ(engine->getContext(), &context);
        // The first cast would also accept a class derived from ImageContainer, so the second one
        // rules out the other application's container.
        EXPECT_TRUE(std::dynamic_pointer_cast<ImageContainer>(engine->getImageContainer()));
        EXPECT_FALSE(std::dynamic_pointer_cast<RazodivazImageContainer>(engine->getImageContainer()));
    }
}

TEST_F(VelPluginTest, EachApplicationGetsItsContainerAndEngine)
{
    const auto config = createEngineConfiguration();
    {
        // Each block destroys its plug-in before the next one is built, so two never share the
        // process-wide correction engine. The local engine pointer is declared after the plug-in
        // and so goes first, which leaves the plug-in with the last share.
        auto plugin = std::make_shared<RazodivazVelPlugin>(config, "sharpenout", "7", &context, "key");
        const auto engine = plugin->getProcessingEngine();
        EXPECT_TRUE(std::dynamic_pointer_cast<RazodivazImageContainer>(engine->getImageContainer()));
        EXPECT_FALSE(std::dynamic_pointer_cast<ToningProcessingEngine>(engine));
        EXPECT_FALSE(plugin->getMergeEngine());
    }
    {
        auto plugin = makePlugin();
        EXPECT_FALSE(std::dynamic_pointer_cast<ToningProcessingEngine>(plugin->getProcessingEngine()));
        EXPECT_FALSE(plugin->getMergeEngine());
    }
    {
        auto plugin = std::make_shared<HdrVelPlugin>(config, "hdrlumo", "7", &context);
        const auto engine = plugin->getProcessingEngine();
        const auto toning = std::dynamic_pointer_cast<ToningProcessingEngine>(engine);
        ASSERT_TRUE(toning);
        EXPECT_TRUE(std::dynamic_pointer_cast<HdrImageContainer>(engine->getImageContainer()));
        const std::shared_ptr<IHdrProcessingEngine> merge = plugin->getMergeEngine();
        ASSERT_TRUE(merge);
        // Both sides are brought to the same interface type to compare identity: the plug-in must
        // hand out the toning engine's own merge engine, not a second one.
        EXPECT_EQ(merge, std::static_pointer_cast<IHdrProcessingEngine>(toning->getMergeEngine()));
        // The merge side has a container and view controllers of its own.
        EXPECT_TRUE(std::dynamic_pointer_cast<HdrImageContainer>(merge->getImageContainer()));
        EXPECT_NE(merge->getImageContainer(), engine->getImageContainer());
        EXPECT_NE(merge->getZoomController(), engine->getZoomController());
        EXPECT_NE(merge->getNavigatorController(), engine->getNavigatorController());
        EXPECT_NE(merge->getSubImageController(), engine->getSubImageController());
    }
    // Checked after all three plug-ins: having no merge engine is a normal answer for the first
    // two and must not be logged as an error.
    EXPECT_FALSE(log.contains(spdlog::level::err, "Faild to get merge engine"));
}

TEST_F(VelPluginTest, ConstructorReturnsOnceTheFrameworkIsInitialised)
{
    auto plugin = makePlugin();
    // No waiting here: the constructor has waited for the framework.
    EXPECT_GE(lineOf("Framework Initialization Complete"), 0);
    // The engine's own start finishes on the worker just after the framework
    // reports, so it may still be under way when the constructor returns.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Both conditions are polled because the engine may report itself initialised before the
    // worker has logged the finished line. The deadline makes a start that never completes end in
    // the failed checks below rather than an endless loop.
    while ((!Orv::Engine::IsInitialized() || lineOf("Orv Engine Initialization finished") < 0) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(Orv::Engine::IsInitialized());
    // If the finished line is missing, its -1 cannot exceed the other position, so this also
    // proves that the line was logged.
    EXPECT_GT(lineOf("Orv Engine Initialization finished"), lineOf("Orv Engine Initialization started"));
}

TEST_F(VelPluginTest, FailedInitialisationLeavesAUsablePlugin)
{
    // Must be armed before the plug-in is built, because the constructor is what starts the
    // initialisation.
    Orv::testing::engine::FailNext("Initialize");
    std::shared_ptr<VelPlugin> plugin;
    ASSERT_NO_THROW(plugin = makePlugin());
    // Read without polling: the failure has to be logged by the time the constructor returns, and
    // the constructor must not wait forever for a framework that failed.
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to initialize Orv Engine"));
    EXPECT_FALSE(Orv::Engine::IsInitialized());
    EXPECT_TRUE(plugin->getProcessingEngine());
    EXPECT_TRUE(plugin->getColorProfileManager());
    EXPECT_TRUE(plugin->getClippingColorsManager());
    // The teardown must also run to its end when the correction engine never came up.
    plugin.reset();
    EXPECT_GE(lineOf("finished"), 0);
}

TEST_F(VelPluginTest, EngineWorksWithTheManagersThePluginHandsOut)
{
    auto plugin = makePlugin();
    const auto engine = std::dynamic_pointer_cast<GeneralProcessingEngine>(plugin->getProcessingEngine());
    ASSERT_TRUE(engine);
    engine->connectSignals();
    // The engine listens to the same two managers.
    EXPECT_EQ(plugin->getColorProfileManager()->changed.num_slots(), 2u);
    EXPECT_EQ(plugin->getClippingColorsManager()->changed.num_slots(), 1u);
}

TEST_F(VelPluginTest, TheContainersReachTheGuiThreadThroughTheGivenContext)
{
    // Declared outside the blocks so that it outlives both plug-ins, which hold only its address.
    CountingContext counting;
    const auto config = createEngineConfiguration();
    {
        auto plugin = std::make_shared<VelPlugin>(config, "colorlumo", "7", &counting, "");
        // The temporary image lives until the end of this full expression, so the reference passed
        // to writeJpeg stays valid during the write.
        const auto file = plugincoretest::writeJpeg(*plugincoretest::patternImage(160, 120), root.path() / "in.jpg");
        plugin->getProcessingEngine()->getImageContainer()->loadImage(file, "ColorLumo", nullptr, true, "", false);
        EXPECT_EQ(counting.syncCalls, 2); // about to load, loaded
    }
    // Reset after the first plug-in is gone, so calls made during its teardown are not counted for
    // the HDR one.
    counting.syncCalls = 0;
    {
        auto plugin = std::make_shared<HdrVelPlugin>(config, "hdrlumo", "7", &counting);
        // The HDR plug-in has two containers, and each is tried in turn: this call on the merge
        // side adds one blocking call, the load on the main side adds two more, hence 3.
        plugin->getMergeEngine()->getImageContainer()->setFullImageSize(Orv::Size(160, 120));
        EXPECT_EQ(counting.syncCalls, 1);
        // The image leaves its ImageRef through release() and goes into the pointer type that
        // loadPixelDataImage takes.
        plugin->getProcessingEngine()->getImageContainer()->loadPixelDataImage(
            createOrvImagePtr(plugincoretest::patternImage(160, 120).release()), nullptr, "");
        EXPECT_EQ(counting.syncCalls, 3);
    }
}

TEST_F(VelPluginTest, TeardownStopsAndReleasesTheEngineThenFinalises)
{
    auto plugin = makePlugin();
    // The plug-in holds the only shares of the engine and the managers.
    EXPECT_EQ(plugin->getProcessingEngine().use_count(), 2);
    EXPECT_EQ(plugin->getColorProfileManager().use_count(), 2);
    EXPECT_EQ(plugin->getClippingColorsManager().use_count(), 2);
    // A weak pointer watches the engine without adding a share, which would change the count
    // logged below and keep the engine alive past the plug-in.
    std::weak_ptr<IProcessingEngine> engine = plugin->getProcessingEngine();
    // Drops the start-up lines, so the positions below refer to the teardown alone.
    log.clear();

    plugin.reset();
    EXPECT_TRUE(engine.expired());
    EXPECT_FALSE(Orv::Engine::IsInitialized());
    // The first position is checked against 0 and each later one must be strictly greater than the
    // one before, so the chain proves presence and order together. The order that matters most is
    // "ProcessingEngine destroyed" before "Engine finalized": no worker may still be using the
    // correction engine when it goes down.
    const long started = lineOf("started");
    const long counts = lineOf("processingEngine.count: 1 imageContainerCount: 2");
    const long stopping = lineOf("stopping processing");
    const long destroyed = lineOf("ProcessingEngine destroyed");
    const long finalized = lineOf("Engine finalized");
    const long finished = lineOf("finished");
    EXPECT_GE(started, 0);
    EXPECT_GT(counts, started);
    EXPECT_GT(stopping, counts);
    EXPECT_GT(destroyed, stopping);
    EXPECT_GT(finalized, destroyed);
    EXPECT_GT(finished, finalized);
    EXPECT_EQ(countOf(spdlog::level::err), 0);
}

TEST_F(VelPluginTest, EngineStillHeldByTheUserInterfaceIsStoppedAndOutlivesThePlugin)
{
    auto plugin = makePlugin();
    // These two pointers stand in for a user interface that lets go late. Each adds one share, so
    // the teardown logs 2 and 3 where an unshared engine gives 1 and 2.
    std::shared_ptr<IProcessingEngine> held = plugin->getProcessingEngine();
    std::shared_ptr<IImageContainer> container = held->getImageContainer();
    log.clear();

    plugin.reset();
    EXPECT_GE(lineOf("processingEngine.count: 2 imageContainerCount: 3"), 0);
    EXPECT_GE(lineOf("Engine finalized"), 0);
    // The engine object still exists, and this line only appears once its last share is dropped at
    // the end of the test. That the engine is stopped shows in dispatch() returning false.
    EXPECT_EQ(lineOf("stopping processing"), -1);
    // Stopped: no task reaches the worker any more.
    auto journal = std::make_shared<logictest::Journal>();
    EXPECT_FALSE(std::dynamic_pointer_cast<ProcessingEngine>(held)->dispatch(
        std::make_unique<logictest::FakeTask>("late", TaskPriority::Default, journal)));
    // The container goes first, so that releasing the engine afterwards drops the last shares the
    // test holds.
    container.reset();
    held.reset();
    EXPECT_GE(lineOf("stopping processing"), 0);
}

TEST_F(VelPluginTest, FinalizeWaitsForTheRunningTask)
{
    auto plugin = makePlugin();
    auto state = std::make_shared<HoldingTask::Shared>();
    auto engine = std::dynamic_pointer_cast<ProcessingEngine>(plugin->getProcessingEngine());
    ASSERT_TRUE(engine->dispatch(std::make_unique<HoldingTask>(state)));
    // Gives back the test's share, so that the plug-in is again the sole owner and its teardown
    // also destroys the engine.
    engine.reset();
    {
        std::unique_lock lock(state->mutex);
        // Waits until the worker is inside the task. Without this the teardown could begin while
        // the task is still queued, and the test would not show a running task being waited for.
        state->condition.wait(lock, [&] { return state->running; });
    }
    // Runs on another thread because it blocks until the task ends, and this thread has to stay
    // free to release the task.
    auto teardown = std::async(std::launch::async, [&] { plugin.reset(); });
    // The teardown cannot get past the running task.
    EXPECT_EQ(teardown.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    {
        std::lock_guard lock(state->mutex);
        // Set under the mutex, so the worker cannot miss the change between testing its predicate
        // and going to sleep.
        state->released = true;
        state->condition.notify_all();
    }
    // Waits for the teardown and rethrows anything it threw. Only then are the task's result and
    // the engine's state read.
    teardown.get();
    EXPECT_TRUE(state->engineUpAtEnd);
    EXPECT_FALSE(Orv::Engine::IsInitialized());
    EXPECT_GE(lineOf("Engine finalized"), 0);
}

TEST_F(VelPluginTest, FinalizeExceptionIsLoggedOnceAndTheTeardownFinishes)
{
    struct Case {
        const char* failure;
        const char* line;
    };
    // The second case covers an exception that carries no text, which is logged as NULL.
    for (const Case& c : {Case{"Finalize", "Engine raised exception on Finalize: engine finalization failed"},
                          Case{"FinalizeWithoutText", "Engine raised exception on Finalize: NULL"}}) {
        SCOPED_TRACE(c.failure);
        auto plugin = makePlugin();
        log.clear();
        // Armed after the plug-in is built and the log is cleared, so the failure hits the
        // teardown and the single error counted below comes from it.
        Orv::testing::engine::FailNext(c.failure);
        EXPECT_NO_THROW(plugin.reset());
        EXPECT_TRUE(log.contains(spdlog::level::err, c.line));
        EXPECT_EQ(countOf(spdlog::level::err), 1);
        // The success line must be absent, while the teardown still goes on to its final line.
        EXPECT_EQ(lineOf("Engine finalized"), -1);
        EXPECT_GE(lineOf("finished"), 0);
        // Clears the injected failure before the next case builds a new plug-in.
        Orv::testing::engine::Reset();
    }
}

} // namespace
