/*
 * Exercises ProcessingEngine through a small subclass whose renders log to a journal and can be
 * held at gates. A request is split into prioritised tasks, a worker runs them, and each announced
 * result is posted to the fake GUI thread, where drain() delivers it to the observers that fill
 * the fixture's list. The threaded tests therefore follow one order: wait for a journal event or a
 * number of posted functions, stop the engine, drain, then compare. The last tests check the task
 * ladder, the parameter builders and RelativeProgress without running a render.
 */
#include "LogicFakes.h"

#include "ProcessingEngine.h"
#include "common/RelativeProgress.h"
#include "testsupport/LogCapture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <thread>

using namespace logictest;

namespace {

// RenderTask points to the engine and TestEngine creates RenderTasks in its inline methods, so the
// task's bodies that use the engine have to follow both classes.
class TestEngine;

// A preview render as the engines' tasks report it: one announcement with
// the task's parameters as options, its progress advanced to the end; a
// render cancelled while it waits at its gate sends the empty result.
class RenderTask : public IRunnable {
public:
    RenderTask(const Params& params, const std::shared_ptr<Orv::Progress>& progress, Orv::Dictionary parameters,
               TestEngine* engine);
    ~RenderTask() override;
    void run() override;
    std::unique_ptr<IRunnable> cancel() override;
    void print(std::ostream& stream) const override { stream << "RenderTask [ " << params << " ]"; }

private:
    Orv::Dictionary parameters;
    // Not owned, and used even by the destructor, so a task must be gone before the engine's
    // journal is destroyed.
    TestEngine* engine;
};

class TestEngine : public ProcessingEngine {
public:
    TestEngine(std::shared_ptr<FakeImageContainer> container, std::shared_ptr<FakeZoomController> zoom,
               std::shared_ptr<FakeSubImageController> subImage, std::shared_ptr<FakeNavigatorController> navigator,
               IContext* context)
        : ProcessingEngine(std::move(container), std::move(zoom), nullptr, std::move(subImage),
                           std::move(navigator), context, "test")
    {
    }

    // As the general engine requests an output preview: the low-scale series
    // with half of the progress, then the full preview with the other half.
    std::uint64_t processOutputImage(std::int32_t requestedLowScale, Orv::Dictionary parameters,
                                     const Orv::Dictionary&, std::shared_ptr<Orv::Progress> progress) override
    {
        // A positive level asks for that one coarse render alone, which reports to the caller's
        // progress undivided. Zero asks for the whole series.
        if (requestedLowScale > 0) {
            schedule<RenderTask>(requestedLowScale, TaskPriority::LowScaleOutput, progress, parameters, this);
            return 0;
        }
        // With the fixture's scales (5 and 2) the coarse renders get 2/3 and 1/3 of this half. The
        // caller sees 1/3 + 1/6 + 1/2 = 1 once the full preview is done.
        schedule<RenderTask>(0, TaskPriority::LowScaleOutput, std::make_shared<RelativeProgress>(progress, 0.5),
                             parameters, this);
        dispatch(std::make_unique<RenderTask>(
            createTaskParams(0, TaskPriority::OutputImage, ProcessingTarget::Output, ImageType::Output),
            std::make_shared<RelativeProgress>(progress, 0.5), parameters, this));
        return 0;
    }
    void processFullScaleOutputImage(Orv::Dictionary, std::shared_ptr<Orv::Progress>) override {}
    void prepareResultImage(std::shared_ptr<Orv::Progress>, const Orv::Dictionary&, std::int32_t) override {}
    Orv::Size getFullOutputSize() override { return {}; }
    void connectSignals() override
    {
        // Kept in the list that disconnectSignals() works on; a connection left out of it would
        // survive an image load.
        connections.push_back(watched.connect([this] { ++watchedCalls; }));
    }
    void resetEngineTargets() override
    {
        // A stopped queue accepts no more work, so processing can resume only with a new one.
        dispatchQueue = std::make_unique<DispatchQueue>();
        ++resets;
    }

