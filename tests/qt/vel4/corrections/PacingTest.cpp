// The paced way of the corrections to the engine, on a clock of the test's
// own: when requests render, with which argument, what each render sends,
// blocking, and requests from other threads.
#include "filter/CorrectionController.h"
#include "filter/DelayedCall.h"

#include "IProcessingEngine.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QWindow>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace corrections_test {
namespace {

using vel::plugin::logic::IProcessingEngine;

// A single-shot timer on the test's clock: it fires only when the test
// moves the clock to its deadline. It notes the thread of every call.
class ManualTimer : public DelayTimer {
public:
    // Holds a reference to the clock and not a copy, so the test's variable must outlive the
    // timer.
    explicit ManualTimer(const int& now) : now(now) {}
    bool isActive() const override
    {
        note();
        return deadline.has_value();
    }
    // Follows QTimer's convention: -1 when nothing is pending, and 0, never a negative number, for
    // a deadline that has passed. The pacing may compare this with a new interval, so the two
    // cases must stay distinct.
    int remainingTime() const override
    {
        note();
        return deadline ? std::max(0, *deadline - now) : -1;
    }
    // Starting a running timer replaces its deadline, as with QTimer, so keeping an earlier time
    // is up to the caller.
    void start(int intervalMs) override
    {
        note();
        deadline = now + intervalMs;
    }
    void stop() override
    {
        note();
        deadline.reset();
    }
    // The deadline is cleared before the signal because the receiver may start the timer again
    // while handling it. Clearing afterwards would throw that new deadline away.
    void fireIfDue()
    {
        if (deadline && *deadline <= now) {
            deadline.reset();
            Q_EMIT timeout();
        }
    }
    std::set<QThread*> callingThreads() const
    {
        // Returns a copy made under the lock, so the caller can look through it while other
        // threads still add to the set.
        std::lock_guard lock(mutex);
        return threads;
    }

private:
    void note() const
    {
        std::lock_guard lock(mutex);
        threads.insert(QThread::currentThread());
    }

    const int& now;
    // Empty while stopped. The mutex covers the noted threads and not this value, which belongs to
    // the timer's own thread.
    std::optional<int> deadline;
    mutable std::mutex mutex;
    mutable std::set<QThread*> threads;
};

// The default comparison lets whole sequences of renders be compared at once, time and argument
// together.
struct Render {
    int at;
    std::int32_t lowScaleOnly;
    bool operator==(const Render&) const = default;
};

// GoogleTest finds this by the argument's namespace and uses it in failure messages; it has to
// stay next to Render to be found.
void PrintTo(const Render& render, std::ostream* out)
{
    *out << "{" << render.at << " ms, " << render.lowScaleOnly << "}";
}

// Notes each request with the test's clock.
class RecordingEngine : public IProcessingEngine {
public:
    struct Output {
        int at;
        std::int32_t lowScaleOnly;
        Orv::Dictionary parameters;
        Orv::Dictionary geometry;
        std::shared_ptr<Orv::Progress> progress;
    };
    explicit RecordingEngine(const int& now) : now(now) {}

    // The number returned is the position among all recorded outputs, quick previews included,
    // while a quick preview itself gets 0. A final render, a preview and another final one thus
    // return 1, 0 and 3. The output is stored first, so the numbers start at 1 and 0 stays free to
    // mean none.
    std::uint64_t processOutputImage(std::int32_t lowScaleOnly, Orv::Dictionary parameters,
                                     const Orv::Dictionary& geometry, std::shared_ptr<Orv::Progress> progress) override
    {
        outputs.push_back({now, lowScaleOnly, std::move(parameters), geometry, std::move(progress)});
        // Numbered as the engine numbers its final renders.
        return lowScaleOnly > 0 ? 0 : outputs.size();
    }
    // Kept apart from the outputs so that it neither shows up in renders() nor shifts the
    // numbering.
    void processFullScaleOutputImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress) override
    {
        fullScale.emplace_back(std::move(parameters), std::move(progress));
    }
    void prepareResultImage(std::shared_ptr<Orv::Progress>, const Orv::Dictionary&, std::int32_t) override {}
    void stop() override {}
    std::shared_ptr<vel::plugin::logic::IImageContainer> getImageContainer() override { return nullptr; }
    std::shared_ptr<vel::plugin::logic::IZoomController> getZoomController() override { return nullptr; }
    std::shared_ptr<vel::plugin::logic::INavigatorController> getNavigatorController() override { return nullptr; }
    std::shared_ptr<vel::plugin::logic::ISubImageController> getSubImageController() override { return nullptr; }
    Orv::Size getFullOutputSize() override { return {}; }

    std::vector<Render> renders() const
    {
        std::vector<Render> out;
        for (const Output& output : outputs)
            out.push_back({output.at, output.lowScaleOnly});
        return out;
    }

