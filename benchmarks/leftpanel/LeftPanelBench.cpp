// The colour-filter application's left panel as a person feels it, in the
// main window the application controller loads, on an X server of the
// run's own, with 100 custom presets in the listed category:
// - a second 24-megapixel photograph opened (Arg 1): from the open to the
//   last thumbnail of the loading window shown; counters: the thumbnails
//   rendered (the window's items, not the 100), the items in the window,
//   the presets listed, the preview's own final render in the same run
//   ("preview_ms") and the ratio to one preview render ("ratio");
// - the same opening with a category of no presets listed (Arg 0), to its
//   final preview render: the one preview render the ratio is taken against,
//   with the panel and so the preview's size as they are in Arg 1.
// The photographs alternate, so that each opening is a new photograph; one
// untimed opening after the category is listed lets the grid's own
// requests of its new items end first.

#include "IGeneralProcessingEngine.h"
#include "ProcessingResults.h"
#include "common/PanelUrls.h"
#include "preset/PresetsController.h"
#include "image/FilesNavigator.h"
#include "image/PixmapImageProvider.h"

#include <common/ApplicationConfiguration.h>

#include <benchsupport/BenchApplication.h>
#include <benchsupport/ControllerBench.h>
#include <testsupport/Popups.h>
#include <testsupport/QuickItems.h>

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <set>

namespace {

using ui::common::ApplicationConfiguration;

using benchsupport::contextObject;
using benchsupport::controller;
using benchsupport::engine;
using benchsupport::generatePhotograph;
using benchsupport::home;
using benchsupport::mainWindow;
using benchsupport::waitFor;

constexpr int kCustomPresets = 100;

// The names of the presets whose thumbnails the engine delivered.
class ThumbnailRenders {
public:
    ThumbnailRenders()
    {
        results =
            controller->processingEngine()->resultReady.connect([this](const vel::plugin::logic::ProcessingResults& r) {
                static const QString prefix = QStringLiteral("thumbnail-image_");
                const QString id = QUrl::fromPercentEncoding(QByteArray::fromStdString(r.id));
                if (!id.startsWith(prefix) || !r.pixelData)
                    return;
                ++count;
                names.insert(id.mid(id.indexOf(QLatin1Char('_'), prefix.size()) + 1));
            });
    }
    ~ThumbnailRenders() { results.disconnect(); }
    ThumbnailRenders(const ThumbnailRenders&) = delete;
    ThumbnailRenders& operator=(const ThumbnailRenders&) = delete;

    void clear()
    {
        count = 0;
        names.clear();
    }

    int count = 0;
    std::set<QString> names;

private:
    boost::signals2::connection results;
};

struct Panel {
    QQuickWindow* window = nullptr;
    QQuickItem* loader = nullptr;
    QVariant custom;
    QVariant empty;
    QStringList photographs;