    // Null means that renders of this priority are not held. Workers read the map without a lock,
    // so a test adds its gates before it sends the requests.
    Gate* gateFor(TaskPriority priority)
    {
        auto found = gates.find(priority);
        return found == gates.end() ? nullptr : found->second.get();
    }

    std::map<TaskPriority, std::shared_ptr<Gate>> gates;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    boost::signals2::signal<void()> watched;
    int watchedCalls = 0;
    int resets = 0;
};

RenderTask::RenderTask(const Params& params, const std::shared_ptr<Orv::Progress>& progress,
                       Orv::Dictionary taskParameters, TestEngine* owner)
    : IRunnable(params, progress), parameters(std::move(taskParameters)), engine(owner)
{
}

RenderTask::~RenderTask()
{
    // Lets a test see that a pending task was dropped, as such a task never records a run.
    engine->journal->record("destroyed " + std::to_string(toNumber(priority())));
}

void RenderTask::run()
{
    engine->journal->record("run " + std::to_string(toNumber(priority())));
    // Either opening the gate or cancelling the task ends the wait, so the flag has to be checked
    // again afterwards to tell the two apart.
    if (Gate* gate = engine->gateFor(priority()))
        gate->pass([this] { return isCancelled(); });
    if (isCancelled()) {
        sendEmptyResult(engine);
        return;
    }
    ProcessingResults results;
    results.type = params.type;
    results.pixelData = std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 1, 1, "");
    results.options = parameters;
    results.scale = static_cast<std::int32_t>(params.scale);
    results.lowScaleAddition = params.lowScaleAddition;
    engine->announceResults(std::move(results));
    // Comes after the announcement, so a posted result does not yet prove that the caller's
    // progress is complete.
    progress->AddCurrentProgress(1.0);
}

std::unique_ptr<IRunnable> RenderTask::cancel()
{
    // The base call must come first: it sets the flag that the gate's predicate reads. Woken
    // before that, the render would find itself not cancelled and go back to sleep.
    auto replacement = IRunnable::cancel();
    if (Gate* gate = engine->gateFor(priority()))
        gate->wake();
    return replacement;
}

// The number comes back in the options of each result and shows which request a render was made
// for.
Orv::Dictionary request(int number)
{
    Orv::Dictionary parameters;
    parameters.SetValueForKey("request", Orv::Value(number));
    return parameters;
}

struct Seen {
    ImageType type;
    int lowScaleAddition;
    int request; // -1 for the empty result
    bool onTestThread;
};

class ProcessingEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Full scale 5 at zoom level 2 leaves room for both coarse levels, so an output request
        // makes three renders: additions 2, 1 and 0.
        container->fullScale = 5;
        zoom->scaleLevel = 2;
        engine = std::make_shared<TestEngine>(container, zoom, subImage, navigator, &context);
        observe(*engine);
    }
    void TearDown() override
    {
        // A test that ends early on a failed assertion can leave a worker waiting at a closed
        // gate. Opening them all first lets it finish before the engine is destroyed.
        for (auto& gate : openOnTearDown)
            gate->open();
        // One test destroys the engine itself, so it may be gone already.
        if (engine)
            for (auto& [priority, gate] : engine->gates)
                gate->open();
        // Members are destroyed in reverse order, so without this reset the engine would outlive
        // the list its observer writes to.
        engine.reset();
    }

    void observe(TestEngine& target)
    {
        target.resultReady.connect([this](ProcessingResults results) {
            // Both must be missing: a result with pixels but no options does not count as empty.
            // The tests number their requests from 0, so -1 cannot be mistaken for one.
            const bool empty = !results.pixelData && results.options.Empty();
            seen.push_back({results.type, results.lowScaleAddition,
                            empty ? -1 : results.options.GetValueForKey("request").AsInt(),
                            std::this_thread::get_id() == testThread});
        });
    }

    // Holds the worker with a task more urgent than any preview.
    std::shared_ptr<Gate> occupyWorker()
    {
        auto gate = openOnTearDown.emplace_back(std::make_shared<Gate>());
        // A journal of its own keeps "run busy" out of the engine's journal, which the stop test
        // searches for any run at all.
        auto journal = std::make_shared<Journal>();
        EXPECT_TRUE(engine->dispatch(std::make_unique<FakeTask>("busy", TaskPriority::ResultImage, journal, gate)));
        // From here on the worker is taken, so whatever the test requests next stays pending until
        // the gate opens.
        journal->waitFor("run busy");
        return gate;
    }

    std::vector<std::pair<int, int>> seenLevels() const
    {
        std::vector<std::pair<int, int>> levels;
        for (const auto& s : seen)
            levels.emplace_back(s.lowScaleAddition, s.request);
        return levels;
    }

    // Installed before any worker thread starts, so no thread logs while it is swapped in.
    testsupport::LogCapture log;
    // Taken while the fixture is built, on the thread that later calls drain().
    std::thread::id testThread = std::this_thread::get_id();
    TestContext context;
    std::shared_ptr<FakeImageContainer> container = std::make_shared<FakeImageContainer>();
    std::shared_ptr<FakeZoomController> zoom = std::make_shared<FakeZoomController>();
    std::shared_ptr<FakeSubImageController> subImage = std::make_shared<FakeSubImageController>();
    std::shared_ptr<FakeNavigatorController> navigator = std::make_shared<FakeNavigatorController>();
    std::shared_ptr<TestEngine> engine;
    std::vector<std::shared_ptr<Gate>> openOnTearDown;
    std::vector<Seen> seen;
};

} // namespace

