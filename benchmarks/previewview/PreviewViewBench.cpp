// The preview column as a person feels it, in the main window the
// application controller loads, with a 24-megapixel photograph open, on an
// X server of the run's own:
// - panning at 100 %: each step is sent as soon as the frame showing the
//   previous one is drawn; the time of a step runs from the pan to the frame
//   that shows the region rendered for it (the effective frame interval of a
//   continuous pan). Counters: the median and the 99th percentile;
// - from fit, one wheel step (Arg 0) and the jump to 100 % (Arg 1): the time
//   runs to the frame that shows the final render; the counter "first_ms"
//   to the first frame that shows any new picture (a coarse one first).

#include "IGeneralProcessingEngine.h"
#include "image/NavigatorUIController.h"
#include "image/PixmapImageProvider.h"
#include "image/ZoomUIController.h"
#include "common/ApplicationFonts.h"
#include "ui/UiController.h"

#include <common/ApplicationConfiguration.h>
#include <common/VelApplication.h>

#include <benchsupport/BenchApplication.h>
#include <benchsupport/ControllerBench.h>
#include <benchsupport/OwnDisplay.h>
#include <testsupport/QuickItems.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

namespace {

using ui::common::ApplicationConfiguration;
using Level = ui::image::ZoomModelItem::ZoomLevel;

using benchsupport::contextObject;
using benchsupport::waitFor;

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// The window with the photograph open and its output shown, at the zoom.
struct Preview {
    QQuickWindow* window = nullptr;
    ui::image::ZoomUIController* zoom = nullptr;
    ui::image::NavigatorUIController* navigator = nullptr;
    ui::image::PixmapImageProvider* provider = nullptr;
    QQuickItem* output = nullptr;

    // The main view's preview section.
    QObject* section() const
    {
        QQuickItem* view = testsupport::findItem(window->contentItem(), QStringLiteral("MainUI"));
        QObject* content = view ? view->property("contentItem").value<QObject*>() : nullptr;
        return content ? content->property("previewSection").value<QObject*>() : nullptr;
    }
    // The loader's picture shows the provider's newest output.
    bool showsNewest() const
    {
        QQuickItem* image = output ? testsupport::findItem(output, QStringLiteral("VelImage")) : nullptr;
        return image && image->property("status").toInt() == 1
               && image->property("source").toUrl() == QUrl(provider->output());
    }
};

bool prepare(Preview& preview, benchmark::State& state)
{
    preview.window = benchsupport::mainWindowWithPhotograph(state);
    preview.zoom = qobject_cast<ui::image::ZoomUIController*>(contextObject("ZoomController"));
    preview.navigator = qobject_cast<ui::image::NavigatorUIController*>(contextObject("NavigatorController"));
    preview.provider = qobject_cast<ui::image::PixmapImageProvider*>(contextObject("PixmapProvider"));
    if (!preview.window)
        return false;
    if (!preview.zoom || !preview.navigator || !preview.provider) {
        state.SkipWithError("no preview controllers");
        return false;
    }
    const bool shown = waitFor([&] {
        preview.output = testsupport::findItem(preview.window->contentItem(), QStringLiteral("ImagePreviewOutputSection"));
        return preview.showsNewest();
    });
    if (!shown)
        state.SkipWithError("the photograph never showed");
    return shown;
}

// Counts frames; notes the first drawn while a condition holds.
class FrameWatch {
public:
    explicit FrameWatch(QQuickWindow* window) : window(window)
    {
        connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            for (auto& [condition, at] : watched)
                if (at < 0 && condition())
                    at = clock.nsecsElapsed() * 1e-6;
        });
    }
    ~FrameWatch() { QObject::disconnect(connection); }
    // Starts the clock; each condition's time is the first frame drawn while it holds.
    void start(std::vector<std::function<bool()>> conditions)
    {
        watched.clear();
        for (auto& condition : conditions)
            watched.emplace_back(std::move(condition), -1.0);
        clock.start();
        window->update();
    }
    bool waitAll()
    {
        return waitFor([&] {
            return std::all_of(watched.begin(), watched.end(), [](const auto& w) { return w.second >= 0; });
        });
    }
    double at(std::size_t index) const { return watched[index].second; }

