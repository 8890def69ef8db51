#pragma once

#include "filter/VelCorrectionController.h"

#include <memory>

namespace ui::filter {
class DynamicFilterListController;
}

namespace ui::controlPoint {

// Makes a correction controller's two controllers of local adjustments over
// the preview's zoom and navigator: per filter in the analog-effects
// application when it is given the filter stack, the plain one otherwise.
class LocalAdjustmentsFactory : public VelCorrectionController::ILocalAdjustmentsFactory {
public:
    LocalAdjustmentsFactory(image::ZoomUIController* zoom, image::NavigatorUIController* navigator,
                            std::shared_ptr<filter::DynamicFilterListController> filterList = nullptr);

    std::shared_ptr<ILocalAdjustmentsController>
    create(const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
           const std::vector<VelParameterInfo>& parameters, const QVariantList& supportedTypes,
           const std::shared_ptr<common::MixpanelEventSender>& statistics, settings::Settings& settings,
           const std::shared_ptr<history::HistoryCommandController>& history, bool advanced,
           bool addingNeutralSupported) override;

private:
    image::ZoomUIController* zoom;
    image::NavigatorUIController* navigator;
    std::shared_ptr<filter::DynamicFilterListController> filterList;
};

} // namespace ui::controlPoint