TEST_F(ProcessingEngineTest, BurstOfRequestsEndsInCoarseFinerAndFullPreviewOfTheLastOne)
{
    auto gate = occupyWorker();
    std::vector<std::shared_ptr<Orv::Progress>> callers;
    for (int i = 0; i < 100; ++i) {
        callers.push_back(std::make_shared<Orv::Progress>());
        // 100 requests make 300 tasks. While the worker is held, each newer task replaces the
        // pending one of its level, so three are left.
        engine->processOutputImage(0, request(i), {}, callers.back());
    }
    gate->open();
    context.waitForPosted(3);
    // The third result is posted before its render advances the progress; stopping lets the worker
    // finish, so the values read below are final.
    engine->stop();
    // Exactly three: a superseded request must not announce anything, not even an empty result.
    EXPECT_EQ(context.drain(), 3);

    EXPECT_EQ(seenLevels(), (std::vector<std::pair<int, int>>{{2, 99}, {1, 99}, {0, 99}}));
    for (const auto& s : seen) {
        EXPECT_EQ(s.type, ImageType::Output);
        EXPECT_TRUE(s.onTestThread);
    }
    // One render per level served every request: each caller's progress is whole.
    for (int i : {0, 50, 99})
        EXPECT_NEAR(callers[i]->ProgressValue(), 1.0, 1e-9) << i;
}

TEST_F(ProcessingEngineTest, NewerRequestInterruptsTheRunningFullPreview)
{
    // Only the full preview is held; the coarse renders find no gate and run through.
    engine->gates[TaskPriority::OutputImage] = std::make_shared<Gate>();
    engine->processOutputImage(0, request(1), {}, nullptr);
    // The coarse renders are more urgent, so once the full preview runs, both results of request 1
    // have been announced.
    engine->journal->waitFor("run 5001");

    // The first decision of a new queue lets the running preview go on; the
    // second (the finer preview of the new request) cancels it.
    engine->processOutputImage(0, request(2), {}, nullptr);
    // Opened only after the second request has cancelled the held preview; earlier, request 1
    // would have finished normally. It must open all the same, as the full preview of request 2
    // waits at the same gate.
    engine->gates[TaskPriority::OutputImage]->open();
    // Two coarse results and one empty result from request 1, plus three results from request 2.
    context.waitForPosted(6);
    engine->stop();
    context.drain();
    EXPECT_EQ(seenLevels(),
              (std::vector<std::pair<int, int>>{{2, 1}, {1, 1}, {0, -1}, {2, 2}, {1, 2}, {0, 2}}));
    EXPECT_EQ(seen[2].type, ImageType::Output); // the empty result names its request's type
}

