#pragma once

#include "corrections/VelCorrectionController.h"
#include "displayMode/PreSharpDisplayModeController.h"

#include <QString>
#include <memory>

namespace ui::colorRanges {
class ColorRangesController;
}

namespace ui::sharp {

// The correction model of the global opacity slider: it drops to 0 with the
// first control point and returns to 100 with the last one removed.
extern const QString LocalAdjustmentsParamsOpacity;

// The correction controller of the raw pre-sharpening application: the
// general one with colour ranges that travel with the corrections, the
// display modes of the sharpening (renders only) and the global opacity.
class CorrectionController : public VelCorrectionController {
    Q_OBJECT

public:
    CorrectionController(const QJsonDocument& correctionModel,
                         const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
                         std::shared_ptr<ui::history::HistoryCommandController> history,
                         std::shared_ptr<ui::window::ProgressBarPopupController> progressPopup,
                         std::shared_ptr<ui::common::MixpanelEventSender> statistics, ui::settings::Settings& settings,
                         std::shared_ptr<ui::categories::IController> categories,
                         ui::image::ZoomUIController* zoom = nullptr,
                         ui::image::NavigatorUIController* navigator = nullptr,
                         std::unique_ptr<DelayTimer> engineUpdateTimer = nullptr);
    ~CorrectionController() override;

    void applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                          bool updateEngine) override;
    void initSubControllers() override;
    // The base's names, then "VorUduzorariColorRangesController" (with
    // "ColorRangesModel") and "DisplayModeController".
    void registerQMLProperties(QQmlEngine* engine, const QString& prefix) override;
    // The base's, then the colour ranges with the sub-controllers.
    Q_INVOKABLE void reset(bool resetSubControllers = true, bool resetCPsController = true) override;
    // The colour ranges always; the display mode for the engine only.
    Orv::Dictionary getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag) override;

    // Back to "Sharpened Image".
    void resetDisplayMode();

    ui::colorRanges::ColorRangesController& colorRangesController() { return *colorRanges; }
    ui::pre_sharp::DisplayModeController& displayModeController() { return displayModes; }

private:
    std::unique_ptr<ui::colorRanges::ColorRangesController> colorRanges;
    ui::pre_sharp::DisplayModeController displayModes;
};

} // namespace ui::sharp
