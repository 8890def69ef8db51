// An application with the default controller and factory over the common
// start-up: the application type is the number in VZ_APPCONTROLLER_TYPE
// (local adjustments when it is not set).
#include "../corrections/ControllerServices.h"

#include <startup/StartApp.h>
#include <ui/UiController.h>

#include <QString>

int main(int argc, char** argv)
{
    using ui::common::ApplicationConfiguration;
    bool isNumber = false;
    const int type = qEnvironmentVariable("VZ_APPCONTROLLER_TYPE").toInt(&isNumber);
    const auto& application = corrections_test::applicationOf(
        isNumber ? static_cast<ApplicationConfiguration::ApplicationType>(type) : ApplicationConfiguration::Tamber);
    const UiControllerFactoryFunction factory = [](QSettings& settings, const common::db::Controller& database) {
        return std::make_unique<ui::UiController>(settings, database);
    };
    return startApp(argc, argv, corrections_test::makeConfig(application), factory);
}
