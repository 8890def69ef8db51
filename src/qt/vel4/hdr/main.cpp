/*
 * Starts the HDR application by handing the shared start-up code its configuration and a factory
 * for the user-interface controller, then returns that code's result.
 */
#include "HdrConfig.h"
#include "HdrUiController.h"

#include <startup/StartApp.h>

int main(int argc, char** argv)
{
    const UiControllerFactoryFunction factory = [](QSettings& settings, const common::db::Controller& database) {
        return std::unique_ptr<ui::UiController>(std::make_unique<ui::HdrUiController>(
            settings, database, std::make_shared<ui::HdrUiController::HdrUiControllerFactory>()));
    };
    return startApp(argc, argv, hdr::makeConfig(), factory);
}
