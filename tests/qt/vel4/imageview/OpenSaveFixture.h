/*
 * Builds a fresh open and save controller for each test and releases it again, together with the
 * waits that are needed because opens and saves finish through the event loop. The constructor
 * passes the container's imageLoaded signal on to the controller, so a finished load updates the
 * controller's state. A test writes a source file with generate(), starts an open or a save, and
 * then waits with opened() or saved(). edit() and shownValue() work on the same correction, and
 * events() reads back what the loopback server received. The configuration, the popups and the
 * engine's test hooks are shared by the whole process, so they are reset at both ends.
 */
#pragma once

// The open and save controller as an application builds it, over the real engine, image container,
// correction controller, history and statistics sender, with photographs
// that the sample generator writes and a statistics server of the test.

#include "ControllerServices.h"
#include "ImageViewFixture.h"
#include "PluginCoreFixtures.h"
#include "ServicesEnvironment.h"

#include "statistics/MixpanelEventSender.h"
#include "filter/VelCorrectionModel.h"
#include "image/ExifController.h"
#include "image/ImageContainerUIController.h"
#include "image/ImageOptions.h"

#include "GeneralProcessingEngine.h"
#include "VelPlugin.h"

#include <orv/Image.h>
#include <orv/Testing.h>
#include <orvengine/Engine.h>
#include <os/KnownFolders.h>

#include <testsupport/LoopbackHttpServer.h>
#include <testsupport/OrvRef.h>
#include <testsupport/Popups.h>
#include <testsupport/RunProgram.h>

#include <hostDetector/HostInfo.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <filesystem>
#include <gtest/gtest.h>

