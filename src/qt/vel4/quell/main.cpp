#include "QuellConfig.h"
#include "QuellUiController.h"

#include <startup/StartApp.h>

int main(int argc, char** argv)
{
    const UiControllerFactoryFunction factory = [](QSettings& settings, const common::db::Controller& database) {
        return std::unique_ptr<ui::UiController>(std::make_unique<ui::QuellUiController>(settings, database));
    };
    return startApp(argc, argv, quell::makeConfig(), factory);
}