TEST_F(ProcessingEngineTest, StopDropsPendingWorkAndAnnouncesNothingAfterwards)
{
    auto gate = occupyWorker();
    auto caller = std::make_shared<Orv::Progress>();
    engine->processOutputImage(0, request(1), {}, caller);

    // Stopping happens on a second thread so that this one can watch the pending tasks go and open
    // the gate afterwards.
    std::thread stopper([&] { engine->stop(); });
    // The full preview and both coarse renders are destroyed before the gate opens, which shows
    // that they were dropped and not run.
    engine->journal->waitFor("destroyed 5001");
    engine->journal->waitFor("destroyed 6011");
    engine->journal->waitFor("destroyed 6021");
    gate->open();
    stopper.join();
    // Dropped work cancels the caller's progress, so the caller can tell it from work that
    // completed.
    EXPECT_TRUE(caller->TestCancel());

    engine->processOutputImage(0, request(2), {}, nullptr);
    engine->stop(); // a second stop does nothing further
    EXPECT_EQ(context.drain(), 0);
    EXPECT_TRUE(seen.empty());
    // A search limited to position 0 finds only a prefix, so npos means that the event is not a
    // run.
    for (const auto& event : engine->journal->snapshot())
        EXPECT_EQ(event.rfind("run ", 0), std::string::npos) << event;
}

TEST_F(ProcessingEngineTest, ImageLoadDisconnectsAndGivesANewQueue)
{
    engine->connectSignals();
    engine->watched();
    EXPECT_EQ(engine->watchedCalls, 1);

    container->imageAboutToLoad();
    // The count stays at 1 because the announced load has cut the connection made by
    // connectSignals().
    engine->watched();
    EXPECT_EQ(engine->watchedCalls, 1);
    engine->disconnectSignals(); // an empty list is no error

    engine->stop();
    container->imageLoaded("", {});
    EXPECT_EQ(engine->resets, 1);
    // Level 1 asks for a single render, hence one posted result. That it arrives at all proves the
    // new queue works, since the old one was stopped above.
    engine->processOutputImage(1, request(3), {}, nullptr);
    context.waitForPosted(1);
    engine->stop();
    context.drain();
    EXPECT_EQ(seenLevels(), (std::vector<std::pair<int, int>>{{1, 3}}));

    // The load signals still reach the engine after a disconnect.
    container->imageAboutToLoad();
    container->imageLoaded("", {});
    EXPECT_EQ(engine->resets, 2);
}

TEST_F(ProcessingEngineTest, OutputIsStoredInTheContainerBeforeObserversRun)
{
    ProcessingResults input;
    input.type = ImageType::Input;
    input.pixelData = std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 2, 2, "");
    engine->announceResults(input);
    // Only output images go to the container; an input result is announced but not stored.
    EXPECT_EQ(container->outputPixelData(), nullptr);

    ProcessingResults invalid;
    invalid.type = ImageType::Output;
    // The pointer is set but the image behind it is default-constructed, so a null check alone
    // would let it replace the stored output.
    invalid.pixelData = std::make_shared<Orv::PixelData>();
    engine->announceResults(invalid);
    EXPECT_EQ(container->outputPixelData(), nullptr);

    ProcessingResults output;
    output.type = ImageType::Output;
    output.pixelData = std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 2, 2, "");
    engine->announceResults(output);
    // Checked before draining: the image is stored during the announcing call, so an observer that
    // reads the container later finds the new one.
    EXPECT_EQ(container->outputPixelData(), output.pixelData);
    EXPECT_TRUE(seen.empty()); // not before the GUI thread runs
    EXPECT_EQ(context.drain(), 3);
    EXPECT_EQ(seen.size(), 3u); // the invalid one is still announced
}

