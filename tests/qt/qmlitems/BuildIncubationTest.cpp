// Building in the background: asynchronous loaders are built to the end by
// the controller alone, with the events that come meanwhile handled between
// its slices, whichever of the engine and the controller goes first.
#include "window/BuildIncubationController.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace qmlitems_test {
namespace {

using ui::window::BuildIncubationController;

// An asynchronous loader of a few thousand items: many slices of a millisecond.
constexpr char kDocument[] = R"(
import QtQuick
Item {
    property alias status: loader.status
    Loader {
        id: loader
        asynchronous: true
        sourceComponent: Column {
            Repeater {
                model: 3000
                Rectangle { width: index % 50; height: 1; color: index % 2 ? "red" : "blue" }
            }
        }
    }
}
)";

std::unique_ptr<QObject> create(QQmlEngine& engine)
{
    QQmlComponent component(&engine);
    component.setData(kDocument, QUrl(QStringLiteral("qrc:/BuildIncubationTest.qml")));
    std::unique_ptr<QObject> root(component.create());
    EXPECT_TRUE(root) << component.errorString().toStdString();
    return root;
}

int statusOf(const QObject& root)
{
    return root.property("status").toInt();
}

constexpr int kReady = 1;
constexpr int kLoading = 2;

TEST(BuildIncubation, BuildsToTheEndWithoutAWindowAndHandlesEventsBetweenSlices)
{
    QQmlEngine engine;
    BuildIncubationController controller(std::chrono::milliseconds(1));
    engine.setIncubationController(&controller);
    std::unique_ptr<QObject> root = create(engine);
    ASSERT_TRUE(root);
    ASSERT_EQ(statusOf(*root), kLoading);

    // Another source of events, heard again and again while the build goes on.
    int heardDuringBuild = 0;
    QTimer other;
    other.setInterval(0);
    QObject::connect(&other, &QTimer::timeout, [&] { heardDuringBuild += statusOf(*root) == kLoading ? 1 : 0; });
    other.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return statusOf(*root) == kReady; }, 20000));
    EXPECT_GT(heardDuringBuild, 1);
    EXPECT_EQ(controller.incubatingObjectCount(), 0);
}

TEST(BuildIncubation, EngineOrControllerMayGoFirstDuringABuild)
{
    for (const bool engineFirst : {true, false}) {
        SCOPED_TRACE(engineFirst ? "engine first" : "controller first");
        auto engine = std::make_unique<QQmlEngine>();
        auto controller = std::make_unique<BuildIncubationController>(std::chrono::milliseconds(1));
        engine->setIncubationController(controller.get());
        std::unique_ptr<QObject> root = create(*engine);
        ASSERT_TRUE(root);
        // One slice, so that the build is under way.
        QCoreApplication::processEvents();
        root.reset();
        if (engineFirst) {
            engine.reset();
            controller.reset();
        } else {
            controller.reset();
            EXPECT_EQ(engine->incubationController(), nullptr);
            engine.reset();
        }
        // The controller's timer, had it outlived it, would fire here.
        QCoreApplication::processEvents();
    }
}

} // namespace
} // namespace qmlitems_test
