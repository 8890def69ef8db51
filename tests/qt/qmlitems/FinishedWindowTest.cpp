// The finished window: told once a frame has shown the content ready with no
// view in sight still waiting for what it shows.
#include "QmlScene.h"
#include "window/FinishedWindowWatch.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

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

} // namespace
} // namespace qmlitems_test
