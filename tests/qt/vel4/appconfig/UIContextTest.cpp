/*
 * Tests how functions are handed to the GUI thread, and how the choice between OpenGL and the
 * software renderer is made. The test's own thread plays the GUI thread: queued functions run only
 * while a test pumps its event loop, and a worker waiting in a synchronous call needs that
 * pumping, or a shutdown, before it can be joined. The renderer tests touch state of the whole
 * process, so they restore the scene graph backend after each case or make the choice in a child
 * process.
 */
#include <common/UIContext.h>
#include <os/Desktop.h>
#include <common/FatalError.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <testsupport/ChildProcess.h>
#include <testsupport/QtMessageCapture.h>
#include <thread>
#include <vector>

namespace {

class UIContextTest : public testing::Test {
protected:
    // Runs the GUI thread's event loop until the condition holds.
    template <typename Condition>
    void processEventsUntil(Condition condition)
    {
        // Polls because processEvents returns at once when nothing is pending; the yield gives the
        // worker a chance to queue its call.
        while (!condition()) {
            QCoreApplication::processEvents();
            std::this_thread::yield();
        }
    }

    // Declared before the context that receives its address: members are destroyed in reverse
    // order, so the target outlives the context.
    QObject target;
    ui::UIContext context{&target};
};

TEST_F(UIContextTest, OnTheGuiThreadSyncRunsAtOnceAndAsyncLater)
{
    int sync = 0;
    int async = 0;
    context.invokeSync([&] { ++sync; });
    EXPECT_EQ(sync, 1);
    context.invokeAsync([&] { ++async; });
    // Still zero although the caller is on the GUI thread: an async call is queued, not run in
    // place.
    EXPECT_EQ(async, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(async, 1);
}

TEST_F(UIContextTest, AsyncCallsRunInOrderOnTheGuiThread)
{
    std::vector<int> order;
    std::vector<bool> onGui;
    const auto guiThread = std::this_thread::get_id();
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            context.invokeAsync([&, i] {
                order.push_back(i);
                onGui.push_back(std::this_thread::get_id() == guiThread);
            });
    });
    // Joining before any pumping works because invokeAsync does not wait. All three functions are
    // still queued here, which is why each holds its own copy of i while the vectors are captured
    // by reference.
    worker.join();
    processEventsUntil([&] { return order.size() == 3; });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(onGui, (std::vector<bool>{true, true, true}));
}

TEST_F(UIContextTest, SyncFromAWorkerWaitsForTheGuiThread)
{
    std::atomic_bool ran = false;
    std::atomic_bool returned = false;
    std::thread worker([&] {
        context.invokeSync([&] { ran = true; });
        // Checked on the worker right after invokeSync: it would fail if the call came back before
        // its function had run.
        EXPECT_TRUE(ran);
        returned = true;
    });
    // Must come before the join: the worker stays blocked until this thread runs its function, so
    // joining first would deadlock.
    processEventsUntil([&] { return returned.load(); });
    worker.join();
}

TEST_F(UIContextTest, AThrowingFunctionCompletesTheWaitWithItsError)
{
    std::atomic_bool done = false;
    std::string caught;
    std::thread worker([&] {
        try {
            context.invokeSync([] { throw std::runtime_error("render failed"); });
        } catch (const std::runtime_error& error) {
            // A plain string is enough: it is written before done is set and read only after the
            // join.
            caught = error.what();
        }
        done = true;
    });
    processEventsUntil([&] { return done.load(); });
    worker.join();
    EXPECT_EQ(caught, "render failed");
}