    const int& now;
    std::vector<Output> outputs;
    std::vector<std::pair<Orv::Dictionary, std::shared_ptr<Orv::Progress>>> fullScale;
};

// The corrections name the request they were written for; the engine form
// wraps them.
class TestCorrections : public CorrectionController {
public:
    TestCorrections(std::shared_ptr<IProcessingEngine> engine, std::unique_ptr<DelayTimer> timer)
        : CorrectionController(engine, nullptr, std::move(timer))
    {
    }
    // The result spells out the request as mode and display flag, for example "2/1", so a test can
    // tell from the data sent which corrections a render asked for.
    Orv::Dictionary getCorrections(CorrectionsRequest& request, const QString&, bool) override
    {
        // The function is taken out before it is called, so a request made inside it, or a second
        // read by the same render, cannot run it again.
        if (whileRead)
            std::exchange(whileRead, nullptr)();
        Orv::Dictionary corrections;
        corrections.SetValueForKey("request", Orv::Value(std::to_string(request.localParametersMode) + "/" +
                                                         std::to_string(request.forDisplay)));
        return corrections;
    }
    // The extra "engine" level tells converted parameters from plain corrections, so a test would
    // notice a missing or doubled conversion.
    Orv::Dictionary convertToEngineParameters(Orv::Dictionary corrections) override
    {
        Orv::Dictionary engine;
        engine.SetValueForKey("engine", Orv::Value(corrections));
        return engine;
    }
    void prepareInitialState(const std::string&, vel::plugin::logic::IImageContainer::ParamsSource) override {}
    void applyCorrections(Orv::Dictionary, std::shared_ptr<Orv::Progress>, bool) override {}
    // Runs once while a render reads the corrections.
    std::function<void()> whileRead;
};

std::string requestOf(const Orv::Dictionary& engineParameters)
{
    return engineParameters.GetValueForKey("engine").AsDictionary().GetValueForKey("request").AsString();
}

class Pacing : public ::testing::Test {
protected:
    Pacing()
    {
        // The controller owns the timer; the plain pointer is kept to fire it and is valid as long
        // as the controller lives.
        auto owned = std::make_unique<ManualTimer>(now);
        timer = owned.get();
        controller = std::make_unique<TestCorrections>(engine, std::move(owned));
    }
    // Moves the clock a millisecond at a time, firing the timer when due.
    void advanceTo(int time)
    {
        // Steps of one millisecond make each render note its exact due time; a jump from 0 to 100
        // would record a render due at 50 as made at 100. A time already reached does nothing.
        while (now < time) {
            ++now;
            timer->fireIfDue();
        }
    }

    // Declared first because the engine and the timer both refer to it, so it is created before
    // them and destroyed after them.
    int now = 0;
    std::shared_ptr<RecordingEngine> engine = std::make_shared<RecordingEngine>(now);
    ManualTimer* timer = nullptr;
    std::unique_ptr<TestCorrections> controller;
};

