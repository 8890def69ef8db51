// An on-image control as a person feels it: the centre handle of the bokeh
// (Arg 0) or of the motion blur (Arg 1) in the film-effects application's
// main window, over its real controllers, with a 24-megapixel photograph
// open, on an X server of the run's own. The handle is pressed, then moved
// in steps of a sixtieth of a second; the time of an iteration runs from the
// last move to the frame that shows the final render of the new centre. The
// counters: "handle_ms", from each move to the first frame with the handle
// under the pointer (at 60 frames a second it stays below 16.7 ms);
// "first_ms", from the last move to the first frame with a new picture (a
// low-scale preview first).

#include "corrections/VelCorrectionController.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "image/PixmapImageProvider.h"
#include "preset/FiltersDBController.h"

#include <common/ApplicationConfiguration.h>

#include <benchsupport/BenchApplication.h>
#include <benchsupport/ControllerBench.h>
#include <benchsupport/HeldDrag.h>
#include <testsupport/Popups.h>
#include <testsupport/QuickItems.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <optional>

namespace {

using ui::common::ApplicationConfiguration;

using benchsupport::centreOf;
using benchsupport::contextObject;
using benchsupport::moveHeld;
using benchsupport::runEventsFor;
using benchsupport::waitFor;

// The window with the photograph open and the filter of that engine key
// active on it; its decorator's centre handle, or null.
QQuickItem* prepare(QQuickWindow*& window, ui::image::PixmapImageProvider*& provider, const QString& key,
                    benchmark::State& state)
{
    window = benchsupport::mainWindowWithPhotograph(state);
    provider = qobject_cast<ui::image::PixmapImageProvider*>(contextObject("PixmapProvider"));
    auto* corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
    if (!window)
        return nullptr;
    if (!provider || !corrections) {
        state.SkipWithError("no controllers");
        return nullptr;
    }
    auto* stack = corrections->getDynamicFilterList().get();
    const auto filters = corrections->getFiltersDBController();
    if (!waitFor([&] { return filters->findBasicInfo(key).has_value(); })) {
        state.SkipWithError("the filter database lacks the filter");
        return nullptr;
    }
    if (stack->activeFilterEngineKey() != key)
        stack->filterButtonClicked(*filters->findBasicInfo(key));
    // The decorator shows while the pointer is over the preview.
    QQuickItem* output = testsupport::findItem(window->contentItem(), QStringLiteral("ImagePreviewOutputSection"));
    if (output)
        QTest::mouseMove(window, centreOf(output).toPoint());
    QQuickItem* handle = benchsupport::resting([&]() -> QQuickItem* {
        QQuickItem* loader = testsupport::findItem(window->contentItem(), QStringLiteral("decorationLoader"));
        QQuickItem* layer = loader ? loader->parentItem() : nullptr;
        QQuickItem* found = layer ? testsupport::findItem(layer, QStringLiteral("cpHandle-1")) : nullptr;
        return found && found->isVisible() && stack->activeFilterEngineKey() == key ? found : nullptr;
    });
    if (!handle) {
        state.SkipWithError("no centre handle of the decorator");
        return nullptr;
    }
    return handle;
}

void BM_DecoratorDragToFrame(benchmark::State& state)
{
    const QString key = state.range(0) == 0 ? QStringLiteral("FerrikBokehEllipse")
                                            : QStringLiteral("MultiDirectionalBlur");
    state.SetLabel(state.range(0) == 0 ? "bokeh" : "motion blur");
    QQuickWindow* window = nullptr;
    ui::image::PixmapImageProvider* provider = nullptr;
    QQuickItem* handle = prepare(window, provider, key, state);
    if (!handle)
        return;
    const auto showsNewest = benchsupport::showsNewestOutput(window, provider);
    benchsupport::FinalRenders renders(provider, window);
    QElapsedTimer clock;
    QPointF pointer;
    QString before;
    int rendersBefore = 0;
    int finalShown = 0;
    std::optional<double> handleAt;
    std::optional<double> firstAt;
    std::optional<double> finalAt;
    bool timingPicture = false;
    const auto frames = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const double now = static_cast<double>(clock.nsecsElapsed()) * 1e-6;
        if (!handleAt && QLineF(centreOf(handle), pointer).length() < 1.5)
            handleAt = now;
        if (!timingPicture || !showsNewest())
            return;
        if (!firstAt && provider->output() != before)
            firstAt = now;
        if (renders.count > rendersBefore && renders.count != finalShown && !renders.image.isEmpty() &&
            renders.image == provider->output()) {
            finalShown = renders.count;
            finalAt = now;
        }
    });
    constexpr int kMoves = 6;
    double handleTotal = 0;
    int handleCount = 0;
    double firstTotal = 0;
    int direction = 1;
    const QQuickItem* output = testsupport::findItem(window->contentItem(), QStringLiteral("ImagePreviewOutputSection"));
    const double stride = output ? output->width() / 40 : 20;
    for (auto _ : state) {
        const QPointF from = centreOf(handle);
        QTest::mousePress(window, Qt::LeftButton, {}, from.toPoint());
        // Moves a sixtieth of a second apart, each timed to the frame with
        // the handle under the pointer; the picture is timed from the last.
        for (int step = 1; step <= kMoves; ++step) {
            pointer = from + QPointF(direction * stride * step / kMoves, direction * stride * step / (2 * kMoves));
            handleAt.reset();
            if (step == kMoves) {
                before = provider->output();
                rendersBefore = renders.count;
                renders.image.clear();
                firstAt.reset();
                finalAt.reset();
                timingPicture = true;
            }
            clock.start();
            moveHeld(window, pointer);
            window->update();
            if (!waitFor([&] { return handleAt.has_value(); }, 5000)) {
                state.SkipWithError("the handle never came under the pointer");
                break;
            }
            handleTotal += *handleAt;
            ++handleCount;
            if (step < kMoves)
                runEventsFor(std::max(0, 17 - static_cast<int>(clock.elapsed())));
        }
        if (!handleAt)
            break;
        if (!waitFor([&] { return firstAt && finalAt; })) {
            state.SkipWithError("no frame showed the final render of the new centre");
            break;
        }
        benchsupport::untilLastFinalShown(finalShown);
        timingPicture = false;
        state.SetIterationTime(*finalAt * 1e-3);
        firstTotal += *firstAt;
        QTest::mouseRelease(window, Qt::LeftButton, {}, pointer.toPoint());
        direction = -direction;
        // The next press comes late enough not to make a double-click, which
        // would reset the centre.
        runEventsFor(std::max(400, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100));
    }
    QObject::disconnect(frames);
    const auto iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["handle_ms"] = handleTotal / std::max(handleCount, 1);
    state.counters["first_ms"] = firstTotal / iterations;
}
BENCHMARK(BM_DecoratorDragToFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOverApplication(
        argc, argv,
        std::make_shared<benchsupport::BenchApplication>(ApplicationConfiguration::ZozuraLumo, QStringLiteral("analoglumo"),
                                                         QStringLiteral("Decorator Bench"),
                                                         QStringLiteral("ZozuraLumoGlobal.json"),
                                                         QStringLiteral("zozuraLumo"), true));
}
