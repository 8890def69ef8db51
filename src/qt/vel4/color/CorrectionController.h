#pragma once

#include "corrections/VelCorrectionController.h"

namespace ui::color {

// The correction controller of the colour-filter application: every filter
// of the stack owns its control points and its background opacity, which
// reach the engine as one blend element per filter (LocalAdjustmentsController
// of this folder, for both kinds). Also corrections asked for without local
// adjustments carry each filter's background opacity.
class CorrectionController : public VelCorrectionController {
    Q_OBJECT

public:
    // Makes the colour-filter controller of local adjustments for both kinds.
    class LocalAdjustmentsFactory : public VelCorrectionController::ILocalAdjustmentsFactory {
    public:
        LocalAdjustmentsFactory(image::ZoomUIController* zoom, image::NavigatorUIController* navigator);

        std::shared_ptr<LocalAdjustmentsController>
        create(const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
               const std::vector<VelParameterInfo>& parameters, const QVariantList& supportedTypes,
               const std::shared_ptr<common::MixpanelEventSender>& statistics, settings::Settings& settings,
               const std::shared_ptr<history::HistoryCommandController>& history, bool advanced,
               bool addingNeutralSupported,
               const std::shared_ptr<filter::DynamicFilterListController>& filterList) override;

    private:
        image::ZoomUIController* zoom;
        image::NavigatorUIController* navigator;
    };

    CorrectionController(const QJsonDocument& correctionModel,
                         const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
                         std::shared_ptr<history::HistoryCommandController> history,
                         std::shared_ptr<window::ProgressBarPopupController> progressPopup,
                         std::shared_ptr<common::MixpanelEventSender> statistics, settings::Settings& settings,
                         std::shared_ptr<categories::IController> categories,
                         image::ZoomUIController* zoom = nullptr, image::NavigatorUIController* navigator = nullptr);
    ~CorrectionController() override;

    // forceShowUMask: whether a classic control point exists (the classic
    // list itself holds one element per filter, points or not).
    void enableLocalParametersIfPresent() override;
    // The base's lists; a request that names one filter gets, last, the
    // element that filter's entry names ("1000000", fully opaque).
    void addLocalParameters(Orv::Dictionary& corrections, bool classic, bool advanced, bool filterRequested) override;
    Orv::Dictionary getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag) override;
};

} // namespace ui::color
