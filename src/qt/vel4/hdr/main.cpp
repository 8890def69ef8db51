#include "HdrConfig.h"
#include "HdrUiController.h"

#include <startup/StartApp.h>

int main(int argc, char** argv)
{
    const UiControllerFactoryFunction factory = [](QSettings& settings, const common::db::Controller& database) {
        return std::unique_ptr<ui::UiController>(std::make_unique<ui::HdrUiController>(settings, database));
    };
    const auto config = hdr::makeConfig();
    return startApp(argc, argv, config, factory);
}
