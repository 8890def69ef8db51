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
    std::shared_ptr<VelCorrectionController> createCorrectionController(const QJsonDocument& correctionModel,
                                                                         const ui::UiServices& services) override;
};

} // namespace color
