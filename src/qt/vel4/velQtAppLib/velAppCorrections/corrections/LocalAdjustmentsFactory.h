#pragma once

#include "corrections/VelCorrectionController.h"

#include <memory>

namespace ui::controlPoint {

// Makes a correction controller's two controllers of local adjustments over
// the preview's zoom and navigator: per filter of the correction
// controller's stack in the applications whose corrections are a stack of
// filters, the plain one otherwise.
class LocalAdjustmentsFactory : public VelCorrectionController::ILocalAdjustmentsFactory {
public:
    LocalAdjustmentsFactory(image::ZoomUIController* zoom, image::NavigatorUIController* navigator);

    std::shared_ptr<ILocalAdjustmentsController>
    create(const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
           const std::vector<VelParameterInfo>& parameters, const QVariantList& supportedTypes,
           const std::shared_ptr<common::MixpanelEventSender>& statistics, settings::Settings& settings,
           const std::shared_ptr<history::HistoryCommandController>& history, bool advanced,
           bool addingNeutralSupported, const std::shared_ptr<filter::DynamicFilterListController>& filterList) override;

private:
    image::ZoomUIController* zoom;
    image::NavigatorUIController* navigator;
};

} // namespace ui::controlPoint
