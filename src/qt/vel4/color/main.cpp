/*
 * Starts the colour application by handing the shared start-up its configuration and a factory
 * that builds the UI controller from settings and database.
 */
#include "ColorApplication.h"

#include <startup/StartApp.h>

int main(int argc, char** argv)
{
    const UiControllerFactoryFunction factory = [](QSettings& settings, const common::db::Controller& database) {
        return std::make_unique<ui::UiController>(settings, database, std::make_shared<color::UiControllerFactory>());
    };
    return startApp(argc, argv, color::makeConfig(), factory);
}