// What a queued function raises (an engine that failed to initialise) ends
// the event loop with the error logged and shown.
TEST_F(UIContextTest, AnAsyncFunctionThatThrowsEndsTheEventLoopWithTheErrorShown)
{
    std::vector<std::string> shown;
    // The hook records the text in a local vector by reference, so it has to be removed before the
    // test returns.
    os::setMessageBoxHook([&](std::string_view, std::string_view text) { shown.emplace_back(text); });
    testsupport::QtMessageCapture messages;
    context.invokeAsync([] { throw std::runtime_error("Failed to initialize Orv Engine"); });
    // Without the fatal end the loop runs on until this ends it.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(0); });
    EXPECT_EQ(QCoreApplication::exec(), ui::startup::kFatalErrorExitCode);
    os::setMessageBoxHook(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"Failed to initialize Orv Engine"});
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Failed to initialize Orv Engine"));
}

TEST_F(UIContextTest, ShutdownReleasesEveryWaiterWithoutRunningTheirFunctions)
{
    std::atomic_int entered = 0;
    std::atomic_int returned = 0;
    std::atomic_int ran = 0;
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i)
        workers.emplace_back([&] {
            ++entered;
            context.invokeSync([&] { ++ran; });
            ++returned;
        });
    while (entered < 3)
        std::this_thread::yield();
    // Give the workers time to queue their calls; either way none may run.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    // No events are pumped between queuing and joining, so shutdown alone can free the blocked
    // workers; without that release the joins would hang.
    context.shutdown();
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(returned, 3);
    // The queued calls of callers that have left never run.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 0);

    // A caller that arrives after shutdown must not block either: this join succeeds with nobody
    // pumping, and the function is dropped.
    std::thread late([&] { context.invokeSync([&] { ++ran; }); });
    late.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 0);

    // The GUI thread still runs its own calls directly, and async calls still go.
    context.invokeSync([&] { ++ran; });
    context.invokeAsync([&] { ++ran; });
    QCoreApplication::processEvents();
    // Zero calls from the workers, one run directly and one from the queue make 2.
    EXPECT_EQ(ran, 2);
}

TEST(FixOpenGlAbsent, FallsBackToTheSoftwareRendererWithoutOpenGlOrWithoutAGpu)
{
    const QString previous = QQuickWindow::sceneGraphBackend();
    const ui::OpenGlProbe none{false, {}};
    const ui::OpenGlProbe gpu{true, "Mesa Intel(R) UHD Graphics 630 (CFL GT2)"};
    const ui::OpenGlProbe llvmpipe{true, "llvmpipe (LLVM 15.0.6, 256 bits)"};
    // One row of inputs and expected results. The field probed tells whether the probe may be
    // called at all, software whether the backend must change, and a null text means that nothing
    // may be logged.
    struct Case {
        ui::OpenGlUse use;
        bool gpuDevice;
        ui::OpenGlProbe probe;
        bool probed;
        bool software;
        QtMsgType message;
        const char* text;
    };
    const Case cases[] = {
        {ui::OpenGlUse::AnyDriver, true, none, true, true, QtWarningMsg, "Failed to create OpenGl context"},
        {ui::OpenGlUse::GpuOnly, true, none, true, true, QtWarningMsg, "Failed to create OpenGl context"},
        {ui::OpenGlUse::GpuOnly, true, gpu, true, false, QtInfoMsg, nullptr},
        {ui::OpenGlUse::GpuOnly, true, llvmpipe, true, true, QtInfoMsg,
         "OpenGL is drawn on the processor (llvmpipe (LLVM 15.0.6, 256 bits))"},
        {ui::OpenGlUse::GpuOnly, true, {true, "Gallium 0.4 on softpipe"}, true, true, QtInfoMsg,
         "drawn on the processor"},
        // Without a GPU device the probe, which would load the driver, is not run.
        {ui::OpenGlUse::GpuOnly, false, gpu, false, true, QtInfoMsg, "No GPU"},
        // The web view needs OpenGL, on whichever driver.
        {ui::OpenGlUse::AnyDriver, true, llvmpipe, true, false, QtInfoMsg, nullptr},
        // A renderer that could not be read is taken for a GPU's.
        {ui::OpenGlUse::GpuOnly, true, {true, {}}, true, false, QtInfoMsg, nullptr},
    };
    for (const Case& c : cases) {
        // The distance from the start of the array is the row's index, so a failure in the first
        // llvmpipe row is reported as 3.
        SCOPED_TRACE(std::to_string(&c - cases));
        // New for each row, so that the check for no messages does not see those of earlier rows.
        testsupport::QtMessageCapture messages;
        bool probed = false;
        ui::fixOpenGlAbsent(c.use, c.gpuDevice, [&] {
            probed = true;
            return c.probe;
        });
        EXPECT_EQ(probed, c.probed);
        EXPECT_EQ(QQuickWindow::sceneGraphBackend(), c.software ? QStringLiteral("software") : previous);
        if (c.text)
            EXPECT_TRUE(messages.contains(c.message, c.text));
        else
            EXPECT_TRUE(messages.empty());
        // The backend belongs to the process. Row 1 selects the software renderer and row 2
        // expects the previous backend, so without this reset row 2 would fail.
        QQuickWindow::setSceneGraphBackend(previous);
    }

    // The real probe on this machine: either outcome leaves a usable choice.
    ui::fixOpenGlAbsent();
    const QString chosen = QQuickWindow::sceneGraphBackend();
    EXPECT_TRUE(chosen == previous || chosen == "software") << chosen.toStdString();
    QQuickWindow::setSceneGraphBackend(previous);
}