    QQuickItem* grid() const
    {
        QQuickItem* panel = loader ? loader->property("item").value<QQuickItem*>() : nullptr;
        return panel ? testsupport::findItem(panel, QStringLiteral("grid")) : nullptr;
    }
    // The grid's items in the loading window.
    std::vector<QQuickItem*> windowItems() const
    {
        std::vector<QQuickItem*> inside;
        QQuickItem* view = grid();
        if (!view)
            return inside;
        for (QQuickItem* child : view->property("contentItem").value<QQuickItem*>()->childItems())
            if (child->property("presetName").isValid() && child->property("isThumbnailShouldBeLoaded").toBool())
                inside.push_back(child);
        return inside;
    }
    bool loaded() const
    {
        return waitFor([&] { return loader->property("status").toInt() == 1 && grid() != nullptr; });
    }
};

bool openAndSettle(const QString& photograph)
{
    controller->openImages({QUrl::fromLocalFile(photograph)});
    QObject* progress = contextObject("ProgressBarPopupController");
    auto* files = qobject_cast<ui::image::FilesNavigator*>(contextObject("FilesNavigator"));
    const bool done = waitFor([&] {
        return !progress->property("visible").toBool() && !files->files().empty() &&
               files->files().front() == QUrl::fromLocalFile(photograph);
    });
    testsupport::closeAllPopups();
    return done;
}

// Once: the window shown, 100 custom presets in the category "Custom" made
// current, two photographs made and the first one open.
Panel& prepared(benchmark::State& state)
{
    static Panel panel;
    if (panel.window)
        return panel;
    panel.window = mainWindow();
    if (!panel.window) {
        state.SkipWithError("no main window");
        return panel;
    }
    panel.window->resize(1600, 1000);
    panel.window->show();
    if (!QTest::qWaitForWindowExposed(panel.window)) {
        state.SkipWithError("the window never showed");
        return panel;
    }
    panel.loader = testsupport::findItem(panel.window->contentItem(), QStringLiteral("obj-leftPanel-loader"));
    if (!panel.loader || !panel.loaded()) {
        state.SkipWithError("no left panel");
        return panel;
    }

    QObject* categories = contextObject("CategoriesController");
    auto* list = categories->property("model").value<QAbstractItemModel*>();
    auto* all = qobject_cast<QAbstractItemModel*>(contextObject("PresetsModel"));
    const int names = list->roleNames().key("tagName");
    const int ids = list->roleNames().key("uniqueId");
    const int presetCategories = all->roleNames().key("category_ids");
    for (int row = 0; row < list->rowCount(); ++row) {
        const int id = list->index(row, 0).data(ids).toInt();
        if (list->index(row, 0).data(names).toString() == QStringLiteral("Custom"))
            panel.custom = id;
        bool holds = false;
        for (int preset = 0; preset < all->rowCount() && !holds; ++preset)
            holds = all->index(preset, 0).data(presetCategories).value<QList<int>>().contains(id);
        if (!holds && !panel.empty.isValid() && list->index(row, 0).data(names).toString() != QStringLiteral("Custom"))
            panel.empty = id;
    }
    if (!panel.custom.isValid() || !panel.empty.isValid()) {
        state.SkipWithError("no category \"Custom\" or none without presets");
        return panel;
    }
    categories->setProperty("currentCategoryId", panel.custom);
    auto* presets = qobject_cast<ui::preset::PresetsController*>(contextObject("PresetsController"));
    for (int i = 0; i < kCustomPresets; ++i)
        presets->savePreset(QStringLiteral("Bench preset %1").arg(i, 3, 10, QLatin1Char('0')), false, panel.custom);
    testsupport::closeAllPopups();
    if (!waitFor([&] { return panel.grid() && panel.grid()->property("count").toInt() >= kCustomPresets; })) {
        state.SkipWithError("the presets never listed");
        return panel;
    }

    for (const char* size : {"6000x4000", "6048x4000"}) {
        const QString made = generatePhotograph(home, QString::fromLatin1(size));
        if (made.isEmpty()) {
            state.SkipWithError("the sample generator made no photograph");
            return panel;
        }
        panel.photographs << made;
    }
    if (!openAndSettle(panel.photographs.front()))
        state.SkipWithError("the first photograph never opened");
    return panel;
}

// Opens the photograph and waits for its final preview render and, with
// the panel's presets listed, for every thumbnail of the loading window.
struct Opening {
    bool done = false;
    qint64 previewNs = 0;
    qint64 totalNs = 0;
    int renders = 0;
    int window = 0;
};

Opening openAndWait(Panel& panel, const QString& photograph, bool withPresets, benchsupport::FinalRenders& finals,
                    ThumbnailRenders& thumbnails)
{
    Opening opening;
    thumbnails.clear();
    const int before = finals.count;
    QElapsedTimer clock;
    clock.start();
    controller->openImages({QUrl::fromLocalFile(photograph)});
    qint64 previewAt = -1;
    opening.done = waitFor([&] {
        if (previewAt < 0 && finals.count > before && !finals.image.isEmpty())
            previewAt = clock.nsecsElapsed();
        if (previewAt < 0)
            return false;
        if (!withPresets)
            return true;
        const std::vector<QQuickItem*> inside = panel.windowItems();
        return !inside.empty() && std::all_of(inside.begin(), inside.end(), [&](QQuickItem* item) {
            QQuickItem* image = testsupport::findItem(item, QStringLiteral("presetVelImage"));
            return thumbnails.names.count(item->property("presetName").toString()) == 1 && image &&
                   image->property("status").toInt() == 1;
        });
    });
    opening.totalNs = clock.nsecsElapsed();
    opening.previewNs = previewAt;
    opening.renders = thumbnails.count;
    opening.window = static_cast<int>(panel.windowItems().size());
    // The next opening starts from a settled window.
    QObject* progress = contextObject("ProgressBarPopupController");
    waitFor([&] { return !progress->property("visible").toBool(); });
    testsupport::closeAllPopups();
    return opening;
}

double previewAloneMs = 0;

void BM_SecondPhotographWithHundredPresets(benchmark::State& state)
{
    const bool withPresets = state.range(0) != 0;
    state.SetLabel(withPresets ? "100 presets" : "no presets");
    Panel& panel = prepared(state);
    if (panel.photographs.size() != 2)
        return;
    contextObject("CategoriesController")->setProperty("currentCategoryId", withPresets ? panel.custom : panel.empty);
    auto* provider = qobject_cast<ui::image::PixmapImageProvider*>(contextObject("PixmapProvider"));
    benchsupport::FinalRenders finals(provider, panel.window);
    ThumbnailRenders thumbnails;
    int next = 1;
    if (!openAndWait(panel, panel.photographs[next], withPresets, finals, thumbnails).done) {
        state.SkipWithError("the photograph or its thumbnails never showed");
        return;
    }
    next = 1 - next;
    double rendered = 0, inWindow = 0, previewMs = 0, totalMs = 0;
    for (auto _ : state) {
        const Opening opening = openAndWait(panel, panel.photographs[next], withPresets, finals, thumbnails);
        if (!opening.done) {
            state.SkipWithError("the photograph or its thumbnails never showed");
            break;
        }
        state.SetIterationTime(static_cast<double>(opening.totalNs) * 1e-9);
        totalMs += static_cast<double>(opening.totalNs) * 1e-6;
        previewMs += static_cast<double>(opening.previewNs) * 1e-6;
        rendered += opening.renders;
        inWindow += opening.window;
        next = 1 - next;
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["preview_ms"] = previewMs / runs;
    if (!withPresets) {
        previewAloneMs = previewMs / runs;
        return;
    }
    state.counters["renders"] = rendered / runs;
    state.counters["window"] = inWindow / runs;
    state.counters["presets"] = panel.grid()->property("count").toDouble();
    if (previewAloneMs > 0)
        state.counters["ratio"] = totalMs / runs / previewAloneMs;
}

} // namespace

BENCHMARK(BM_SecondPhotographWithHundredPresets)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(10);

int main(int argc, char** argv)
{
    auto application = std::make_shared<benchsupport::BenchApplication>(
        ApplicationConfiguration::ColorLumo, QStringLiteral("colorlumo"), QStringLiteral("Left Panel Bench"),
        QStringLiteral("ColorLumoGlobal.json"), QStringLiteral("colorLumo"));
    application->setLeftPanelURI(ui::common::panelUrlsOf(ApplicationConfiguration::ColorLumo).left);
    return benchsupport::runOverApplication(argc, argv, application);
}
