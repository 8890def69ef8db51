// The basic controls as a person feels them, on an X server of the run's own
// (1280 x 800, drawn through Mesa): the time from a popup handed to the popup
// queue until its window has shown its first frame (the window is made anew
// for every popup); and a drag of a range slider handle by 100 one-pixel
// steps, each step until the frame that shows the moved handle is on screen
// (the owner stores every value the slider asks for, as the views do).

#include "common/ApplicationFonts.h"
#include "ui/UiController.h"

#include <testsupport/XServer.h>
#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using ui::velControls::PopupContent;
using ui::velControls::PopupController;

QQmlEngine* engine = nullptr;
// Borrowed from the scene that main() creates and owns; set before the benchmarks run and dangling
// once that scene is destroyed.
QQuickWindow* mainWindow = nullptr;

// Goes by object name among the top-level windows and gives null when none matches, so the popup
// benchmark can use it both to fetch a new window and to see that the old one is gone.
QQuickWindow* popupWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == QStringLiteral("PopupWindow"))
            return qobject_cast<QQuickWindow*>(window);
    }
    return nullptr;
}

// Depth first over the visual children, the item itself included; the first match wins, and null
// means no match. The item passed in must not be null.
QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Runs the event loop while it waits, so frame signals and posted events arrive meanwhile; false
// after 10 seconds without the condition holding.
bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 10000);
}

void BM_PopupQueuedToFirstFrame(benchmark::State& state)
{
    auto& popups = PopupController::instance();
    // Sum in milliseconds over the iterations, turned into a mean after the loop.
    double made = 0;
    for (auto _ : state) {
        bool shown = false;
        QElapsedTimer clock;
        clock.start();
        popups.showPopup(new PopupContent(PopupContent::DoNotShowAgainPopup, QStringLiteral("JPEG or TIFF"),
                                          QStringLiteral("Good to know before working with the JPEG file"),
                                          QStringLiteral("You've imported at least one JPEG file. If you work with a "
                                                         "TIFF file instead, you will be able to resume editing later."),
                                          QString(), {QStringLiteral("OK"), QStringLiteral("Cancel")}, {}, QString(),
                                          false));
        // The window is made while the queue announces the popup.
        QQuickWindow* window = popupWindow();
        made += static_cast<double>(clock.nsecsElapsed()) * 1e-6;
        if (!window) {
            state.SkipWithError("no popup window");
            return;
        }
        // The window as context ties the connection to its lifetime and runs the lambda in its
        // thread, even if the frame is swapped in a render thread.
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { shown = true; });
        if (!waitFor([&] { return shown; })) {
            state.SkipWithError("no frame of the popup window");
            return;
        }
        // Manual time is given in seconds: 25,000,000 ns become 0.025 and are reported as 25 ms.
        // Closing the popup comes afterwards and is not counted.
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        popups.close(PopupContent::CLOSE_BUTTON);
        // The old window must be gone before the next round, or popupWindow() could return it
        // instead of the new one. Objects given to deleteLater() go only when their deferred
        // delete events are delivered, hence the explicit sending.
        waitFor([] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return popupWindow() == nullptr;
        });
    }
    // The share of the time until the window and its view are made.
    state.counters["made_ms"] = made / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PopupQueuedToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_RangeSliderDrag100Steps(benchmark::State& state)
{
    QQuickItem* slider = findItem(mainWindow->contentItem(), QStringLiteral("slider"));
    if (!slider) {
        state.SkipWithError("no slider");
        return;
    }
    QQuickItem* owner = slider->parentItem();
    int frames = 0;
    const auto connection = QObject::connect(mainWindow, &QQuickWindow::frameSwapped, [&] { ++frames; });
    for (auto _ : state) {
        // Room for the whole drag between the second handle and the third.
        owner->setProperty("first", 0.0);
        owner->setProperty("second", 10.0);
        owner->setProperty("third", 192.0);
        owner->setProperty("fourth", 255.0);
        // Handles what the resets have posted before the start point is taken and the clock runs.
        QCoreApplication::processEvents();
        // The third handle's centre, in window coordinates.
        const QPoint start = slider->mapToScene({slider->width() * 192 / 255, 8}).toPoint();
        QElapsedTimer clock;
        clock.start();
        QTest::mousePress(mainWindow, Qt::LeftButton, {}, start);
        // Each position is reckoned from the start, not from the previous one, so nothing adds up:
        // step 100 lands exactly where the button is released.
        for (int step = 1; step <= 100; ++step) {
            // Read before the move, so that a frame drawn as soon as the move is handled still
            // counts.
            const int before = frames;
            QTest::mouseMove(mainWindow, start - QPoint(step, 0));
            if (!waitFor([&] { return frames > before; })) {
                state.SkipWithError("no frame after a step");
                break;
            }
        }
        // Also reached after a failed step, which leaves only the inner loop, so the button does
        // not stay pressed.
        QTest::mouseRelease(mainWindow, Qt::LeftButton, {}, start - QPoint(100, 0));
        // Covers the press, all 100 steps and the release: 1.6 s here means about 16 ms a step.
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        // Both are running totals that the resets above leave alone, and each iteration overwrites
        // the counter. One request a step would show 1000 after ten iterations.
        state.counters["asked"] = owner->property("asked").toDouble();
        state.counters["stored"] = owner->property("stored").toDouble();
    }
    // The lambda writes to a local variable while the window lives on, so it must be detached
    // before returning.
    QObject::disconnect(connection);
}
BENCHMARK(BM_RangeSliderDrag100Steps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The slider's four values are bound to the owner's, so a drag changes them only through the
// handler that writes them back. The object name is what the drag benchmark searches for, and the
// slider has to stay a direct child of the owner, whose properties that benchmark sets and reads.
const char* const kScene = R"(
    import QtQuick
    import velControls
    Window {
        id: main
        readonly property Window appWindow: main
        width: 900; height: 600
        color: "#1e1e1e"
        visible: true
        Item {
            id: owner
            property real first: 0
            property real second: 10
            property real third: 192
            property real fourth: 255
            property int asked: 0
            property int stored: 0
            x: 300; y: 200; width: 300; height: 100
            VelDoubleRangeSliders {
                objectName: "slider"
                from: 0; to: 255
                first: owner.first; second: owner.second; third: owner.third; fourth: owner.fourth
                onChangeSliderValue: (a, b, c, d) => {
                    owner.asked++
                    owner.first = a; owner.second = b; owner.third = c; owner.fourth = d
                }
                onStoreHistoryCommand: owner.stored++
            }
        }
        VelPopupWindow { maximumHeight: 300; transientParent: main }
    })";

} // namespace