namespace imageview_test {

using namespace corrections_test;
using ui::image::ImageContainerUIController;
namespace fs = std::filesystem;

// The correction that edit() changes and shownValue() reads, both at row 0.
inline constexpr const char* kModel = "LocalAdjustmentsParamsContrast";

// A photograph of the sample generator in a folder of its own; its path.
inline fs::path generate(const fs::path& folder, const char* format, const char* depth)
{
    fs::create_directories(folder);
    const auto run = testsupport::runProgram(
        VZSAMPLES_PATH, {"--out", folder.string(), "--size", "400x300", "--format", format, "--depth", depth}, folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Only the prefix of the generated name is known here, and the first match is taken. Each
    // photograph therefore needs its own folder.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("sample-", 0) == 0)
            return entry.path();
    return {};
}

inline QUrl urlOf(const fs::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

// Runs events on the calling thread until done() holds or a minute has passed. Results arrive as
// events, so a plain sleep would never see them. done() is asked once more at the end, so a
// condition met in the last round still counts.
inline bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The files of this user's private folder whose names start so.
inline std::vector<fs::path> movedAside(const fs::path& original)
{
    std::vector<fs::path> found;
    const fs::path folder = os::privateTempFolder();
    // The name up to its first dot, so a moved file is also found when something was added after
    // the stem.
    const std::string stem = original.filename().string().substr(0, original.filename().string().find('.'));
    // The folder may not exist before anything was moved, and iterating a missing folder would
    // throw.
    if (fs::exists(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind(stem, 0) == 0)
                found.push_back(entry.path());
    return found;
}

// The decoded pixels of an image file.
inline std::vector<std::uint8_t> pixelsOf(const fs::path& file)
{
    Orv::ImageStatus status;
    const testsupport::OrvRef<Orv::Image> image(Orv::LoadFullImage(file.string(), Orv::Dictionary(), status, nullptr));
    EXPECT_TRUE(image) << file << " status " << status.code;
    // An unreadable file fails the expectation above and gives an empty vector, so the buffer is
    // never reached through a null image.
    if (!image)
        return {};
    const Orv::PixelData& pixels = image->GetPixelData();
    // Copied out, because the image is released on return. RowBytes() is the stride of a row, so
    // the size is stride times height.
    return {pixels.Buffer(), pixels.Buffer() + pixels.RowBytes() * pixels.Height()};
}

class OpenSave : public ::testing::Test {
protected:
    OpenSave()
    {
        Orv::testing::Reset();
        testsupport::closeAllPopups();
        configureApplication(applicationOf(ApplicationType::Quell));
        useHost(hostDetector::HostInfo::Standalone);
        // The loopback address is set before the statistics sender is built below, so that its
        // events go to this test's server.
        services_test::useLoopbackServices(imageview_test::testRoot(), server.authority());
        engine = std::make_shared<OwnPartsEngine<vel::plugin::logic::GeneralProcessingEngine>>(
            parts, applicationOf(ApplicationType::Quell).pluginName);
        engine->initialize(vel::plugin::logic::createEngineConfiguration());
        services = std::make_unique<ControllerServices>(folder / "services", engine);
        statistics = std::make_shared<ui::common::MixpanelEventSender>(*services->settings, "en", false);
        corrections = services->makeController(shippedCorrectionModel(applicationOf(ApplicationType::Quell)));
        options = std::make_unique<ui::image::ImageOptions>(*services->settings);
        controller = std::make_shared<ImageContainerUIController>(
            engine->getImageContainer(), services->progressPopup, engine, *options, corrections, statistics,
            services->history, std::make_shared<ui::image::ExifController>());
        // Edits go into the written pixels by default. A test that wants a TIFF to keep its
        // corrections beside the pixels switches this on.
        controller->setNonDestrWorkflow(false);
        // As the application controller does when the container reports an image.
        engine->getImageContainer()->imageLoaded.connect(
            [this](const std::string& parameters, const vel::plugin::logic::IImageContainer::LoadParams& load) {
                controller->onInputImageChanged(parameters, load.source);
            });
    }
    ~OpenSave() override
    {
        testsupport::closeAllPopups();
        // Released in reverse order of construction: the controller was built from the options,
        // corrections and statistics, and those from the services. The engine is stopped once
        // these are gone, and Finalize() comes after the engine object is released.
        controller.reset();
        options.reset();
        corrections.reset();
        statistics.reset();
        services.reset();
        engine->stop();
        engine.reset();
        Orv::Engine::Finalize();
        Orv::testing::Reset();
        // The host lives in a process-wide configuration, so a test that chose Photoshop would
        // otherwise pass it on to the next one.
        useHost(hostDetector::HostInfo::Standalone);
        fs::remove_all(folder);
    }

    // Replaces the host in the shared configuration. Any type other than Standalone gets the name
    // Photoshop.
    static void useHost(hostDetector::HostInfo::HostType type)
    {
        const QString name = type == hostDetector::HostInfo::Standalone ? "Standalone" : "Photoshop";
        ui::common::ApplicationConfiguration::instance().resetHost(hostDetector::HostInfo(name, name, type, false));
    }

    bool idle()
    {
        return waitUntil([this] { return controller->isIdle(); });
    }
    // Idle alone could also hold before an open has begun, so the path must match too. A URL that
    // is already current meets that half at once.
    bool opened(const QUrl& url)
    {
        return waitUntil([&] { return controller->isIdle() && controller->currentFilePath() == url; });
    }
    // Starts a save and waits for its end, and for the stacks marked saved.
    bool saved(const std::function<void()>& start)
    {
        bool done = false;
        // Connected before start(), since a save may announce its end before start() returns.
        const auto connection =
            QObject::connect(controller.get(), &ImageContainerUIController::imagesSaved, [&done] { done = true; });
        start();
        const bool ended = waitUntil([&] { return done && controller->isIdle(); });
        // The slot refers to the local variable done, so it must not outlive this call.
        QObject::disconnect(connection);
        // One more round for events queued behind the signal; tests ask hasUnsavedChanges()
        // straight after this returns.
        QCoreApplication::processEvents();
        return ended;
    }
    // One slider step on the image shown, as a drag from press to release.
    void edit(double value)
    {
        // The history command is created before the value changes and stored after it, so the
        // command spans the change and the history then reports unsaved changes.
        corrections->createParameterHistoryCommand(0, kModel, ui::history::HistoryCommandController::FILTER_PARAM,
                                                   true);
        corrections->setValue(0, value, kModel);
        corrections->storeHistoryCommand();
    }
    double shownValue() const
    {
        VelCorrectionModel* model = corrections->findCorrectionModel(kModel);
        return model->data(model->index(0, 0), VelCorrectionModel::CurrentValue).toDouble();
    }
    // The JSON of every statistics event that reached the server.
    std::vector<nlohmann::json> events() const
    {
        // Events still on their way would be missing from the list, so sending is finished before
        // the requests are read.
        statistics->finishSending();
        std::vector<nlohmann::json> all;
        for (const auto& request : server.requests())
            all.push_back(nlohmann::json::parse(services_test::trackedJson(request)));
        return all;
    }
    static int count(const std::vector<nlohmann::json>& events, const std::string& name)
    {
        // at() throws on an event without a name, so a malformed event fails the test instead of
        // being left out of the count.
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const auto& event) { return event.at("event") == name; }));
    }

    fs::path folder = imageview_test::testRoot().path() / "open-save";
    testsupport::LoopbackHttpServer server;
    // Declared before the engine that is built on it, so it is destroyed later.
    EngineParts parts;
    std::shared_ptr<vel::plugin::logic::GeneralProcessingEngine> engine;
    std::unique_ptr<ControllerServices> services;
    std::shared_ptr<ui::common::MixpanelEventSender> statistics;
    std::shared_ptr<VelCorrectionController> corrections;
    std::unique_ptr<ui::image::ImageOptions> options;
    std::shared_ptr<ImageContainerUIController> controller;
};

} // namespace imageview_test
