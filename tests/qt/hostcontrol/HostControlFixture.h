#pragma once

// A host application control with recording stand-ins for the controllers it
// talks to, and, for host runs, the host plug-in's server on the loopback
// address.

#include "host/HostApplicationControl.h"

#include "../vel4/corrections/ControllerServices.h"
#include "GeneralProcessingEngine.h"

#include "IHdrProcessingEngine.h"
#include "IImageContainer.h"
#include "IVelPlugin.h"
#include "common/ApplicationConfiguration.h"
#include "statistics/MixpanelEventSender.h"
#include "history/HistoryCommandController.h"
#include "settings/Settings.h"
#include "window/ProgressBarPopupController.h"

#include <hostutils/PluginServer.h>
#include <rpc/PeerSecret.h>
#include <testsupport/LoopbackHttpServer.h>
#include <testsupport/Popups.h>
#include <testsupport/TestRoot.h>
#include <velControls/PopupController.h>

#include <QSettings>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace hostcontrol_test {

using ui::common::ApplicationConfiguration;
using ui::common::HostApplicationControl;
using hostDetector::HostInfo;
namespace rpc = orv::vel4::rpc;
namespace logic = vel::plugin::logic;

// The one isolated home of the test program (process-wide stores keep their path).
testsupport::TestRoot& root();

// What the stand-ins saw, in order, from any thread.
class Journal {
public:
    void add(std::string event);
    std::vector<std::string> events() const;

private:
    mutable std::mutex mutex;
    std::vector<std::string> m_events;
};

class FakeContainer : public logic::IImageContainer {
public:
    explicit FakeContainer(Journal& journal) : journal(journal) {}

    std::shared_ptr<Orv::PixelData> resizePixelData(logic::ImageType, const Orv::Size&, Orv::SampleType) override
    {
        return nullptr;
    }
    void setOutputPixelData(std::shared_ptr<Orv::PixelData>) override {}
    std::uint32_t getFullScale() const override { return 0; }
    std::shared_ptr<Orv::PixelData> getPixelData(logic::ImageType type) override;
    bool saveImage(const std::wstring& path, Orv::Dictionary parameters, const SaveOptions& options,
                   Orv::Progress* progress, bool nonDestructive, const std::string& applicationTypeName,
                   bool useTemporaryFile) override;
    bool saveForPhotoshop(const std::string& path) override;

    Journal& journal;
    bool saveSucceeds = true;
    std::function<void()> onSave; // runs inside a save, on the saving thread
    std::wstring savedPath;
    std::string savedForHostPath;
    bool savedNonDestructive = false;
    std::string savedTypeName;
    std::uint32_t savedJpegQuality = 0;
};

// Serves as the processing engine and as the merge engine.
class FakeEngine : public logic::IHdrProcessingEngine {
public:
    FakeEngine(Journal& journal, std::string name);

    std::uint64_t processOutputImage(std::int32_t, Orv::Dictionary, const Orv::Dictionary&,
                                     std::shared_ptr<Orv::Progress>) override
    {
        return 0;
    }
    void processFullScaleOutputImage(Orv::Dictionary, std::shared_ptr<Orv::Progress>) override {}
    void prepareResultImage(std::shared_ptr<Orv::Progress> progress, const Orv::Dictionary& parameters,
                            std::int32_t sampleType) override;
    void stop() override { journal.add(name + ".stop"); }
    std::shared_ptr<logic::IImageContainer> getImageContainer() override { return container; }
    std::shared_ptr<logic::IZoomController> getZoomController() override { return nullptr; }
    std::shared_ptr<logic::INavigatorController> getNavigatorController() override { return nullptr; }
    std::shared_ptr<logic::ISubImageController> getSubImageController() override { return nullptr; }
    Orv::Size getFullOutputSize() override { return {}; }
    logic::MergeImagesData setMergeImages(const std::vector<std::string>&,
                                          const std::shared_ptr<Orv::Progress>&) override
    {
        return {};
    }
    bool setSingleImage(Orv::Image&) override { return false; }
    bool isHdrSourceName(const std::string&) override { return false; }
    void setMergePreviewsShown(bool) override {}
    void requestInputThumbnail(const std::string&, std::int32_t, const Orv::Size&, std::uint64_t) override {}
    void setUsePreProcessedImage(bool) override {}
    Orv::ColorSpace* getInputColorProfile() override { return nullptr; }

