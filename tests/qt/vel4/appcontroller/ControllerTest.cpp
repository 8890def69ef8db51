// The controller's object graph: what the factories make, the coalesced
// navigator refresh, the export notices, the exit path, the batching of
// files handed to the running application and the teardown in order.
#include "AppControllerFixture.h"

#include "HdrUiController.h"
#include "HdrVelPlugin.h"
#include "IGeneralProcessingEngine.h"
#include "ProcessingResults.h"
#include "VelPlugin.h"
#include "common/ApplicationConfiguration.h"
#include <hostDetector/HostInfo.h>
#include "corrections/VelCorrectionController.h"
#include "history/HdrHistoryCommandController.h"
#include "history/HistoryCommandController.h"
#include "preset/PresetsController.h"
#include "image/ExifController.h"
#include "image/ImageContainerUIController.h"
#include "lastEdit/Controller.h"
#include "image/ImagePreviewZoneController.h"
#include "image/NavigatorUIController.h"
#include "image/SubImageUIController.h"

#include <testsupport/QtMessageCapture.h>

#include <QCoreApplication>
#include <QFileOpenEvent>
#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <typeinfo>

namespace appcontroller_test {
namespace {

using vel::plugin::logic::ImageType;
using vel::plugin::logic::ProcessingResults;

TEST_F(ControllerFixture, DefaultFactoryMakesTheGeneralProducts)
{
    EXPECT_EQ(typeid(*controller->services().plugin), typeid(vel::plugin::logic::VelPlugin));
    EXPECT_EQ(typeid(*controller->services().history), typeid(ui::history::HistoryCommandController));
    EXPECT_EQ(typeid(*controller->services().corrections), typeid(VelCorrectionController));
    EXPECT_EQ(typeid(*controller->services().exif), typeid(ui::image::ExifController));
    // Shared from the start: the sub-controllers take weak references to it.
    EXPECT_EQ(controller->services().corrections->weak_from_this().lock(), controller->services().corrections);
}

// The presets and last-edit controllers need the finished graph: init makes them.
TEST_F(ControllerFixture, InitMakesThePresetsAndLastEditControllers)
{
    EXPECT_EQ(controller->services().presets, nullptr);
    start();
    ASSERT_NE(controller->services().presets, nullptr);
    EXPECT_EQ(typeid(*controller->services().presets), typeid(ui::preset::PresetsController));
    EXPECT_NE(controller->services().lastEdit, nullptr);
    EXPECT_NE(engine->rootContext()->contextProperty("ImageRefreshController").value<QObject*>(), nullptr);

    // The presets' thumbnails follow the proportion of each loaded image.
    QSignalSpy proportion(controller->services().presets.get(), &ui::preset::PresetsController::imageProportionChanged);
    Q_EMIT controller->services().imageContainer->imageLoadedChanged();
    EXPECT_EQ(proportion.count(), 1);
}

TEST_F(ControllerFixture, HdrFactoryMakesTheHdrPluginAndHistory)
{
    ui::HdrUiController::HdrUiControllerFactory hdr;
    QObject target;
    ui::UIContext context(&target);
    const auto plugin = hdr.createPlugin(context);
    EXPECT_EQ(typeid(*plugin), typeid(vel::plugin::logic::HdrVelPlugin));
    const auto history = hdr.createHistoryController(plugin);
    EXPECT_EQ(typeid(*history), typeid(ui::history::HdrHistoryCommandController));
    plugin->getProcessingEngine()->stop();
}

// Counts the refreshes the navigator's requests make, and that each reaches
// the engine (its input renders' results).
TEST_F(ControllerFixture, NavigatorRequestsWithinFiveMsMakeOneRefresh)
{
    auto engine = std::dynamic_pointer_cast<vel::plugin::logic::IGeneralProcessingEngine>(
        controller->services().plugin->getProcessingEngine());
    const auto loaded = engine->getImageContainer()->loadImage(
        generatedPhoto(testRoot().path() / "navigator").string(), "Tamber", nullptr, true, std::string(), false);
    ASSERT_EQ(loaded.status.code, 0) << loaded.status.message;
    engine->connectSignals();
    int inputs = 0;
    const boost::signals2::scoped_connection counted = engine->resultReady.connect([&](ProcessingResults results) {
        if (results.type == ImageType::Input)
            ++inputs;
    });
    // Until the engine has been quiet for a while: the load's own renders are done.
    const auto settle = [&] {
        for (int seen = -1; seen != inputs;) {
            seen = inputs;
            QTest::qWait(400);
        }
    };
    settle();
    auto& timer = controller->navigatorRefreshTimer();
    // The refreshes themselves: how many results one refresh brings back
    // depends on how busy the machine is.
    int refreshes = 0;
    const QMetaObject::Connection fired = QObject::connect(&timer, &DelayTimer::timeout, [&] { ++refreshes; });

    // A refresh is done once the timer has fired and stopped; its render
    // reaches the engine when an input result comes back after it.
    const auto refreshed = [&](int expected, int before, const char* what) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return refreshes >= expected && !timer.isActive(); }, 60000));
        EXPECT_EQ(refreshes, expected) << what;
        EXPECT_TRUE(QTest::qWaitFor([&] { return inputs > before; }, 60000)) << "the refresh reaches the engine";
    };

    int before = inputs;
    for (int i = 0; i < 3; ++i)
        Q_EMIT controller->services().navigator->imageUpdateRequested();
    EXPECT_TRUE(timer.isActive());
    refreshed(1, before, "a burst makes one refresh");

    before = inputs;
    Q_EMIT controller->services().navigator->imageUpdateRequested();
    EXPECT_TRUE(timer.isActive()) << "a request after the refresh starts a new wait";
    refreshed(2, before, "a burst costs what one request costs");
    QObject::disconnect(fired);
}