// A request without progress waits 50 ms. If a render is already pending, the earlier of the two
// times wins but the last argument is used: with 5 ms asked at 0 and 30 ms at 1, the render comes
// at 5 with the second request's argument.
TEST_F(Pacing, RequestsCoalesceAndAPendingRenderIsNeverPutOff)
{
    struct Request {
        int at;
        int intervalMs; // 0: updateEngineParameters without progress
        std::int32_t lowScaleOnly;
    };
    struct Case {
        const char* name;
        std::vector<Request> requests;
        std::vector<Render> renders;
    };
    std::vector<Request> tenWithin40, everyTen;
    for (int at = 0; at < 40; at += 4)
        tenWithin40.push_back({at, 0, 0});
    // At 50 the clock fires the pending render first and then the request of that moment starts
    // the next interval, to 100, and likewise to 150. If requests restarted the wait, the stream
    // would render just once, at 170.
    for (int at = 0; at <= 120; at += 10)
        everyTen.push_back({at, 0, 0});
    const Case cases[] = {
        {"ten requests within 40 ms render once, 50 ms after the first", tenWithin40, {{50, 0}}},
        {"a sooner request pulls a pending one forward", {{0, 30, 0}, {10, 5, 1}}, {{15, 1}}},
        {"a later request keeps the pending time but gives its argument", {{0, 5, 1}, {1, 30, 0}}, {{5, 0}}},
        {"a steady stream renders once per interval", everyTen, {{50, 0}, {100, 0}, {150, 0}}},
        {"requests after a render start a new interval", {{0, 30, 0}, {40, 30, 0}}, {{30, 0}, {70, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->outputs.clear();
        now = 0;
        for (const Request& request : c.requests) {
            advanceTo(request.at);
            if (request.intervalMs == 0)
                controller->updateEngineParameters(nullptr);
            else
                controller->updateEngineParametersWithInterval(request.intervalMs, request.lowScaleOnly);
        }
        // Runs far past every deadline, so no pending render carries over when the next case sets
        // the clock back to 0.
        advanceTo(1000);
        EXPECT_EQ(engine->renders(), c.renders);
    }
}

TEST_F(Pacing, EachRenderSendsThePreviewThenTheFullScaleOutput)
{
    auto progress = std::make_shared<Orv::Progress>();
    // With a progress the render happens inside this call; the clock does not move before the
    // checks.
    controller->updateEngineParameters(progress);
    ASSERT_EQ(engine->outputs.size(), 1u);
    // Refers into the vector, so it must not be used after the next render, which may move the
    // elements.
    const RecordingEngine::Output& output = engine->outputs[0];
    // The preview with the display corrections and the result ones as geometry, with the caller's progress.
    EXPECT_EQ(requestOf(output.parameters), "2/1");
    EXPECT_EQ(requestOf(output.geometry), "1/0");
    EXPECT_EQ(output.progress, progress);
    EXPECT_EQ(output.lowScaleOnly, 0);
    ASSERT_EQ(engine->fullScale.size(), 1u);
    EXPECT_EQ(requestOf(engine->fullScale[0].first), "2/1");
    ASSERT_NE(engine->fullScale[0].second, nullptr);
    // The full-scale output reports to a progress of its own, so the caller's one follows the
    // preview alone.
    EXPECT_NE(engine->fullScale[0].second, progress);

    // A postponed render makes its own progress.
    controller->updateEngineParametersWithInterval(5, 1);
    advanceTo(5);
    ASSERT_EQ(engine->outputs.size(), 2u);
    EXPECT_NE(engine->outputs[1].progress, nullptr);
    EXPECT_EQ(engine->outputs[1].lowScaleOnly, 1);
    // A quick preview is followed by a full-scale output as well.
    EXPECT_EQ(engine->fullScale.size(), 2u);

    // The engine parameters of saving and of renders.
    EXPECT_EQ(requestOf(controller->getEngineParameters(true)), "1/0");
    EXPECT_EQ(requestOf(controller->getEngineParameters(false)), "2/1");
    // Read without the "engine" level: these are the corrections before conversion.
    EXPECT_EQ(controller->getCurrentCorrections().GetValueForKey("request").AsString(), "1/0");
}

// The immediate render at 2 already covers the pending request, so nothing may follow at 5, and
// the pending argument 1 is dropped with it.
TEST_F(Pacing, ARenderWithAProgressIsAtOnceAndCancelsThePendingOne)
{
    controller->updateEngineParametersWithInterval(5, 1);
    advanceTo(2);
    controller->updateEngineParameters(std::make_shared<Orv::Progress>());
    advanceTo(100);
    EXPECT_EQ(engine->renders(), (std::vector<Render>{{2, 0}}));
}

// The request made before blocking was due at 50 and is lost, not postponed. A progress handed in
// while blocked is still completed, so whoever waits on it is not left hanging. Only a new request
// after the blocking renders, at 200 + 50 = 250.
TEST_F(Pacing, BlockedRendersCompleteTheirProgressAndAreNotMadeUp)
{
    controller->updateEngineParameters(nullptr);
    controller->setEngineUpdatesBlocked(true);
    auto progress = std::make_shared<Orv::Progress>();
    controller->updateEngineParameters(progress);
    EXPECT_DOUBLE_EQ(progress->ProgressValue(), 1.0);
    advanceTo(100);
    controller->setEngineUpdatesBlocked(false);
    advanceTo(200);
    EXPECT_TRUE(engine->outputs.empty());
    EXPECT_TRUE(engine->fullScale.empty());

    controller->updateEngineParameters(nullptr);
    advanceTo(300);
    EXPECT_EQ(engine->renders(), (std::vector<Render>{{250, 0}}));
}

// Requests from another thread: the timer is read and started only on its
// own thread, each request decided there as a whole.
TEST_F(Pacing, RequestsFromAnotherThreadAreDecidedOnTheTimersThread)
{
    std::thread worker([&] {
        for (int i = 0; i < 20; ++i)
            controller->updateEngineParametersWithInterval(30, i % 2);
        controller->updateEngineParametersWithInterval(5, 1);
    });
    // Joining first means all 21 requests have been made before anything is checked. Nothing has
    // rendered by then, because they are handed over through the event loop, which runs below.
    worker.join();
    EXPECT_TRUE(engine->outputs.empty());
    QCoreApplication::processEvents();
    // The timer may not even be asked whether it is active from the worker, so the set must hold
    // this one thread.
    EXPECT_EQ(timer->callingThreads(), std::set<QThread*>{QThread::currentThread()});
    advanceTo(100);
    // The last request's interval and argument.
    EXPECT_EQ(engine->renders(), (std::vector<Render>{{5, 1}}));
}

// A drag's moves wait for the interval; its release sends the render at once.
TEST_F(Pacing, APointerReleaseSendsThePendingRenderAtOnce)
{
    QWindow window;
    window.resize(100, 100);
    window.show();
    // Without an exposed window the simulated mouse events might not arrive, and the test would
    // fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto release = [&window] {
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
        QCoreApplication::processEvents();
    };
    struct Case {
        const char* name;
        int intervalMs; // 0: updateEngineParameters without progress
        std::int32_t lowScaleOnly;
        std::vector<Render> renders;
    };
    // Both cases are released at 10, ahead of their due times of 50 and 30, and the second keeps
    // its argument 1. The edit made at 20 waits its full 50 ms again, hence 70.
    const Case cases[] = {
        {"a slider's edit", 0, 0, {{10, 0}, {70, 0}}},
        {"a moved adjustment's quick previews keep their argument", 30, 1, {{10, 1}, {70, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->outputs.clear();
        now = 0;
        if (c.intervalMs == 0)
            controller->updateEngineParameters(nullptr);
        else
            controller->updateEngineParametersWithInterval(c.intervalMs, c.lowScaleOnly);
        advanceTo(10);
        release();
        // Nothing was pending: a release alone renders nothing.
        advanceTo(20);
        release();
        // Later edits are paced again.
        controller->updateEngineParameters(nullptr);
        advanceTo(200);
        EXPECT_EQ(engine->renders(), c.renders);
    }
}

// The request at 0 fixes the time at 1000; those at 400 and 900 change just the argument, so the
// call gets 3. The one at 1200 finds nothing pending and starts a new interval, to 2200.
TEST(DelayedCallTest, ScheduleKeepsTheFirstTimeAndTheLastArgument)
{
    int now = 0;
    auto owned = std::make_unique<ManualTimer>(now);
    ManualTimer* timer = owned.get();
    std::vector<Render> calls;
    DelayedCall call(1000, [&](std::int32_t level) { calls.push_back({now, level}); }, std::move(owned));
    for (const auto& [at, level] : {std::pair{0, 1}, {400, 2}, {900, 3}, {1200, 1}}) {
        while (now < at) {
            ++now;
            timer->fireIfDue();
        }
        call.schedule(level);
    }
    while (now < 3000) {
        ++now;
        timer->fireIfDue();
    }
    EXPECT_EQ(calls, (std::vector<Render>{{1000, 3}, {2200, 1}}));
}

// The answer is the number of the last final render if no change came after it, and otherwise 0. A
// caller can thus tell whether a finished image shows the present corrections.
TEST_F(Pacing, TheCurrentCorrectionsNameTheFinalRenderAskedForAfterTheirLastChange)
{
    const auto current = [this] { return controller->finalRenderOfCurrentCorrections(); };
    EXPECT_EQ(current(), 0u) << "nothing rendered yet";
    controller->updateEngineParameters(nullptr);
    advanceTo(49);
    EXPECT_EQ(current(), 0u) << "a change waiting for its render";
    advanceTo(50);
    EXPECT_EQ(current(), 1u);

    // Quick previews leave the change without its final render.
    controller->updateEngineParametersWithInterval(5, 1);
    advanceTo(60);
    ASSERT_EQ(engine->renders().back(), (Render{55, 1}));
    EXPECT_EQ(current(), 0u);
    controller->updateEngineParametersWithInterval(30, 0);
    advanceTo(90);
    // The number is 3 although this is the second final render, because the quick preview at 55
    // also took a place in the engine's list.
    EXPECT_EQ(current(), 3u);

    // A change while a render reads the corrections waits for the next one.
    controller->updateEngineParameters(nullptr);
    controller->whileRead = [this] { controller->updateEngineParameters(nullptr); };
    advanceTo(140);
    ASSERT_EQ(engine->renders().size(), 4u);
    // The fourth render may have read the corrections before the change, so its number must not be
    // given out for them. The change has its own render pending, due 50 ms later at 190, which is
    // the fifth.
    EXPECT_EQ(current(), 0u);
    advanceTo(190);
    EXPECT_EQ(current(), 5u);

    // While blocked, a change is left to the render that ends the blocking.
    controller->setEngineUpdatesBlocked(true);
    controller->updateEngineParameters(nullptr);
    advanceTo(240);
    EXPECT_EQ(engine->renders().size(), 5u);
    // No render came at 240, and the blocked change did not turn the answer to 0 either: it still
    // names the fifth render.
    EXPECT_EQ(current(), 5u);
}

} // namespace
} // namespace corrections_test