    // Completes the render at once unless held; a held render completes on release.
    void holdRender() { held = true; }
    void releaseRender();

    Journal& journal;
    std::string name;
    std::shared_ptr<FakeContainer> container;
    Orv::Dictionary renderedParameters;

private:
    std::mutex mutex;
    bool held = false;
    std::shared_ptr<Orv::Progress> pending;
};

class FakePlugin : public logic::IVelPlugin {
public:
    std::shared_ptr<logic::IProcessingEngine> getProcessingEngine() override { return engine; }
    std::shared_ptr<logic::IHdrProcessingEngine> getMergeEngine() override { return mergeEngine; }
    std::shared_ptr<logic::IColorProfileManager> getColorProfileManager() override { return nullptr; }
    std::shared_ptr<logic::IClippingColorsManager> getClippingColorsManager() override { return nullptr; }

    std::shared_ptr<FakeEngine> engine;
    std::shared_ptr<FakeEngine> mergeEngine;
};

class FakeImageUi : public ui::image::ImageContainerUIController {
public:
    explicit FakeImageUi(Journal& journal) : ui::image::ImageContainerUIController(nullptr), journal(journal) {}
    QUrl currentFilePath() const override { return current; }
    bool isIdle() const override { return idle; }
    void saveAll() override { journal.add("saveAll"); }
    ui::image::FilesNavigator& filesNavigator() override { return navigator; }

    Journal& journal;
    QUrl current;
    bool idle = true;
    ui::image::FilesNavigator navigator;
};

// The application the configuration describes during a test.
void configureApplication(ApplicationConfiguration::ApplicationType type);

class HostControlTest : public ::testing::Test {
public:
    HostControlTest();
    ~HostControlTest() override;

    // The configured host of the run; the current file is the host's file.
    void useHost(HostInfo::HostType type, const QString& name, const QString& currentFile = QString());
    // A host plug-in's server filled for a run, and the control connected to it.
    void startHostRun(const rpc::PluginRunOptions& options = {}, bool automationSupported = true,
                      bool smartLayer = false);
    // Waits for the exit request (bounded); nullopt when none came.
    std::optional<int> awaitExit();
    // A short while of the event loop in which nothing must happen.
    void settle();
    std::vector<std::string> remoteCalls() const;
    // An edit on the open image that is not saved.
    void editImage();
    // The "Image exported" events that reached the statistics server.
    int exportedEvents() const;
    // Whether the control ended the statistics sender: an event sent now is dropped.
    bool statisticsFinished();

    Journal journal;
    std::shared_ptr<FakePlugin> plugin = std::make_shared<FakePlugin>();
    std::shared_ptr<ui::window::ProgressBarPopupController> progressPopup =
        std::make_shared<ui::window::ProgressBarPopupController>();
    // The real correction controller over one slider, "Strength" (0..100 in the UI and the engine).
    corrections_test::EngineParts parts;
    std::unique_ptr<corrections_test::ControllerServices> services;
    std::shared_ptr<VelCorrectionController> corrections;
    std::shared_ptr<FakeImageUi> imageUi = std::make_shared<FakeImageUi>(journal);
    std::shared_ptr<ui::history::HistoryCommandController> history =
        std::make_shared<ui::history::HistoryCommandController>(nullptr, QJsonDocument());
    std::unique_ptr<QSettings> store;
    std::unique_ptr<ui::settings::Settings> settings;
    // The user's save options: JPEG quality 77.
    std::unique_ptr<ui::image::ImageOptions> imageOptions;
    // The real statistics sender, reporting to a server of the test.
    testsupport::LoopbackHttpServer statisticsServer;
    std::shared_ptr<ui::common::MixpanelEventSender> statistics;
    std::unique_ptr<rpc::PluginServer> server;
    std::unique_ptr<HostApplicationControl> control;
    std::unique_ptr<QSignalSpy> exits;
};

} // namespace hostcontrol_test
