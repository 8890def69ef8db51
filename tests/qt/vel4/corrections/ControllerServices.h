#pragma once

// What a correction controller is made with, all of it real: the seeded
// filter database with the application's categories, the settings in a
// fresh store, the edit history and the progress popup; no statistics
// sender (the controller only hands it on). The history and host control
// tests use it too.

#include "categories/Controller.h"
#include "filter/VelCorrectionController.h"
#include "history/HistoryCommandController.h"
#include "notification/Controller.h"
#include "settings/Settings.h"
#include "window/ProgressBarPopupController.h"

#include <common/db/Controller.h>

#include "ClippingColorsManager.h"
#include "ColorProfileManager.h"
#include "HistogramController.h"
#include "IGeneralProcessingEngine.h"
#include "ImageContainer.h"
#include "NavigatorController.h"
#include "SubImageController.h"
#include "ZoomController.h"
#include "common/UIContext.h"

#include <QJsonDocument>
#include <QSettings>
#include <filesystem>
#include <memory>

namespace corrections_test {

// The parts of a real engine that it does not own, and the thread it posts
// to: the test's own, whose event loop delivers the engine's answers.
struct EngineParts {
    QObject guiTarget;
    ui::UIContext context{&guiTarget};
    vel::plugin::logic::ColorProfileManager colorProfiles;
    vel::plugin::logic::ClippingColorsManager clipping;
};

// A real engine over an image container and view controllers of its own,
// without an image.
template <typename Engine>
class OwnPartsEngine : public Engine {
public:
    explicit OwnPartsEngine(EngineParts& parts)
        : Engine(std::make_shared<vel::plugin::logic::ImageContainer>("Test", "7", &parts.context, ""),
                 std::make_shared<vel::plugin::logic::ZoomController>(), &parts.colorProfiles,
                 std::make_shared<vel::plugin::logic::SubImageController>(), &parts.clipping,
                 std::make_shared<vel::plugin::logic::NavigatorController>(),
                 std::make_shared<vel::plugin::logic::HistogramController>(), &parts.context, "Test", "7")
    {
    }
};

class ControllerServices {
public:
    // The database and the store live in the folder. The application's
    // configuration must be set: it decides the categories.
    ControllerServices(const std::filesystem::path& folder,
                       std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine);
    ~ControllerServices();

    // A controller of the correction model over the engine, its
    // sub-controllers initialised, as the application's factory makes it.
    // With a factory, its controllers of local adjustments.
    std::shared_ptr<VelCorrectionController>
    makeController(const QJsonDocument& model,
                   std::shared_ptr<VelCorrectionController::ILocalAdjustmentsFactory> factory = nullptr);

    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine;
    std::unique_ptr<common::db::Controller> database;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<ui::settings::Settings> settings;
    ui::notification::Controller notifications;
    std::shared_ptr<ui::categories::Controller> categories;
    // Replace before making a controller to record into another history.
    std::shared_ptr<ui::history::HistoryCommandController> history;
    std::shared_ptr<ui::window::ProgressBarPopupController> progressPopup =
        std::make_shared<ui::window::ProgressBarPopupController>();
    std::shared_ptr<ui::common::MixpanelEventSender> statistics;
};

} // namespace corrections_test
