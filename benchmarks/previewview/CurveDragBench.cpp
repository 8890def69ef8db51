// A point of the levels-and-curves editor dragged in QML over a
// 24-megapixel photograph open in the general application's main window,
// on an X server of the run's own. Each step moves the point once; its time
// runs from the move to the published final preview, and the counter
// "first_ms" to the first new picture (the coarse preview before it).
// Arg 1 shows the histogram beside the curve, which the engine then
// measures with every render; Arg 0 does not.

#include "image/FilesNavigator.h"
#include "image/PixmapImageProvider.h"

#include <benchsupport/BenchApplication.h>
#include <benchsupport/ControllerBench.h>
#include <testsupport/Popups.h>
#include <testsupport/QuickItems.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using benchsupport::contextObject;
using benchsupport::engine;
using benchsupport::waitFor;

const char* const kEditor = R"(
import QtQuick
import QtQuick.Window
import app
Window {
    id: window
    property bool histogramShown: false
    property var histogramSource: create.histogramController(ProcessingEngine)
    width: 520; height: 420; visible: true; color: "#232323"
    VelLevelAndCurves { x: 10; y: 10; histogramController: window.histogramSource }
    VelHistogram {
        x: 270; y: 10; width: 240
        visible: window.histogramShown
        histogramController: window.histogramSource
    }
    onHistogramShownChanged: histogramSource.dynamicModelShown(histogramShown)
})";

// The general application with the photograph open; a photograph already
// open is kept.
bool openPhotograph(benchmark::State& state)
{
    auto* files = qobject_cast<ui::image::FilesNavigator*>(contextObject("FilesNavigator"));
    if (files->files().empty() && !benchsupport::openGeneratedPhotograph(state))
        return false;
    testsupport::closeAllPopups();
    return true;
}

void move(QQuickWindow* window, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

void BM_CurveDragToFrame(benchmark::State& state)
{
    if (!openPhotograph(state))
        return;
    QQmlComponent component(engine);
    component.setData(kEditor, QUrl(QStringLiteral("qrc:/bench/CurveDrag.qml")));
    std::unique_ptr<QObject> made(component.create());
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    if (!window || !QTest::qWaitForWindowExposed(window)) {
        state.SkipWithError(qPrintable(QStringLiteral("the editor's window never showed: ") + component.errorString()));
        return;
    }
    window->setProperty("histogramShown", state.range(0) == 1);
    QQuickItem* curve = testsupport::findItem(window->contentItem(), QStringLiteral("curveWidget"));
    auto* provider = qobject_cast<ui::image::PixmapImageProvider*>(contextObject("PixmapProvider"));
    if (!curve) {
        state.SkipWithError("no curve");
        return;
    }
    // Each run starts from straight curves, so the press adds its point.
    QMetaObject::invokeMethod(contextObject("LACController"), "reset", Q_ARG(bool, false));
    // The press on the curve's middle adds a point and drags it on.
    const QPointF middle = curve->mapToScene({curve->width() / 2, curve->height() / 2});
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, middle.toPoint());

    benchsupport::FinalRenders renders(provider, window);
    double first = 0;
    int step = 0;
    for (auto _ : state) {
        const int before = renders.count;
        const QString shown = provider->output();
        QElapsedTimer clock;
        double firstAt = -1;
        clock.start();
        // Up and down by 12 pixels.
        move(window, middle + QPointF(0, (++step % 2) ? -12 : 12), Qt::LeftButton);
        const bool done = waitFor([&] {
            if (firstAt < 0 && provider->output() != shown)
                firstAt = clock.nsecsElapsed() * 1e-6;
            return renders.count > before && !renders.image.isEmpty();
        });
        if (!done) {
            state.SkipWithError("no final preview followed the move");
            break;
        }
        const double full = clock.nsecsElapsed() * 1e-6;
        first += firstAt < 0 ? full : firstAt;
        state.SetIterationTime(full * 1e-3);
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, middle.toPoint());
    state.counters["first_ms"] = first / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_CurveDragToFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOverApplication(
        argc, argv,
        std::make_shared<benchsupport::BenchApplication>(ui::common::ApplicationConfiguration::Tamber,
                                                         QStringLiteral("tamberapp"), QStringLiteral("Curve Bench"),
                                                         QStringLiteral("TamberGlobal.json")));
}
