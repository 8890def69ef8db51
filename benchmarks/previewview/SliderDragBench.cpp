// A parameter slider as a person feels it: a slider of a stacked filter in
// an application's main window (the colour-filter one, or the film-effects
// one when built with SLIDER_BENCH_ANALOG), over its real controllers,
// with a 24-megapixel photograph open, on an X server of the run's own. The
// handle is pressed, then moved; the time runs from the (last) mouse move
// to the swapped frame that shows the final render of the new value, and
// the counter "first_ms" to the first frame that shows any new picture (a
// low-scale preview first). Arg 0: one move; Arg 1: the last move of a fast
// drag of 100 moves.

#include "IGeneralProcessingEngine.h"
#include "corrections/VelCorrectionController.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "image/PixmapImageProvider.h"
#include "preset/FiltersDBController.h"

#include <common/ApplicationConfiguration.h>

#include <benchsupport/BenchApplication.h>
#include <benchsupport/ControllerBench.h>
#include <benchsupport/HeldDrag.h>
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
#include <functional>
#include <optional>

namespace {

using ui::common::ApplicationConfiguration;

// The application whose window is measured, and the filter put on an empty
// stack (the film-effects stack is never empty: it starts with Global
// Adjustments).
#ifdef SLIDER_BENCH_ANALOG
constexpr auto kType = ApplicationConfiguration::ZozuraLumo;
const char* const kAppId = "analoglumo";
const char* const kModel = "ZozuraLumoGlobal.json";
const char* const kHistory = "zozuraLumo";
const char* const kFilter = "FerrikLensVignette";
#else
constexpr auto kType = ApplicationConfiguration::ColorLumo;
const char* const kAppId = "colorlumo";
const char* const kModel = "ColorLumoGlobal.json";
const char* const kHistory = "colorLumo";
const char* const kFilter = "BleachBypass";
#endif

using benchsupport::centreOf;
using benchsupport::contextObject;
using benchsupport::moveHeld;
using benchsupport::runEventsFor;
using benchsupport::waitFor;

// The window with the photograph open, a stacked filter put on it, and the
// handle of its first slider resting in view; null when any of it fails.
QQuickItem* prepare(QQuickWindow*& window, ui::image::PixmapImageProvider*& provider, benchmark::State& state)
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
    const QString key = QString::fromLatin1(kFilter);
    if (stack->filtersCount() == 0) {
        if (!waitFor([&] { return filters->findBasicInfo(key).has_value(); })) {
            state.SkipWithError("the filter database lacks the filter");
            return nullptr;
        }
        stack->filterButtonClicked(*filters->findBasicInfo(key));
    }
    QQuickItem* panel = testsupport::findItem(window->contentItem(), QStringLiteral("VelPanelRight"));
    QQuickItem* slider = nullptr;
    // The section opens with an animation: the handle rests before it is pressed.
    const bool resting = benchsupport::resting([&]() -> QQuickItem* {
        slider = testsupport::firstBelow(panel, [](QQuickItem* c) { return c->isVisible() && c->objectName().endsWith("_Slider"); });
        QQuickItem* handle = slider ? slider->property("handle").value<QQuickItem*>() : nullptr;
        return handle && testsupport::liesInView(handle) ? handle : nullptr;
    }) != nullptr;
    if (!resting) {
        state.SkipWithError("no slider of the filter in view");
        return nullptr;
    }
    return slider;
}

void BM_SliderDragToFrame(benchmark::State& state)
{
    const int moves = state.range(0) != 0 ? 100 : 1;
    state.SetLabel(moves == 1 ? "one move" : "after a fast 100-move drag");
    QQuickWindow* window = nullptr;
    ui::image::PixmapImageProvider* provider = nullptr;
    QQuickItem* slider = prepare(window, provider, state);
    if (!slider)
        return;
    auto* handle = slider->property("handle").value<QQuickItem*>();
    const auto showsNewest = benchsupport::showsNewestOutput(window, provider);
    benchsupport::FinalRenders renders(provider, window);
    // The frames after the last move: the first with a new picture, and each
    // with the picture of a newer final render.
    QElapsedTimer clock;
    QString before;
    int rendersBefore = 0;
    int finalShown = 0;
    std::optional<double> firstAt;
    std::optional<double> finalAt;
    bool timing = false;
    const auto frames = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (!timing || !showsNewest())
            return;
        const double now = static_cast<double>(clock.nsecsElapsed()) * 1e-6;
        if (!firstAt && provider->output() != before)
            firstAt = now;
        if (renders.count > rendersBefore && renders.count != finalShown && !renders.image.isEmpty() &&
            renders.image == provider->output()) {
            finalShown = renders.count;
            finalAt = now;
        }
    });
    double firstTotal = 0;
    int direction = 1;
    const double stride = slider->property("availableWidth").toDouble() / 5;
    for (auto _ : state) {
        const QPointF from = centreOf(handle);
        const QPointF to = from + QPointF(direction * stride, 0);
        direction = -direction;
        QTest::mousePress(window, Qt::LeftButton, {}, from.toPoint());
        // The fast drag: every move but the last at once, as a quick hand
        // gives them, over four fifths of the way, so that the last one
        // still changes the value.
        for (int step = 1; step < moves; ++step) {
            moveHeld(window, from + (to - from) * 0.8 * step / (moves - 1));
            QCoreApplication::processEvents();
        }
        before = provider->output();
        rendersBefore = renders.count;
        renders.image.clear();
        firstAt.reset();
        finalAt.reset();
        timing = true;
        clock.start();
        moveHeld(window, to);
        window->update();
        if (!waitFor([&] { return firstAt && finalAt; })) {
            state.SkipWithError("no frame showed the final render of the new value");
            break;
        }
        benchsupport::untilLastFinalShown(finalShown);
        timing = false;
        state.SetIterationTime(*finalAt * 1e-3);
        firstTotal += *firstAt;
        QTest::mouseRelease(window, Qt::LeftButton, {}, to.toPoint());
        // The edit is stored 300 ms after the release; the next press comes
        // late enough not to make a double-click, which would reset the slider.
        runEventsFor(std::max(400, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100));
    }
    QObject::disconnect(frames);
    state.counters["first_ms"] =
        firstTotal / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_SliderDragToFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOverApplication(
        argc, argv,
        std::make_shared<benchsupport::BenchApplication>(kType, QString::fromLatin1(kAppId), QStringLiteral("Slider Bench"),
                                                         QString::fromLatin1(kModel), QString::fromLatin1(kHistory), true));
}
