// A luminosity mask dragged along the grey ramp of a 24-megapixel photograph
// in the local-adjustment application's own main window, over its real
// controllers, on an X server of the run's own. Every move asks the engine
// for the grey under the mask; only the newest answer counts. Figures: the
// grey levels the drag's moves asked for and the range updates they made
// (bounded by the moves, overtaken answers change nothing), one grey-level
// request on its own, and the time from the release to the preview's frame
// showing the render of the range re-centred on the grey under the release,
// also as a ratio to the one request.

#include "corrections/VelCorrectionController.h"
#include "controlPoint/LAGeometriesManager.h"
#include "controlPoint/LocalAdjustmentsController.h"
#include "controlPoint/LuminosityMaskGeometryController.h"
#include "image/NavigatorUIController.h"
#include "image/PixmapImageProvider.h"

#include <common/ApplicationConfiguration.h>

#include <benchsupport/BenchApplication.h>
#include <benchsupport/ControllerBench.h>
#include <benchsupport/HeldDrag.h>
#include <testsupport/QuickItems.h>

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cmath>
#include <optional>

namespace {

using benchsupport::contextObject;
using benchsupport::controller;
using benchsupport::waitFor;

// The engine's luminosity map, where the masks read their grey.
constexpr auto kLuminosityMap = static_cast<vel::plugin::logic::ProcessingTarget>(5);

// A property of the row's geometry gadget (fadeInEnd and the like).
QVariant geometryOf(QAbstractItemModel* model, int id, const char* property)
{
    const int idRole = model->roleNames().key("cp_id");
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (model->data(index, idRole).toInt() != id)
            continue;
        const QVariant value = model->data(index, model->roleNames().key("cp_geometry"));
        const QMetaObject* meta = value.metaType().metaObject();
        const void* gadget = (value.metaType().flags() & QMetaType::PointerToGadget)
                                 ? *static_cast<void* const*>(value.constData())
                                 : value.constData();
        const int at = meta ? meta->indexOfProperty(property) : -1;
        return at < 0 || !gadget ? QVariant() : meta->property(at).readOnGadget(gadget);
    }
    return {};
}

// One grey-level read of the engine, from the request to its answer.
double oneGreyRequestMs(QPointF onImage)
{
    bool answered = false;
    QElapsedTimer clock;
    clock.start();
    controller->processingEngine()->requestGrayLevelAtPoint(
        Orv::VecBase2D_T<std::int32_t>(static_cast<std::int32_t>(onImage.x()), static_cast<std::int32_t>(onImage.y())),
        0, kLuminosityMap, [&](std::optional<float>) { answered = true; });
    waitFor([&] { return answered; });
    return static_cast<double>(clock.nsecsElapsed()) * 1e-6;
}