TEST(FixOpenGlAbsent, AGpuDeviceIsACardOrARenderNode)
{
    QTemporaryDir devices;
    const std::filesystem::path folder = devices.path().toStdString();
    // A folder that does not exist counts as having no device and raises no error.
    EXPECT_FALSE(ui::hasGpuDevice(folder / "missing"));
    EXPECT_FALSE(ui::hasGpuDevice(folder));
    // The temporary stream creates an empty file and closes it at the end of the statement. The
    // entry stays for the rest of the test, so the folder is no longer empty when the real node
    // names are tried.
    std::ofstream(folder / "by-path");
    EXPECT_FALSE(ui::hasGpuDevice(folder));
    // Empty regular files are enough to be found, so the name decides. Each is removed again so
    // that the next name has to be recognised on its own.
    for (const char* node : {"renderD128", "card0"}) {
        std::ofstream(folder / node);
        EXPECT_TRUE(ui::hasGpuDevice(folder)) << node;
        std::filesystem::remove(folder / node);
    }
}

TEST(FixOpenGlAbsent, WithoutAGpuTheWindowSystemLoadsNoOpenGlDriverButTheWebViewGetsIt)
{
    // The first and last rows both end with "none" but differ for the web view: a value set here
    // for want of a GPU is kept from it, while one the process was started with is passed on.
    struct Case {
        bool gpuDevice;
        const char* before; // the variable as the process found it; null: unset
        const char* after;
        bool webViewGetsIt;
    };
    const Case cases[] = {
        {false, nullptr, "none", false},
        {true, nullptr, nullptr, false},
        {false, "glx", "glx", true},
        {false, "none", "none", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gpuDevice ? "GPU, " : "no GPU, ") + (c.before ? c.before : "unset"));
        // Each in a child of its own: the choice is made once a process.
        EXPECT_EQ(testsupport::runInChild([&] {
                      if (c.before)
                          qputenv("QT_XCB_GL_INTEGRATION", c.before);
                      else
                          qunsetenv("QT_XCB_GL_INTEGRATION");
                      ui::avoidOpenGlIntegrationWithoutGpu(c.gpuDevice);
                      // Whether the variable is set is checked apart from its value, since qgetenv
                      // gives an empty array both for an unset variable and for an empty one.
                      EXPECT_EQ(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"), c.after != nullptr);
                      if (c.after)
                          EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray(c.after));
                      EXPECT_EQ(ui::webViewEnvironment().contains(QStringLiteral("QT_XCB_GL_INTEGRATION")),
                                c.webViewGetsIt);
                  }),
                  0);
    }
}

} // namespace