TEST_F(ProcessingEngineTest, EmptyResultNamesTheRequestAndReleasesItsCallers)
{
    auto caller = std::make_shared<Orv::Progress>();
    FakeTask task("result", TaskPriority::ResultImage, std::make_shared<Journal>(), nullptr, caller, {},
                  "SaveBatchImage");
    ProcessingResults received;
    engine->resultReady.connect([&](ProcessingResults results) { received = std::move(results); });
    // Called directly, without a queue. The progress is complete as soon as the call returns,
    // while the result still waits for the GUI thread.
    task.sendEmptyResult(engine.get());
    EXPECT_DOUBLE_EQ(caller->ProgressValue(), 1.0);
    EXPECT_EQ(context.drain(), 1);
    EXPECT_EQ(received.id, "SaveBatchImage");
    EXPECT_EQ(received.type, ImageType::Input); // the fake's type
    EXPECT_EQ(received.pixelData, nullptr);
    EXPECT_TRUE(received.options.Empty());
    EXPECT_EQ(received.scale, 1);
}

TEST_F(ProcessingEngineTest, InvalidParametersAreLoggedWithTheEnginesReason)
{
    FakeTask task("check", TaskPriority::OutputImage, std::make_shared<Journal>());
    Orv::Dictionary tamber;
    tamber.SetValueForKey("TamberBrightness", Orv::Value(20.0));
    Orv::Dictionary valid;
    valid.SetValueForKey("TamberParams", Orv::Value(tamber));
    EXPECT_FALSE(task.logInvalidParameters(valid));
    EXPECT_FALSE(log.containsText("Invalid parameters"));

    // Same key, but text where a number was accepted above. True means that the parameters were
    // rejected and the reason was logged.
    tamber.SetValueForKey("TamberBrightness", Orv::Value("bright"));
    Orv::Dictionary invalid;
    invalid.SetValueForKey("TamberParams", Orv::Value(tamber));
    EXPECT_TRUE(task.logInvalidParameters(invalid));
    bool found = false;
    // All parts must stand in one error line: the prefix, the task as print() writes it, and the
    // name of the offending key.
    for (const auto& line : log.lines())
        found = found || (line.level == spdlog::level::err && line.text.find("Invalid parameters: ") == 0 &&
                          line.text.find(" for FakeTask check; \n Dictionary: ") != std::string::npos &&
                          line.text.find("TamberBrightness") != std::string::npos);
    EXPECT_TRUE(found);
}

TEST_F(ProcessingEngineTest, InitializeReturnsOnceTheFrameworkIsReady)
{
    engine->initialize(std::make_shared<Orv::Engine::Configuration>());
    EXPECT_TRUE(log.contains(spdlog::level::info, "Framework Initialization Complete"));
    // initialize() returns with the framework, when the engine may still be starting, so the
    // engine's log line is checked only after this wait.
    engine->waitForInitialization();
    EXPECT_TRUE(log.contains(spdlog::level::info, "Engine Initialization Complete"));

    // A stopped queue drops the task; initialize and the wait still return.
    engine->stop();
    engine->initialize(std::make_shared<Orv::Engine::Configuration>());
    engine->waitForInitialization();
}

TEST_F(ProcessingEngineTest, RecordsForAnEngineThatIsGoneAreDropped)
{
    int delivered = 0;
    engine->resultReady.connect([&](ProcessingResults) { ++delivered; });
    engine->announceResults(ProcessingResults());
    // The record is already posted and outlives the engine. drain() still runs it and counts 1,
    // but it must notice that its engine is gone and deliver nothing.
    engine.reset();
    EXPECT_TRUE(log.contains(spdlog::level::info, "ProcessingEngine destroyed"));
    EXPECT_EQ(context.drain(), 1);
    EXPECT_EQ(delivered, 0);
    EXPECT_TRUE(seen.empty());
}

namespace {

// Captures what the scheduler builds instead of running it.
struct Scheduled : IRunnable {
    Scheduled(const Params& params, const std::shared_ptr<Orv::Progress>& caller, Orv::Dictionary parameters)
        : IRunnable(params, caller), caller(caller), parameters(std::move(parameters))
    {
    }
    void run() override {}
    void print(std::ostream& stream) const override { stream << "Scheduled"; }
    // The progress exactly as the scheduler passed it, so that a test can tell the caller's own
    // object from a wrapper around it.
    std::shared_ptr<Orv::Progress> caller;
    Orv::Dictionary parameters;
};

// One view state and request, with the tasks expected from it in order of creation. A null logLine
// means that no particular message is checked.
struct LadderCase {
    std::uint32_t fullScale;
    std::uint32_t zoomLevel;
    std::int32_t requested;
    int basePriority;
    // priority, low-scale addition, share of the given progress
    std::vector<std::tuple<int, int, double>> tasks;
    const char* logLine;
};

} // namespace

