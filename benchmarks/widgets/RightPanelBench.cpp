// The colour-filter right panel as a person feels it, in the application's
// own main window over its real controllers, with a 24-megapixel photograph
// open and ten filters stacked, on an X server of the run's own:
// - a parameter of the first filter changed by the call its slider makes,
//   to the frame that shows the final render, with the histogram on screen
//   (Arg 0) and scrolled out of view (Arg 1). The histogram is measured only
//   while it is shown, so the second is not slower; the ratio of the two is
//   the figure;
// - the panel made again over the stack, from the start of its loading to
//   its first frame.

#include "corrections/VelCorrectionController.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "histogram/HistogramController.h"
#include "image/PixmapImageProvider.h"
#include "preset/FiltersDBController.h"

#include <benchsupport/BenchApplication.h>
#include <benchsupport/ControllerBench.h>
#include <benchsupport/FrameWatch.h>
#include <testsupport/Popups.h>
#include <testsupport/QuickItems.h>

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using ui::common::ApplicationConfiguration;

using benchsupport::contextObject;
using benchsupport::FrameWatch;
using benchsupport::mainWindow;
using benchsupport::waitFor;

constexpr int kFilters = 10;

QQuickItem* item(QQuickWindow* window, const char* name)
{
    return testsupport::findItem(window->contentItem(), QString::fromLatin1(name));
}

// The main window with its panel, the photograph open and the stack made,
// once for the whole run; null (and the benchmark skipped) when any of it fails.
QQuickWindow* preparedWindow(benchmark::State& state)
{
    static QQuickWindow* prepared = nullptr;
    if (prepared)
        return prepared;
    QQuickWindow* window = mainWindow();
    if (!window) {
        state.SkipWithError("no main window");
        return nullptr;
    }
    window->resize(1280, 800);
    window->show();
    if (!QTest::qWaitForWindowExposed(window) || !waitFor([&] { return item(window, "contentScrollView"); })) {
        state.SkipWithError("the window or its right panel never showed");
        return nullptr;
    }
    if (!benchsupport::openGeneratedPhotograph(state))
        return nullptr;
    testsupport::closeAllPopups();
    auto* corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
    const auto filters = corrections->getFiltersDBController();
    const auto stack = corrections->getDynamicFilterList();
    if (!waitFor([&] { return filters->filtersCount() >= kFilters && filters->findBasicInfo("BiColor"); })) {
        state.SkipWithError("fewer shipped filters than the stack needs");
        return nullptr;
    }
    // Bi-Color first: its first group is sliders.
    stack->filterButtonClicked(*filters->findBasicInfo("BiColor"));
    for (int row = 0; stack->filtersCount() < kFilters && row < filters->filtersCount(); ++row)
        if (filters->basicInfoAt(row).engineKey != QStringLiteral("BiColor"))
            stack->filterButtonClicked(filters->basicInfoAt(row));
    const QString last = QStringLiteral("dynamicFilter%1").arg(kFilters - 1);
    if (stack->filtersCount() != kFilters ||
        !waitFor([&] { return testsupport::findItem(window->contentItem(), last) != nullptr; })) {
        state.SkipWithError("the stack's sections never showed");
        return nullptr;
    }
    stack->setActiveFilterIndex(0);
    prepared = window;
    return prepared;
}

// The first filter's first slider, as its editor reaches it.
QAbstractItemModel* firstSliders()
{
    auto* filters = qobject_cast<QAbstractItemModel*>(contextObject("DynamicFiltersModel"));
    auto* groups = filters->index(0, 0).data(filters->roleNames().key("modelRole")).value<QAbstractItemModel*>();
    return groups ? groups->index(0, 0).data(groups->roleNames().key("elemsModel")).value<QAbstractItemModel*>()
                  : nullptr;
}