int main(int argc, char** argv)
{
    // Settings and caches looked up through these variables land in a directory that is removed at
    // exit, not in the user's own.
    QTemporaryDir home;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        ::setenv(variable, home.path().toLocal8Bit().constData(), 1);
    if (!testsupport::XServer::installed()) {
        std::fprintf(stderr, "no Xvfb to run an X server\n");
        return 2;
    }
    // Declared before the application, so it is destroyed after it and the display outlasts its
    // client. The environment has to be set before QGuiApplication is constructed, which picks
    // platform and display then.
    testsupport::XServer server({"-screen", "0", "1280x800x24"});
    if (server.display().empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    ::setenv("DISPLAY", server.display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Qt and the benchmark library have each taken their own options out by now; whatever remains
    // is an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Types, fonts, import path and the context property must all be in place before the scene is
    // created, since it uses them while loading.
    ui::UiController::registerCommonQmlTypes();
    ui::registerApplicationFonts();
    QQmlEngine qml;
    engine = &qml;
    qml.addImportPath(QStringLiteral("qrc:/"));
    PopupController::instance().registerContextProperty(&qml, QStringLiteral("PopupController"));
    QQmlComponent component(&qml);
    component.setData(kScene, QUrl(QStringLiteral("qrc:/velcontrols-bench/Main.qml")));
    std::unique_ptr<QObject> root(component.create());
    mainWindow = qobject_cast<QQuickWindow*>(root.get());
    // A scene that failed to compile gives a null root and so a null window. An unexposed window
    // draws no frames, and every wait for one would run into its timeout.
    if (!mainWindow || !QTest::qWaitForWindowExposed(mainWindow)) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    root.reset();
    return 0;
}