TEST_F(ProcessingEngineTest, LowScaleLadderPrioritiesLevelsAndProgressShares)
{
    // The series has min(2, F - s) levels, and none when F is not above s. F=5, s=2 leaves 3,
    // capped to 2: priorities 6001 + 20 and 6001 + 10, with shares 2/3 and 1/3 in proportion to
    // the level. A single requested render keeps the base priority unchanged.
    const LadderCase cases[] = {
        {5, 2, 0, 6001, {{6021, 2, 2.0 / 3}, {6011, 1, 1.0 / 3}}, "Request render with priority LowScaleOutput2(6021)"},
        {3, 2, 0, 6001, {{6011, 1, 1.0}}, "Request render with priority LowScaleOutput1(6011)"},
        {9, 0, 0, 6000, {{6020, 2, 2.0 / 3}, {6010, 1, 1.0 / 3}}, nullptr},
        {2, 2, 0, 6001, {}, "Already full resolution"},
        {1, 2, 0, 6001, {}, "Already full resolution"},
        {2, 0, 3, 6001, {{6001, 2, 1.0}}, "Reducing requested lowScale from 3 to max 2"},
        {2, 0, 1, 6000, {{6000, 1, 1.0}}, nullptr},
        {2, 2, 1, 6001, {{6001, 1, 1.0}}, nullptr}, // the single render is capped by F, not F - s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "F=" << c.fullScale << " s=" << c.zoomLevel << " r=" << c.requested);
        container->fullScale = c.fullScale;
        zoom->scaleLevel = c.zoomLevel;
        // Without this, a message from an earlier case would satisfy or spoil the log checks of
        // this one.
        log.clear();
        std::vector<std::unique_ptr<IRunnable>> made;
        auto caller = std::make_shared<Orv::Progress>();
        engine->scheduleLowScaleTargets<Scheduled>([&](std::unique_ptr<IRunnable>&& task) { made.push_back(std::move(task)); },
                                                   c.requested, static_cast<TaskPriority>(c.basePriority), caller,
                                                   request(7));
        // Has to stop the test on a mismatch, because the loop below indexes the expected tasks by
        // the position of the made ones.
        ASSERT_EQ(made.size(), c.tasks.size());
        // In this table the even base priority 6000 stands for input and the odd 6001 for output.
        const bool input = c.basePriority % 2 == 0;
        double before = 0.0;
        for (std::size_t i = 0; i < made.size(); ++i) {
            const auto& [priority, addition, share] = c.tasks[i];
            auto& task = static_cast<Scheduled&>(*made[i]);
            const auto& p = task.getParams();
            EXPECT_EQ(toNumber(p.priority), priority);
            EXPECT_EQ(p.lowScaleAddition, addition);
            EXPECT_EQ(p.type, input ? ImageType::Input : ImageType::Output);
            EXPECT_EQ(p.target, input ? ProcessingTarget::Input : ProcessingTarget::Output);
            EXPECT_EQ(p.scale, c.zoomLevel);
            EXPECT_EQ(task.parameters.GetValueForKey("request").AsInt(), 7);
            if (c.requested > 0) {
                EXPECT_EQ(task.caller, caller); // the single render reports to the caller directly
            }
            task.getProgress()->AddCurrentProgress(1.0);
            // Tasks are completed one at a time, so the rise since the last one is this task's
            // share: 2/3 first, then 1/3.
            EXPECT_NEAR(caller->ProgressValue() - before, share, 1e-12);
            before = caller->ProgressValue();
        }
        if (c.tasks.empty()) {
            EXPECT_DOUBLE_EQ(caller->ProgressValue(), 1.0); // completed so that nobody waits
        }
        if (c.logLine) {
            EXPECT_TRUE(log.containsText(c.logLine));
        }
        // Guards the other direction too: the message may appear only for the case that asks for 3
        // with a full scale of 2.
        EXPECT_EQ(log.containsText("Reducing requested lowScale"), c.requested > static_cast<int>(c.fullScale));
    }
}

