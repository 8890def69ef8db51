// A click on a row of the local-adjustments list in the local-adjustment
// application's own main window, over its real controllers, on a 24-megapixel
// photograph and an X server of the run's own: the time from the click to the
// first frame that shows the row selected with its parameter block, with one
// adjustment and with fifty, and the ratio of the two. The list holds a click
// back for the double-click interval before it selects; the figure includes it.

#include "corrections/VelCorrectionController.h"
#include "controlPoint/LocalAdjustmentsController.h"
#include "image/PixmapImageProvider.h"

#include <common/ApplicationConfiguration.h>

#include <benchsupport/BenchApplication.h>
#include <benchsupport/ControllerBench.h>
#include <benchsupport/FrameWatch.h>
#include <benchsupport/HeldDrag.h>
#include <testsupport/QuickItems.h>

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <benchmark/benchmark.h>
#include <map>

namespace {

using benchsupport::contextObject;
using benchsupport::waitFor;
using ui::controlPoint::LocalAdjustmentsController;

// The mean click-to-frame time of each list length measured so far.
std::map<int, double> clickMs;

LocalAdjustmentsController* classicAdjustments()
{
    auto* corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
    if (!corrections)
        return nullptr;
    corrections->setLaTypeImpl(VelCorrectionController::Old);
    return qobject_cast<LocalAdjustmentsController*>(
        corrections->property("localAdjustmentsController").value<QObject*>());
}

bool selected(QAbstractItemModel* model, int id)
{
    const int idRole = model->roleNames().key("cp_id");
    const int selectedRole = model->roleNames().key("cp_selected");
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (model->data(index, idRole).toInt() == id)
            return model->data(index, selectedRole).toBool();
    }
    return false;
}

// The name field of a list row in the panel's view, and its adjustment's id.
QQuickItem* rowInView(QQuickWindow* window, int index)
{
    QQuickItem* manager = testsupport::findItem(window->contentItem(), QStringLiteral("localAdjustmentsLoader"));
    if (!manager)
        return nullptr;
    const QString wanted = QStringLiteral("CPListItem%1").arg(index);
    QQuickItem* row =
        testsupport::firstBelow(manager, [&](QQuickItem* i) { return i->objectName() == wanted && i->isVisible(); });
    return row ? testsupport::findItem(row, QStringLiteral("CpNameTextInput")) : nullptr;
}

// Whether a view holding the item still scrolls: a flick, or an animated
// scroll of the panel. A click then lands where the row no longer is.
bool scrolling(const QQuickItem* item)
{
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->property("moving").toBool() || at->property("flicking").toBool())
            return true;
        for (const QObject* child : at->children()) {
            if (QByteArray(child->metaObject()->className()) != "QQuickBehavior")
                continue;
            const auto* animation = child->property("animation").value<QObject*>();
            if (animation && animation->property("running").toBool())
                return true;
        }
    }
    return false;
}

void BM_RowClickToItsParameterBlock(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    QQuickWindow* window = benchsupport::mainWindowWithPhotograph(state, QSize(1600, 1000));
    if (!window)
        return;
    LocalAdjustmentsController* adjustments = classicAdjustments();
    QQuickItem* output = nullptr;
    waitFor([&] {
        output = testsupport::findItem(window->contentItem(), QStringLiteral("ImagePreviewOutputSection"));
        return output != nullptr;
    }, 30000);
    if (!adjustments || !output) {
        state.SkipWithError(!adjustments ? "no local adjustments" : "no output image");
        return;
    }
    adjustments->setProperty("showAntenna", false);
    QAbstractItemModel* model = adjustments->localAdjustmentsProxyModel();
    // Spread over the photograph on a grid, as many as asked.
    for (int made = model->rowCount(); made < count; ++made) {
        adjustments->resetAddingLocalAdjustment(ui::controlPoint::PositivePoint);
        adjustments->addLocalAdjustment(QPointF(output->width() * (0.05 + 0.9 * (made % 10) / 9.0),
                                                output->height() * (0.1 + 0.8 * (made / 10) / 4.0)));
        adjustments->resetAddingLocalAdjustment(ui::controlPoint::None);
    }
    if (model->rowCount() != count) {
        state.SkipWithError("the adjustments were not all made");
        return;
    }
    const int idRole = model->roleNames().key("cp_id");
    benchsupport::FrameWatch frames(window);
    // The renders a selection asks of the engine: it changes no pixel.
    auto* provider = qobject_cast<ui::image::PixmapImageProvider*>(contextObject("PixmapProvider"));
    int renders = 0;
    const auto counted = QObject::connect(provider, &ui::image::PixmapImageProvider::outputChanged, window,
                                          [&] { ++renders; });
    double totalMs = 0;
    int clickRenders = 0;
    for (auto _ : state) {
        adjustments->deselectAllLocalAdjustments();
        QQuickItem* name = benchsupport::resting(
            [&] {
                QQuickItem* found = rowInView(window, 0);
                return found && !scrolling(found) ? found : nullptr;
            },
            30000);
        if (!name) {
            state.SkipWithError("no list row in the panel's view");
            break;
        }
        const int id = model->data(model->index(0, 0), idRole).toInt();
        QQuickItem* block = nullptr;
        const auto blockShown = [&] {
            block = testsupport::firstBelow(window->contentItem(), [](QQuickItem* i) {
                return i->objectName() == QLatin1String("slidersBlock") && i->isVisible() && i->height() > 0;
            });
            return selected(model, id) && block != nullptr;
        };
        QElapsedTimer clock;
        renders = 0;
        clock.start();
        QTest::mouseClick(window, Qt::LeftButton, {}, benchsupport::centreOf(name).toPoint());
        if (frames.waitForFrameShowing(blockShown, 30000) < 0) {
            state.SkipWithError("the click never showed the row selected with its parameter block");
            break;
        }
        const double ms = static_cast<double>(clock.nsecsElapsed()) * 1e-6;
        totalMs += ms;
        clickRenders += renders;
        state.SetIterationTime(ms * 1e-3);
    }
    QObject::disconnect(counted);
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["renders_per_click"] = clickRenders / n;
    clickMs[count] = totalMs / n;
    state.counters["adjustments"] = count;
    state.counters["click_to_frame_ms"] = clickMs[count];
    if (clickMs.count(1) && clickMs[1] > 0)
        state.counters["over_one_adjustment"] = clickMs[count] / clickMs[1];
}
BENCHMARK(BM_RowClickToItsParameterBlock)->Arg(1)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOverApplication(
        argc, argv,
        std::make_shared<benchsupport::BenchApplication>(ui::common::ApplicationConfiguration::Tamber,
                                                         QStringLiteral("tamberapp"), QStringLiteral("Row Bench"),
                                                         QStringLiteral("TamberGlobal.json"), QString(), true));
}