void BM_ParameterChangeToPreview(benchmark::State& state)
{
    const bool scrolledAway = state.range(0) != 0;
    state.SetLabel(scrolledAway ? "histogram scrolled away" : "histogram shown");
    QQuickWindow* window = preparedWindow(state);
    if (!window)
        return;
    QQuickItem* view = item(window, "contentScrollView");
    auto* histogram =
        qobject_cast<ui::histogram::HistogramController*>(view->property("histogramController").value<QObject*>());
    QAbstractItemModel* params = firstSliders();
    if (!histogram || !params) {
        state.SkipWithError("no histogram controller or no sliders");
        return;
    }
    const qreal end = std::max<qreal>(0, view->property("contentHeight").toReal() - view->height());
    view->setProperty("contentY", scrolledAway ? end : 0.0);
    if (!waitFor([&] { return histogram->isShown() != scrolledAway; })) {
        state.SkipWithError("the histogram never left the screen or came back");
        return;
    }
    auto* provider = qobject_cast<ui::image::PixmapImageProvider*>(contextObject("PixmapProvider"));
    auto* stack = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"))
                      ->getDynamicFilterList()
                      .get();
    QQuickItem* preview = item(window, "ImagePreviewOutputSection");
    QQuickItem* shown = preview ? testsupport::findItem(preview, QStringLiteral("VelImage")) : nullptr;
    if (!shown) {
        state.SkipWithError("no output image");
        return;
    }
    const int valueRole = params->roleNames().key("currentValue");
    const double original = params->index(0, 0).data(valueRole).toDouble();
    benchsupport::FinalRenders renders(provider, window);
    FrameWatch frames(window);
    double framesTaken = 0;
    bool away = true;
    for (auto _ : state) {
        const int rendersBefore = renders.count;
        renders.image.clear();
        QElapsedTimer clock;
        clock.start();
        stack->setDynamicFilterValue(0, 0, 0, away ? original + 10 : original);
        const int frame = frames.waitForFrameShowing([&] {
            return renders.count > rendersBefore && !renders.image.isEmpty() &&
                   shown->property("source").toUrl() == QUrl(renders.image) && shown->property("status").toInt() == 1;
        });
        if (frame < 0) {
            state.SkipWithError("no frame with the final render");
            break;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        framesTaken += frame;
        away = !away;
    }
    // Frames drawn from the change to the one that shows its final render.
    state.counters["frames"] = framesTaken / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    stack->setDynamicFilterValue(0, 0, 0, original);
    view->setProperty("contentY", 0.0);
}
BENCHMARK(BM_ParameterChangeToPreview)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

void BM_PanelCreationToFirstFrame(benchmark::State& state)
{
    QQuickWindow* window = preparedWindow(state);
    if (!window)
        return;
    QQuickItem* host = item(window, "rightPanelHost");
    QQuickItem* loader = item(window, "rightPanelLoader");
    if (!host || !loader) {
        state.SkipWithError("no right-panel host");
        return;
    }
    const QString last = QStringLiteral("dynamicFilter%1").arg(kFilters - 1);
    FrameWatch frames(window);
    double framesTaken = 0;
    for (auto _ : state) {
        loader->setProperty("source", QUrl());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(host, "load");
        const int frame = frames.waitForFrameShowing([&] {
            return loader->property("status").toInt() == 1 &&
                   testsupport::findItem(window->contentItem(), last) != nullptr;
        });
        if (frame < 0) {
            state.SkipWithError("the panel never showed");
            break;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        framesTaken += frame;
    }
    // Frames drawn while the panel was being made, up to the first that shows it.
    state.counters["frames"] = framesTaken / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_PanelCreationToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    auto application = std::make_shared<benchsupport::BenchApplication>(
        ApplicationConfiguration::ColorLumo, QStringLiteral("colorlumo"), QStringLiteral("Right Panel Bench"),
        QStringLiteral("ColorLumoGlobal.json"), QStringLiteral("colorLumo"), true);
    return benchsupport::runOverApplication(argc, argv, application);
}