void BM_LuminosityMaskDragOn24MegapixelPhotograph(benchmark::State& state)
{
    QQuickWindow* window = benchsupport::mainWindowWithPhotograph(state, QSize(1280, 800));
    if (!window)
        return;
    auto* provider = qobject_cast<ui::image::PixmapImageProvider*>(contextObject("PixmapProvider"));
    auto* corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
    auto* navigator = qobject_cast<ui::image::NavigatorUIController*>(contextObject("NavigatorController"));
    corrections->setLaTypeImpl(VelCorrectionController::New);
    auto* adjustments = qobject_cast<ui::controlPoint::LocalAdjustmentsController*>(
        corrections->property("localAdjustmentsController").value<QObject*>());
    QQuickItem* output = testsupport::findItem(window->contentItem(), QStringLiteral("ImagePreviewOutputSection"));
    if (!adjustments || !output || !navigator) {
        state.SkipWithError("no local adjustments, navigator or output image");
        return;
    }
    QAbstractItemModel* model = adjustments->localAdjustmentsProxyModel();
    adjustments->setProperty("showAntenna", false);
    // The ramp spans 0.04-0.96 of the width at 0.87 of the height, black at the left.
    const auto onRamp = [&](double share) { return QPointF(output->width() * (0.04 + 0.92 * share), output->height() * 0.87); };
    const auto centre = [&](int id) {
        return (geometryOf(model, id, "fadeInEnd").toDouble() + geometryOf(model, id, "fadeOutStart").toDouble()) / 2;
    };
    adjustments->resetAddingLocalAdjustment(ui::controlPoint::LuminosityMask);
    const int id = adjustments->addLocalAdjustment(onRamp(0.2));
    adjustments->storeHistoryCommand();
    adjustments->resetAddingLocalAdjustment(ui::controlPoint::None);
    // Placed while the engine still builds the photograph's luminosity map,
    // the first read may find none: ask again until the range comes.
    const auto placed = [&] { return geometryOf(model, id, "fadesDefined").toBool() && std::abs(centre(id) - 0.2) < 0.2; };
    for (int attempt = 0; attempt < 40 && !waitFor(placed, 3000); ++attempt)
        adjustments->getGeometries()->getLuminosityMask()->updateGrayLevel(id, onRamp(0.2));
    if (!placed()) {
        state.SkipWithError("the mask's range never came");
        return;
    }
    adjustments->deselectAllLocalAdjustments();
    adjustments->selectLocalAdjustment(id, true, ui::controlPoint::LocalAdjustmentSelectTypeClass::SimpleSelect);
    // Brightened, so that a new range shows in the render.
    const auto* sliders = adjustments->getModelObject()->getSlidersModel();
    for (int row = 0; row < sliders->rowCount(); ++row) {
        const QModelIndex index = sliders->index(row, 0);
        if (sliders->data(index, sliders->roleNames().key("UIname")).toString() == QLatin1String("Brightness"))
            adjustments->setLocalAdjustmentParameter(id, sliders->data(index, sliders->roleNames().key("name")).toString(), 60);
    }
    adjustments->storeHistoryCommand();
    QQuickItem* handle = nullptr;
    if (!waitFor([&] {
            handle = testsupport::firstBelow(window->contentItem(), [](QQuickItem* i) {
                return i->objectName().endsWith(QStringLiteral("_ActivePointImage")) && i->isVisible();
            });
            return handle != nullptr;
        })) {
        state.SkipWithError("no mask handle on the preview");
        return;
    }
    // Range updates: the rows' data changes that moved the range's centre.
    int rangeUpdates = 0;
    double lastCentre = centre(id);
    const auto rows = QObject::connect(model, &QAbstractItemModel::dataChanged, window, [&] {
        const double now = centre(id);
        if (now != lastCentre) {
            lastCentre = now;
            ++rangeUpdates;
        }
    });
    const auto showsNewest = benchsupport::showsNewestOutput(window, provider);
    double greyMs = 0, releaseMs = 0, updates = 0;
    constexpr int kMoves = 60;
    bool forward = true;
    for (auto _ : state) {
        const double fromShare = forward ? 0.2 : 0.8;
        const double toShare = forward ? 0.8 : 0.2;
        forward = !forward;
        greyMs += oneGreyRequestMs(navigator->mapPreviewToImage(onRamp(toShare)));
        QTest::mousePress(window, Qt::LeftButton, {}, benchsupport::centreOf(handle).toPoint());
        rangeUpdates = 0;
        QElapsedTimer drag;
        drag.start();
        for (int step = 1; step <= kMoves; ++step) {
            const double share = fromShare + (toShare - fromShare) * step / kMoves;
            benchsupport::moveHeld(window, output->mapToScene(onRamp(share)));
            // A person's pointer reports about every 16 ms.
            benchsupport::runEventsFor(16);
        }
        const double dragSeconds = static_cast<double>(drag.nsecsElapsed()) * 1e-9;
        const QString before = provider->output();
        QElapsedTimer release;
        release.start();
        QTest::mouseRelease(window, Qt::LeftButton, {}, output->mapToScene(onRamp(toShare)).toPoint());
        // The range centred on the grey at the release, then a newer render on screen.
        if (!waitFor([&] { return std::abs(centre(id) - toShare) < 0.15; }) ||
            !waitFor([&] { return provider->output() != before && showsNewest(); })) {
            state.SkipWithError("the range or its render never came after the release");
            break;
        }
        releaseMs += static_cast<double>(release.nsecsElapsed()) * 1e-6;
        updates += rangeUpdates;
        state.SetIterationTime(dragSeconds);
    }
    QObject::disconnect(rows);
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["moves"] = kMoves;
    state.counters["grey_requests"] = kMoves + 1; // one per move, one at the release
    state.counters["range_updates"] = updates / n;
    state.counters["grey_request_ms"] = greyMs / n;
    state.counters["release_to_centred_frame_ms"] = releaseMs / n;
    state.counters["release_over_grey_request"] = greyMs > 0 ? releaseMs / greyMs : 0;
}
BENCHMARK(BM_LuminosityMaskDragOn24MegapixelPhotograph)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOverApplication(
        argc, argv,
        std::make_shared<benchsupport::BenchApplication>(ui::common::ApplicationConfiguration::Tamber,
                                                         QStringLiteral("tamberapp"), QStringLiteral("Mask Bench"),
                                                         QStringLiteral("TamberGlobal.json")));
}
