#include "SharpCorrectionController.h"

#include "filter/colorRanges/ColorRangesController.h"
#include "window/DefaultProgressCallback.h"
#include "common/DictionaryUtils.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace ui::sharp {

const QString LocalAdjustmentsParamsOpacity = QStringLiteral("LocalAdjustmentsParamsOpacity");

namespace {

using vel::plugin::common::mergeInto;

const QString kColorRangesControllerName = QStringLiteral("VorUduzorariColorRangesController");

} // namespace

// The base couples "LocalAdjustmentsParamsOpacity" to the control points
// already: every model whose sliders have values with local adjustments
// follows the first positive point added and the last one removed, on both
// controllers of local adjustments, converted points excepted.
CorrectionController::CorrectionController(
    const QJsonDocument& correctionModel, const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
    std::shared_ptr<ui::history::HistoryCommandController> history,
    std::shared_ptr<ui::window::ProgressBarPopupController> progressPopup_,
    std::shared_ptr<ui::common::MixpanelEventSender> statistics, ui::settings::Settings& settings,
    std::shared_ptr<ui::categories::IController> categories, ui::image::ZoomUIController* zoom,
    ui::image::NavigatorUIController* navigator, std::unique_ptr<DelayTimer> engineUpdateTimer)
    : VelCorrectionController(correctionModel, engine, history, progressPopup_, std::move(statistics), settings,
                              std::move(categories), zoom, navigator, std::move(engineUpdateTimer)),
      colorRanges(ui::colorRanges::ColorRangesController::fromCorrectionModel(correctionModel, history))
{
    // A colour-range slider moves at the rate of the mouse: its renders are paced.
    connect(colorRanges.get(), &ui::colorRanges::ColorRangesController::dataChanged, this,
            [this] { updateEngineParameters(nullptr); });
    // A mode is one click: it renders at once, with progress after a second.
    connect(displayModes.model(), &ui::customQmlTypes::DisplayModeModel::currentIndexChanged, this, [this] {
        updateEngineParameters(
            std::make_shared<Orv::ProgressWithCallback>(ui::window::DefaultProgressCallback(progressPopup)));
    });
}

CorrectionController::~CorrectionController() = default;

void CorrectionController::applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                                            bool updateEngine)
{
    colorRanges->setValuesFromDictionary(corrections);
    VelCorrectionController::applyCorrections(std::move(corrections), std::move(progress), updateEngine);
}

void CorrectionController::initSubControllers()
{
    VelCorrectionController::initSubControllers();
    colorRanges->setCorrectionController(weak_from_this());
}

void CorrectionController::registerQMLProperties(QQmlEngine* engine, const QString& prefix)
{
    VelCorrectionController::registerQMLProperties(engine, prefix);
    colorRanges->registerContextProperties(engine, kColorRangesControllerName);
    engine->rootContext()->setContextProperty(QStringLiteral("DisplayModeController"), &displayModes);
}

void CorrectionController::reset(bool resetSubControllers, bool resetCPsController)
{
    VelCorrectionController::reset(resetSubControllers, resetCPsController);
    if (resetSubControllers)
        colorRanges->getModel()->resetValues();
}

Orv::Dictionary CorrectionController::getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag)
{
    Orv::Dictionary corrections = VelCorrectionController::getCorrections(request, filterName, flag);
    mergeInto(corrections, colorRanges->getData());
    // Stored corrections, presets and history states leave the mode out.
    if (flag)
        mergeInto(corrections, displayModes.getEngineParameters());
    return corrections;
}

void CorrectionController::resetDisplayMode()
{
    displayModes.setDefaultMode();
}

} // namespace ui::sharp
