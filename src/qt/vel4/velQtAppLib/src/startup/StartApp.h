#pragma once

#include "common/ApplicationConfiguration.h"

#include <QSettings>
#include <functional>
#include <memory>

namespace common::db {
class Controller;
}

namespace ui {
class UiController;
}

// Creates the application's controller from the per-user settings and the
// database controller.
using UiControllerFactoryFunction =
    std::function<std::unique_ptr<ui::UiController>(QSettings&, const common::db::Controller&)>;

// Runs an application executable from its first instruction to the end of
// the event loop and tears it down in order; returns the loop's exit code. In
// a process started with "splashScreen" it runs the splash screen instead.
int startApp(int argc, char** argv, const std::shared_ptr<ui::common::ApplicationConfiguration::IConfig>& config,
             const UiControllerFactoryFunction& factory);

namespace ui::startup {

// The value types that queued signals and QML carry, under the names they
// are known by; part of startApp.
void registerMetaTypes();

} // namespace ui::startup