TEST_F(ControllerFixture, EachFinishedExportIsNotified)
{
    start();
    for (const char* name : {"ExportController", "QuickExportController"}) {
        auto* exporter =
            qobject_cast<ui::image::ExportController*>(engine->rootContext()->contextProperty(name).value<QObject*>());
        ASSERT_NE(exporter, nullptr) << name;
        controller->services().notifications->deleteNotification();
        Q_EMIT exporter->exportFinished(QStringLiteral("a.jpg"));
        EXPECT_EQ(controller->services().notifications->model().message(), QStringLiteral("Image a.jpg is exported"));
        EXPECT_EQ(controller->services().notifications->model().type(), ui::notification::Model::Type(0));
    }
}

TEST_F(ControllerFixture, HostExitRequestEndsTheEventLoopWithItsCode)
{
    Q_EMIT controller->services().hostControl->applicationExitRequested(3);
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 3);
}

TEST_F(ControllerFixture, FilesHandedOverWithin500MsOpenAsOneBatch)
{
    start();
    const QList<QUrl> files{QUrl::fromLocalFile("/photos/a.jpg"), QUrl::fromLocalFile("/photos/b.jpg"),
                            QUrl::fromLocalFile("/photos/c.jpg")};
    // Handed over one after another, with the window's events in between:
    // none opens before the batch's time is out.
    for (const QUrl& file : files) {
        QFileOpenEvent event(file);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(controller->opened.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->opened.empty(); }, 2000));
    EXPECT_EQ(controller->opened, (std::vector<QList<QUrl>>{files}));
    EXPECT_EQ(ui::common::ApplicationConfiguration::instance().host().currentFilePath(), "/photos/a.jpg");

    QFileOpenEvent later(QUrl::fromLocalFile("/photos/d.jpg"));
    QCoreApplication::sendEvent(QCoreApplication::instance(), &later);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->opened.size() == 2; }, 2000));
    EXPECT_EQ(controller->opened.back(), QList<QUrl>{QUrl::fromLocalFile("/photos/d.jpg")});
}