TEST_F(ProcessingEngineTest, ParameterBuildersReadTheViewState)
{
    container->fullScale = 3;
    zoom->scaleLevel = 4;
    auto params = engine->createTaskParams(1, TaskPriority::FullScaleOutputImage, ProcessingTarget::Output,
                                           ImageType::FullScaleOutput);
    EXPECT_EQ(params.scale, 4u);
    // Full scale 3 at zoom level 4 gives 3 - 4 = -1. The value stays negative; it neither wraps
    // around nor is raised to 0.
    EXPECT_EQ(params.maxLowScaleAddition, -1);
    EXPECT_EQ(params.lowScaleAddition, 1);
    EXPECT_EQ(params.priority, TaskPriority::FullScaleOutputImage);
    EXPECT_EQ(params.type, ImageType::FullScaleOutput);
    // The navigator is hidden here, so no area is set; once it is visible, the area is its current
    // image rectangle.
    EXPECT_TRUE(params.area.Empty());
    EXPECT_TRUE(params.customID.empty());

    navigator->visible = true;
    navigator->rect = Orv::Rect(100, 50, 800, 600);
    navigator->scaleLevel = 3;
    EXPECT_EQ(engine->createTaskParams(0, TaskPriority::OutputImage, ProcessingTarget::Output, ImageType::Output).area,
              navigator->rect);

    // The scale is the smaller of the argument and the navigator's own level: 7 gives 3, and 1
    // below stays 1. The zoom level 4 plays no part.
    const auto nav = engine->createNavigatorParams(7);
    EXPECT_EQ(nav.scale, 3u);
    EXPECT_EQ(nav.priority, TaskPriority::Navigator);
    EXPECT_EQ(nav.type, ImageType::Navigator);
    EXPECT_EQ(nav.target, ProcessingTarget::Output);
    EXPECT_TRUE(nav.area.Empty());
    EXPECT_EQ(engine->createNavigatorParams(1).scale, 1u);

    subImage->rect = Orv::Rect(10, 20, 256, 128);
    const auto loupe = engine->createSubImageParams(1);
    EXPECT_EQ(loupe.scale, 1u);
    EXPECT_EQ(loupe.area, subImage->rect);
    // The size of the rectangle is taken over as it is, although the scale is 1.
    EXPECT_EQ(loupe.scaledSize, Orv::Size(256, 128));
    EXPECT_EQ(loupe.priority, TaskPriority::SubImageOutput);
    EXPECT_EQ(loupe.type, ImageType::LoupeOutput);
    EXPECT_EQ(loupe.maxLowScaleAddition, 0);
}

TEST(RelativeProgress, ForwardsWeightedProgressAndCancellation)
{
    auto parent = std::make_shared<Orv::Progress>();
    RelativeProgress stage(parent, 0.25);
    stage.AddCurrentProgress(1.0);
    // Completing the stage adds 1.0 * 0.25 to the parent, while the stage itself counts to 1.0.
    EXPECT_DOUBLE_EQ(parent->ProgressValue(), 0.25);
    EXPECT_DOUBLE_EQ(stage.ProgressValue(), 1.0);
    // Cancellation runs the other way, from parent to stage, so a task that sees only its share
    // still notices it.
    parent->Cancel();
    EXPECT_TRUE(stage.TestCancel());

    // The weight must be positive and not vanishingly small. NaN needs care, because every
    // ordering comparison with it is false and a plain "too small" test would let it pass.
    for (double bad : {0.0, -1.0, 1e-17, std::nan("")})
        EXPECT_THROW(RelativeProgress(parent, bad), std::runtime_error) << bad;
    // The machine epsilon of double is just large enough, and weights above 1 are accepted. A null
    // parent is allowed, which the requests without a progress rely on.
    EXPECT_NO_THROW(RelativeProgress(nullptr, 2.220446049250313e-16));
    EXPECT_NO_THROW(RelativeProgress(nullptr, 3.0));
}
