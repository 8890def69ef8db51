/*
 * Starts the output-sharpening application by handing startApp its configuration and a factory
 * that builds the controller from the settings and database passed in.
 */
#include "OutSharpConfig.h"
#include "OutSharpUiController.h"

#include <startup/StartApp.h>

int main(int argc, char** argv)
{
    const UiControllerFactoryFunction factory = [](QSettings& settings, const common::db::Controller& database) {
        return std::unique_ptr<ui::UiController>(std::make_unique<ui::out_sharp::UiController>(settings, database));
    };
    return startApp(argc, argv, out_sharp::makeConfig(), factory);
}