// A host of the plug-in's type without a connection (incomplete paste
// arguments leave the host so): an image that loads asks the host nothing,
// and nothing of the host's corrections is applied.
TEST_F(ControllerFixture, ImageLoadedWithoutHostConnectionAsksNoHost)
{
    auto& configuration = ui::common::ApplicationConfiguration::instance();
    const hostDetector::HostInfo before = configuration.host();
    configuration.resetHost(hostDetector::HostInfo("Photoshop", "Photoshop", hostDetector::HostInfo::Photoshop, true));
    ASSERT_FALSE(controller->services().hostControl->isConnected());
    QSignalSpy preprocessed(controller->services().imageContainer.get(),
                            &ui::image::ImageContainerUIController::imagePreprocessed);
    testsupport::QtMessageCapture messages;
    EXPECT_NO_THROW(controller->onInputImageChanged(std::string(), {}));
    configuration.resetHost(before);
    // Every call that asks the host throws without a connection: none was made.
    for (const auto& [type, text] : messages.messages()) {
        EXPECT_FALSE(text.contains(QStringLiteral("host corrections"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("not being connected"))) << text.toStdString();
    }
    EXPECT_EQ(preprocessed.count(), 0) << "no host corrections were applied";
}

TEST_F(ControllerFixture, StopTasksStopsTheEngineBeforeTheQueue)
{
    testsupport::QtMessageCapture messages;
    controller->stopTasks();
    const std::vector<QString> expected{"started", "stopping queue", "disconnecting Slots", "finished"};
    std::vector<QString> seen;
    for (const auto& [type, text] : messages.messages())
        if (std::find(expected.begin(), expected.end(), text) != expected.end())
            seen.push_back(text);
    EXPECT_EQ(seen, expected);
}

// The QML engine takes the image providers with it; the controller must
// not delete them again. Without an engine it deletes them itself. The
// sanitizer build reports a second deletion and a leak alike.
TEST_F(ControllerFixture, ProvidersAreDeletedOnceWhoeverOwnsThem)
{
    {
        ProbeController neverStarted(*store, *database);
    }
    start();
    tearDownInOrder();
    EXPECT_EQ(controller, nullptr);
}

// The factory's controllers follow the engine's results by their type.
TEST_F(ControllerFixture, ViewControllersFollowResultsByType)
{
    auto* preview = controller->services().previewZone;
    auto* navigator = controller->services().navigator;
    auto* loupe = controller->services().subImage;
    QSignalSpy inputs(preview, &ui::image::ImagePreviewZoneController::inputImageUpdated);
    QSignalSpy outputs(preview, &ui::image::ImagePreviewZoneController::outputImageUpdated);
    QSignalSpy background(navigator, &ui::image::NavigatorUIController::backgroundImageReady);
    QSignalSpy loupeInput(loupe, &ui::image::SubImageUIController::subImageInputDataUpdated);
    QSignalSpy loupeOutput(loupe, &ui::image::SubImageUIController::subImageOutputDataUpdated);
    auto engine = controller->services().plugin->getProcessingEngine();

    const auto emitResult = [&](ImageType type, std::shared_ptr<Orv::PixelData> pixels) {
        ProcessingResults results;
        results.type = type;
        results.pixelData = std::move(pixels);
        engine->resultReady(results);
    };
    auto invalid = std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 0, 8, "");
    auto valid = std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 8, 8, "");
    ASSERT_NE(invalid->Status, Orv::kPixelDataStatusOk);
    ASSERT_EQ(valid->Status, Orv::kPixelDataStatusOk);

    emitResult(ImageType::Output, nullptr);
    emitResult(ImageType::Output, invalid);
    EXPECT_EQ(outputs.count(), 0) << "no output without valid pixels";
    emitResult(ImageType::Output, valid);
    EXPECT_EQ(outputs.count(), 1);
    emitResult(ImageType::Input, nullptr);
    EXPECT_EQ(inputs.count(), 1) << "an input result counts without pixels";
    emitResult(ImageType::Navigator, nullptr);
    EXPECT_EQ(background.count(), 1);
    emitResult(ImageType::LoupeInput, nullptr);
    emitResult(ImageType::LoupeOutput, nullptr);
    EXPECT_EQ(loupeInput.count(), 1);
    EXPECT_EQ(loupeOutput.count(), 1);
}

} // namespace
} // namespace appcontroller_test
