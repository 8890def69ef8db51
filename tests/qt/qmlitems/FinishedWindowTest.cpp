// The finished window: told once a frame has shown the content ready with no
// view in sight still waiting for what it shows.
#include "QmlScene.h"
#include "window/FinishedWindowWatch.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace qmlitems_test {
namespace {

using ui::window::FinishedWindowWatch;

bool nextFrame(QQuickWindow& window)
{
    QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
    window.update();
    return frames.wait(10000);
}

QByteArray sceneWith(const QByteArray& view)
{
    return "import QtQuick\nRectangle { width: 100; height: 100\n    Item { objectName: \"view\"; " + view + " }\n}";
}

TEST(FinishedWindow, WaitsForAViewInSightThatSaysItIsLoading)
{
    struct Case {
        const char* name;
        QByteArray view;
        bool finished;
    };
    const Case cases[] = {
        {"waiting in sight", "property bool loading: true", false},
        {"waiting out of sight", "visible: false; property bool loading: true", true},
        {"not waiting", "property bool loading: false", true},
        {"a loading of another kind", "property string loading: \"yes\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QmlScene scene(sceneWith(c.view));
        ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
        FinishedWindowWatch watch;
        watch.setWindow(&scene.window());
        watch.setContentReady(true);
        if (c.finished) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return nextFrame(scene.window()) && watch.isFinished(); }, 10000));
            continue;
        }
        for (int frame = 0; frame < 3; ++frame)
            ASSERT_TRUE(nextFrame(scene.window()));
        QCoreApplication::processEvents();
        EXPECT_FALSE(watch.isFinished());
    }
}

TEST(FinishedWindow, FinishedOnceTheWaitingViewHasItsContent)
{
    QmlScene scene(sceneWith("property bool loading: true"));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    FinishedWindowWatch watch;
    watch.setWindow(&scene.window());
    watch.setContentReady(true);
    ASSERT_TRUE(nextFrame(scene.window()));
    QSignalSpy finished(&watch, &FinishedWindowWatch::finishedChanged);
    scene.item(QStringLiteral("view"))->setProperty("loading", false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return nextFrame(scene.window()) && watch.isFinished(); }, 10000));
    EXPECT_EQ(finished.count(), 1);
}

// A view that stops waiting without a change to what it shows: the window
// has no reason of its own to draw again, yet it is finished.
TEST(FinishedWindow, FinishedWhenTheWaitingViewStopsWaitingWithNothingNewToDraw)
{
    QmlScene scene(sceneWith("property bool loading: true"));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    FinishedWindowWatch watch;
    watch.setWindow(&scene.window());
    watch.setContentReady(true);
    ASSERT_TRUE(nextFrame(scene.window()));
    QCoreApplication::processEvents();
    ASSERT_FALSE(watch.isFinished());
    scene.item(QStringLiteral("view"))->setProperty("loading", false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.isFinished(); }, 10000));
}

// Holds the renders of a window's frames on its render thread: each render
// takes a permit, waiting for one when there is none.
class RenderGate {
public:
    explicit RenderGate(QQuickWindow& window)
    {
        QObject::connect(
            &window, &QQuickWindow::beforeRendering, &context,
            [this] {
                std::unique_lock lock(mutex);
                ++arrived;
                changed.notify_all();
                // A gate nobody opens must not hold the test for ever.
                if (!changed.wait_for(lock, std::chrono::seconds(30), [this] { return permits > 0; }))
                    stuck = true;
                else if (permits != INT_MAX)
                    --permits;
            },
            Qt::DirectConnection);
    }
    ~RenderGate() { open(); }

    void close()
    {
        std::lock_guard lock(mutex);
        permits = 0;
    }
    void let(int renders)
    {
        std::lock_guard lock(mutex);
        permits += renders;
        changed.notify_all();
    }
    void open()
    {
        std::lock_guard lock(mutex);
        permits = INT_MAX;
        changed.notify_all();
    }
    int arrivals()
    {
        std::lock_guard lock(mutex);
        return arrived;
    }
    // Whether a render waited in vain and went on.
    bool wasStuck() const { return stuck; }

private:
    QObject context;
    std::mutex mutex;
    std::condition_variable changed;
    int permits = INT_MAX;
    int arrived = 0;
    std::atomic<bool> stuck = false;
};

// With a render thread the swap of a frame is heard on the GUI thread only
// after the next frame has been synchronised. The frame after the last
// change is made slow to render: the window must not call itself finished
// on the swap of the frame before it.
TEST(FinishedWindowOnARenderThread, FinishedOnlyOnceTheCompleteFrameItselfIsSwapped)
{
    QmlScene scene("import QtQuick\nRectangle { width: 100; height: 100; property int tick: 0\n"
                   "    color: tick % 2 ? \"red\" : \"blue\"\n"
                   "    Item { objectName: \"view\"; property bool loading: true }\n}");
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QQuickWindow& window = scene.window();
    QObject listener;
    std::atomic<int> swaps = 0;
    std::atomic<bool> swappedOffTheGuiThread = false;
    QThread* gui = QThread::currentThread();
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &listener,
        [&] {
            ++swaps;
            if (QThread::currentThread() != gui)
                swappedOffTheGuiThread = true;
        },
        Qt::DirectConnection);
    RenderGate gate(window);
    FinishedWindowWatch watch;
    watch.setWindow(&window);
    watch.setContentReady(true);
    const auto changeTheLook = [&] {
        scene.root()->setProperty("tick", scene.root()->property("tick").toInt() + 1);
        window.update();
    };
    const int before = swaps;
    changeTheLook();
    ASSERT_TRUE(QTest::qWaitFor([&] { return swaps > before; }, 10000));
    ASSERT_TRUE(swappedOffTheGuiThread) << "the cases of this suite are run with the threaded render loop";
    QCoreApplication::processEvents();
    ASSERT_FALSE(watch.isFinished());

    // A frame still waiting for the view is held in its render.
    gate.close();
    const int heldBefore = gate.arrivals();
    changeTheLook();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.arrivals() > heldBefore; }, 10000));
    // Meanwhile the view gets its content, and the next frame shows it: it
    // lets the held one through as it is synchronised, and is held itself.
    const int swapsBeforeTheHeldOne = swaps;
    scene.item(QStringLiteral("view"))->setProperty("loading", false);
    QObject once;
    QObject::connect(&window, &QQuickWindow::afterAnimating, &once, [&] {
        QObject::disconnect(&window, nullptr, &once, nullptr);
        gate.let(1);
    });
    changeTheLook();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.arrivals() > heldBefore + 1; }, 10000));
    // The swap of the frame let through is heard here now.
    QCoreApplication::processEvents();
    EXPECT_FALSE(watch.isFinished()) << "finished before the complete frame was rendered";

    int swapsWhenFinished = -1;
    QObject::connect(&watch, &FinishedWindowWatch::finishedChanged, &listener, [&] { swapsWhenFinished = swaps; });
    gate.open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.isFinished(); }, 10000));
    EXPECT_GE(swapsWhenFinished, swapsBeforeTheHeldOne + 2) << "the frame held first and the complete one";
    EXPECT_FALSE(gate.wasStuck());
}

} // namespace
} // namespace qmlitems_test
