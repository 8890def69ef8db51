#pragma once

// What a correction controller is made with, all of it real: the seeded
// filter database with the application's categories, the settings in a
// fresh store, the edit history and the progress popup; no statistics
// sender (the controller only hands it on). The history and host control
// tests use it too.

#include "categories/Controller.h"
#include "common/ApplicationConfiguration.h"
#include "corrections/VelCorrectionController.h"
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
#include <gtest/gtest.h>
#include <QSettings>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace corrections_test {

using ApplicationType = ui::common::ApplicationConfiguration::ApplicationType;

struct Application {
    ApplicationType type;
    const char* modelFile;   // in :/app/res/correctionModels
    const char* typeName;    // as stored results name the application
    const char* pluginName;  // the executable's name
    const char* historyFolder; // of :/app/res/history; "" for none
    enum { General, Hdr, Sharpening } plugin;
};

void PrintTo(const Application& application, std::ostream* out);
// The eight applications.
const std::vector<Application>& applications();
const Application& applicationOf(ApplicationType type);
std::string nameOf(const ::testing::TestParamInfo<Application>& info);

// The application's configuration, as its executable sets it.
std::shared_ptr<ui::common::ApplicationConfiguration::IConfig> makeConfig(const Application& application);
void configureApplication(const Application& application);
// Whether the configurations made from now on name the application's left
// panel, as its executable does; off, other views' suites keep the width.
void showLeftPanel(bool shown);
// Likewise for the right panels of the black-and-white and local-adjustment
// applications; the filter-stack applications' right panels are always named.
void showFixedRightPanel(bool shown);
QJsonDocument shippedCorrectionModel(const Application& application);

// The parts of a real engine that it does not own, and the thread it posts
// to: the test's own, whose event loop delivers the engine's answers.
struct EngineParts {
    QObject guiTarget;
    ui::UIContext context{&guiTarget};
    vel::plugin::logic::ColorProfileManager colorProfiles;
    vel::plugin::logic::ClippingColorsManager clipping;
};

// A real engine over an image container and view controllers of its own,
// without an image; the product names the corrections its files store.
template <typename Engine>
class OwnPartsEngine : public Engine {
public:
    explicit OwnPartsEngine(EngineParts& parts, const std::string& product = "Test")
        : Engine(std::make_shared<vel::plugin::logic::ImageContainer>(product, "7", &parts.context, ""),
                 std::make_shared<vel::plugin::logic::ZoomController>(), &parts.colorProfiles,
                 std::make_shared<vel::plugin::logic::SubImageController>(), &parts.clipping,
                 std::make_shared<vel::plugin::logic::NavigatorController>(),
                 std::make_shared<vel::plugin::logic::HistogramController>(), &parts.context, product, "7")
    {
    }
};

class ControllerServices;

// The real controller that also notes each request for its corrections and
// each state applied to it.
class RecordingController : public VelCorrectionController {
public:
    RecordingController(const QJsonDocument& model, ControllerServices& services);

    Orv::Dictionary getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag) override;
    void applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                          bool updateEngine) override;

    // (local-parameters mode, for display) of every request, in order.
    std::vector<std::pair<int, int>> requests;
    std::vector<Orv::Dictionary> applied;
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
    std::shared_ptr<RecordingController> makeRecordingController(const QJsonDocument& model);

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
