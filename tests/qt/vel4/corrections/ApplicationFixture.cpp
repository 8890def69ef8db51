/*
 * Sets up one application's plug-in, engine and services inside a temporary home, then renders
 * previews through them. The constructor configures the process-wide application first, creates
 * the plug-in, takes its engine, and gathers that engine's usable output results in previews.
 * renderPreview hands a controller's corrections to the engine and pumps the Qt event loop until a
 * matching entry appears in that list. The waiting therefore has to happen on the thread that runs
 * the loop, through runUntil.
 */
#include "ApplicationFixture.h"

#include "HdrVelPlugin.h"
#include "IImageContainer.h"
#include "RazodivazVelPlugin.h"
#include "VelPlugin.h"

#include "../../../platform/orvengine/EngineFixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUuid>

namespace corrections_test {

namespace {

// Built before main, so that no store of the tests lies in the real home.
testsupport::TestRoot g_root;

std::shared_ptr<vel::plugin::logic::IVelPlugin> makePlugin(const Application& application,
                                                           vel::plugin::logic::IContext* context)
{
    using namespace vel::plugin::logic;
    switch (application.plugin) {
    case Application::Hdr:
        return std::make_shared<HdrVelPlugin>(createEngineConfiguration(), application.pluginName, "7", context);
    case Application::Sharpening:
        return std::make_shared<RazodivazVelPlugin>(createEngineConfiguration(), application.pluginName, "7", context,
                                                    "");
    case Application::General:
        break;
    }
    // Reached for General applications only, since the other two cases have returned. A model
    // without this key yields an empty string, because a missing JSON value converts to one.
    const std::string dynamicFilterKey =
        shippedCorrectionModel(application).object().value("dynamicFilterKey").toString().toStdString();
    return std::make_shared<VelPlugin>(createEngineConfiguration(), application.pluginName, "7", context,
                                       dynamicFilterKey);
}

} // namespace

testsupport::TestRoot& root()
{
    return g_root;
}

ApplicationFixture::ApplicationFixture(const Application& application_) : application(application_)
{
    // Has to come first: ControllerServices, made at the end of this constructor, reads the
    // application type and the history categories from the global configuration.
    configureApplication(application);
    plugin = makePlugin(application, &parts.context);
    engine = std::dynamic_pointer_cast<vel::plugin::logic::IGeneralProcessingEngine>(plugin->getProcessingEngine());
    EXPECT_NE(engine, nullptr);
    // Results of another type, with a nonzero lowScaleAddition or without pixels are dropped here,
    // so renderPreview can dereference pixelData of an entry without checking it.
    engine->resultReady.connect([this](const vel::plugin::logic::ProcessingResults& results) {
        if (results.type == vel::plugin::logic::ImageType::Output && results.lowScaleAddition == 0 &&
            results.pixelData)
            previews.push_back(results);
    });
    // The random part of the name gives each fixture its own database and settings file, although
    // all fixtures of the process share one root.
    services = std::make_unique<ControllerServices>(
        g_root.path() / ("services-" + QUuid::createUuid().toString(QUuid::Id128).toStdString()), engine);
}

ApplicationFixture::~ApplicationFixture()
{
    services.reset();
    if (engine)
        engine->stop();
    // Delivers what is still queued while the members exist; the result handler captures this and
    // appends to previews.
    QCoreApplication::processEvents();
}

std::string writePhoto(int width, int height)
{
    const orvtest::ImagePtr image = orvtest::sceneImage(width, height);
    const std::string path =
        (g_root.path() / ("photo-" + QUuid::createUuid().toString(QUuid::Id128).toStdString() + ".tif")).string();
    Orv::ImageStatus status;
    EXPECT_TRUE(image->SaveAsTIFF(path, nullptr, {}, status, nullptr)) << status.message;
    return path;
}

bool runUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The predicate is asked before the first round, so a condition that already holds returns
    // without handling events. It is asked once more after the loop, so one fulfilled in the last
    // round still counts; it must bear repeated calls.
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

bool ApplicationFixture::openPhoto(int width, int height)
{
    engine->getImageContainer()->loadImage(writePhoto(width, height), application.typeName, nullptr, true,
                                           std::string(), false);
    QCoreApplication::processEvents();
    return engine->getImageContainer()->hasInputImage();
}

std::shared_ptr<VelCorrectionController> ApplicationFixture::makeController()
{
    return makeController(shippedCorrectionModel(application));
}

std::shared_ptr<VelCorrectionController> ApplicationFixture::makeController(const QJsonDocument& model)
{
    return services->makeController(model);
}

std::vector<std::uint8_t> ApplicationFixture::renderPreview(VelCorrectionController& controller)
{
    // Marks where this request's results start. With 3 previews before and 5 now, answer looks at
    // index 4, then 3, and never at the older ones.
    const std::size_t before = previews.size();
    auto progress = std::make_shared<Orv::Progress>();
    controller.updateEngineParameters(progress);
    // The renderer completes the progress as it ends, before its result is
    // posted, and an earlier request's result can arrive after that: only
    // the final render of this request's number (or of a newer request that
    // took its place) answers it.
    const std::uint64_t finalRender = controller.finalRenderOfCurrentCorrections();
    // The pointer leads into previews, which may reallocate when another result arrives. It is
    // therefore looked up afresh after the wait instead of being kept across event handling.
    const auto answer = [&]() -> const vel::plugin::logic::ProcessingResults* {
        for (std::size_t i = previews.size(); i > before; --i)
            if (finalRender == 0 || previews[i - 1].sequenceNumber >= finalRender)
                return &previews[i - 1];
        return nullptr;
    };
    if (!runUntil([&] { return answer() != nullptr && progress->ProgressValue() >= 1.0 - 1e-9; }))
        return {};
    const Orv::PixelData& pixels = *answer()->pixelData;
    std::vector<std::uint8_t> bytes;
    // Copies row by row, 3 bytes a pixel, so padding between rows stays out of the result: a row
    // of 240 pixels adds 720 bytes. Two renders of one size can then be compared byte for byte.
    for (int y = 0; y < pixels.Height(); ++y)
        bytes.insert(bytes.end(), pixels.Row<std::uint8_t>(y), pixels.Row<std::uint8_t>(y) + 3 * pixels.Width());
    return bytes;
}

} // namespace corrections_test
