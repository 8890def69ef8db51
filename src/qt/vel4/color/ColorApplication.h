#pragma once

#include <common/ApplicationConfiguration.h>
#include <ui/UiController.h>

#include <memory>

namespace color {

// The colour-filter application's configuration, handed to the start-up by its main.
std::shared_ptr<ui::common::ApplicationConfiguration::IConfig> makeConfig();

// The shared application controller's factory with the colour-filter
// correction controller; the other parts are the shared ones.
class UiControllerFactory : public ui::UiController::UiControllerFactory {
public:
    std::shared_ptr<VelCorrectionController> createCorrectionController(
        const QJsonDocument& correctionModel, std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
        ui::image::ZoomUIController* zoom, ui::image::NavigatorUIController* navigator,
        std::shared_ptr<ui::history::HistoryCommandController> history,
        std::shared_ptr<ui::window::ProgressBarPopupController> progressBar,
        std::shared_ptr<ui::common::MixpanelEventSender> statistics, ui::settings::Settings& settings,
        std::shared_ptr<ui::categories::Controller> categories, ui::notification::Controller& notifications) override;
};

} // namespace color
