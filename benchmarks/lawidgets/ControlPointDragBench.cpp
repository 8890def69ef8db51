// A control point dragged across a 24-megapixel photograph in the
// application's own main window, over its real controllers, on an X server
// of the run's own. Two figures: the preview pictures shown per second
// while the point moves (each a frame with a newer render), and the time
// from the release to the frame that shows the final render of the point's
// last place. The second is read against the engine-level preview burst of
// the logic benchmarks (release to final render with no views at all).

#include "corrections/VelCorrectionController.h"
#include "controlPoint/LocalAdjustmentsController.h"
#include "image/PixmapImageProvider.h"
#include "common/ApplicationFonts.h"
#include "ui/UiController.h"

#include <common/ApplicationConfiguration.h>
#include <common/CommandLineParser.h>
#include <common/VelApplication.h>
#include <common/db/Controller.h>

#include <benchsupport/BenchApplication.h>
#include <benchsupport/ControllerBench.h>
#include <benchsupport/OwnDisplay.h>
#include <testsupport/QuickItems.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

using ui::common::ApplicationConfiguration;

using benchsupport::contextObject;
using benchsupport::controller;
using benchsupport::engine;
using benchsupport::waitFor;


void BM_ControlPointDragOn24MegapixelPhotograph(benchmark::State& state)
{
    QQuickWindow* window = benchsupport::mainWindowWithPhotograph(state, QSize(1280, 800));
    if (!window)
        return;
    auto* provider = qobject_cast<ui::image::PixmapImageProvider*>(contextObject("PixmapProvider"));
    auto* corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
    corrections->setLaTypeImpl(VelCorrectionController::Old);
    auto* adjustments = qobject_cast<ui::controlPoint::LocalAdjustmentsController*>(
        corrections->property("localAdjustmentsController").value<QObject*>());
    QQuickItem* output = testsupport::findItem(window->contentItem(), QStringLiteral("ImagePreviewOutputSection"));
    if (!adjustments || !output) {
        state.SkipWithError("no local adjustments or no output image");
        return;
    }
    adjustments->resetAddingLocalAdjustment(ui::controlPoint::PositivePoint);
    const int id = adjustments->addLocalAdjustment({output->width() * 0.3, output->height() * 0.5});
    adjustments->resetAddingLocalAdjustment(ui::controlPoint::None);
    adjustments->setLocalAdjustmentParameter(id, QStringLiteral("brightness"), 60);
    QQuickItem* handle = nullptr;
    if (!waitFor([&] { return (handle = testsupport::findItem(window->contentItem(),
                                                              QStringLiteral("ControlPointItem0_ActivePointImage"))); })) {
        state.SkipWithError("no control point on the preview");
        return;
    }
    // The final renders of the engine, and the frames that show a newer picture.
    int finalRenders = 0;
    auto results =
        controller->processingEngine()->resultReady.connect([&](const vel::plugin::logic::ProcessingResults& r) {
            if (r.type == vel::plugin::logic::ImageType::Output && r.pixelData && r.lowScaleAddition == 0)
                ++finalRenders;
        });
    QString published;
    int pictures = 0;
    const auto outputs = QObject::connect(provider, &ui::image::PixmapImageProvider::outputChanged, window,
                                          [&] { published = provider->output(); });
    QString lastShown;
    const auto frames = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (published != lastShown) {
            lastShown = published;
            ++pictures;
        }
    });
    double dragFps = 0;
    double releaseMs = 0;
    const QPointF from = output->mapToScene({output->width() * 0.3, output->height() * 0.5});
    const QPointF to = output->mapToScene({output->width() * 0.7, output->height() * 0.5});
    constexpr int kSteps = 60;
    bool forward = true;
    for (auto _ : state) {
        const QPointF a = forward ? from : to;
        const QPointF b = forward ? to : from;
        forward = !forward;
        QTest::mousePress(window, Qt::LeftButton, {}, handle->mapToScene({handle->width() / 2, handle->height() / 2}).toPoint());
        pictures = 0;
        QElapsedTimer drag;
        drag.start();
        for (int step = 1; step <= kSteps; ++step) {
            const QPointF at = a + (b - a) * step / kSteps;
            QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(window, &move);
            // A person's pointer reports about every 16 ms.
            QTest::qWait(16);
        }
        const double dragSeconds = static_cast<double>(drag.nsecsElapsed()) * 1e-9;
        dragFps += pictures / dragSeconds;
        const int rendersBefore = finalRenders;
        QElapsedTimer release;
        release.start();
        QTest::mouseRelease(window, Qt::LeftButton, {}, b.toPoint());
        // The final render of the last place, then the frame that shows it.
        if (!waitFor([&] { return finalRenders > rendersBefore; }) ||
            !waitFor([&] { return lastShown == published && !published.isEmpty(); })) {
            state.SkipWithError("no final render after the release");
            break;
        }
        // Renders already under way at the release may land first: wait until no newer one comes.
        QString seen = lastShown;
        while (waitFor([&] { return lastShown != seen; }, 400))
            seen = lastShown;
        releaseMs += static_cast<double>(release.nsecsElapsed()) * 1e-6 - 400;
        state.SetIterationTime(dragSeconds);
    }
    results.disconnect();
    QObject::disconnect(outputs);
    QObject::disconnect(frames);
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["preview_fps"] = dragFps / n;
    state.counters["release_to_final_ms"] = releaseMs / n;
}
BENCHMARK(BM_ControlPointDragOn24MegapixelPhotograph)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOverApplication(
        argc, argv,
        std::make_shared<benchsupport::BenchApplication>(ApplicationConfiguration::DuvuroLumo, QStringLiteral("silverlumo"),
                                                         QStringLiteral("Control Point Bench"), QStringLiteral("DuvuroLumoGlobal.json"), QStringLiteral("duvuroLumo")));
}