private:
    QQuickWindow* window;
    QMetaObject::Connection connection;
    QElapsedTimer clock;
    std::vector<std::pair<std::function<bool()>, double>> watched;
};

void BM_PanAt100Percent(benchmark::State& state)
{
    Preview preview;
    if (!prepare(preview, state))
        return;
    preview.zoom->zoomUI(Level::ORIGINAL);
    if (!waitFor([&] { return preview.zoom->zoomLevel() == Level::ORIGINAL && preview.showsNewest(); })) {
        state.SkipWithError("100 % never showed");
        return;
    }
    QObject* section = preview.section();
    if (!section) {
        state.SkipWithError("no preview section");
        return;
    }
    FrameWatch frames(preview.window);
    std::vector<double> intervals;
    int direction = 1;
    for (auto _ : state) {
        const QString before = preview.provider->output();
        // 40 pixels a step, back and forth across the photograph.
        const QPointF cursor = preview.navigator->cursorPosition();
        if (cursor.x() <= 0)
            direction = 1;
        else if (cursor.x() + preview.navigator->cursorSize().width() >= preview.navigator->backgroundImageSize().width())
            direction = -1;
        frames.start({[&] { return preview.provider->output() != before && preview.showsNewest(); }});
        QMetaObject::invokeMethod(section, "pan", Q_ARG(QPoint, QPoint(40 * direction, 0)));
        if (!frames.waitAll()) {
            state.SkipWithError("no frame showed the panned region");
            break;
        }
        intervals.push_back(frames.at(0));
        state.SetIterationTime(frames.at(0) * 1e-3);
    }
    state.counters["median_ms"] = percentile(intervals, 0.5);
    state.counters["p99_ms"] = percentile(intervals, 0.99);
}
BENCHMARK(BM_PanAt100Percent)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_WheelZoomStep(benchmark::State& state)
{
    const bool toOriginal = state.range(0) != 0;
    state.SetLabel(toOriginal ? "fit to 100 %" : "one wheel step from fit");
    Preview preview;
    if (!prepare(preview, state))
        return;
    QObject* section = preview.section();
    if (!section) {
        state.SkipWithError("no preview section");
        return;
    }
    benchsupport::FinalRenders renders(preview.provider, preview.window);
    FrameWatch frames(preview.window);
    double first = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Back at fit, its final render shown, before the step.
        if (preview.zoom->zoomLevel() != Level::FIT) {
            const int fitRenders = renders.count;
            preview.zoom->zoomUI(Level::FIT);
            waitFor([&] {
                return renders.count > fitRenders && renders.image == preview.provider->output() && preview.showsNewest();
            });
        }
        state.ResumeTiming();
        const QString before = preview.provider->output();
        const int rendersBefore = renders.count;
        renders.image.clear();
        frames.start({[&] { return preview.provider->output() != before && preview.showsNewest(); },
                      [&] {
                          return renders.count > rendersBefore && !renders.image.isEmpty()
                                 && renders.image == preview.provider->output() && preview.showsNewest();
                      }});
        if (toOriginal) {
            QMetaObject::invokeMethod(section, "zoomOriginal");
        } else {
            QQuickItem* item = qobject_cast<QQuickItem*>(section);
            const QPoint centre = item->mapToScene({item->width() / 2, item->height() / 2}).toPoint();
            QMetaObject::invokeMethod(section, "zoom", Q_ARG(QPoint, centre), Q_ARG(int, 120));
        }
        if (!frames.waitAll()) {
            state.SkipWithError("no frame showed the zoomed picture");
            break;
        }
        first += frames.at(0);
        state.SetIterationTime(frames.at(1) * 1e-3);
    }
    state.counters["first_ms"] = first / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_WheelZoomStep)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOverApplication(
        argc, argv,
        std::make_shared<benchsupport::BenchApplication>(ApplicationConfiguration::Tamber, QStringLiteral("tamberapp"),
                                                         QStringLiteral("Preview Bench"), QStringLiteral("TamberGlobal.json")));
}
