/*
 * Builds the noise-reduction controller with the engine, history, zoom and navigator it works on,
 * and takes them apart again after each test. The constructor configures the application first and
 * then makes each object after those it is handed. The helpers ask the finished controller for its
 * dictionaries, or craft a noise profile to feed it.
 */
#include "ControllerFixture.h"

#include "common/ApplicationConfiguration.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstring>

namespace quellapp_test {

using corrections_test::ApplicationType;

// The comma operator runs configureApplication first and drops its result, so the application is
// configured before the engine exists. The engine is handed "parts", which is declared ahead of it
// and so already constructed.
ControllerTest::ControllerTest()
    : engine((corrections_test::configureApplication(corrections_test::applicationOf(ApplicationType::Quell)),
              std::make_shared<RecordingEngine>(parts)))
{
    services = std::make_unique<corrections_test::ControllerServices>(folder.path().toStdString(), engine);
    // Set before the correction controller is made, because that is handed this history.
    services->history = std::make_shared<ui::history::QuellHistoryCommandController>(
        engine, ui::common::ApplicationConfiguration::instance().historyCategoriesConfig());
    services->history->createStacks(1);
    logicZoom = std::make_shared<vel::plugin::logic::ZoomController>();
    logicNavigator = std::make_shared<vel::plugin::logic::NavigatorController>();
    previewZone = std::make_unique<ui::image::ImagePreviewZoneController>(*services->settings);
    zoom = std::make_unique<ui::image::ZoomUIController>(*services->settings, logicZoom, previewZone.get());
    navigator = std::make_unique<ui::image::NavigatorUIController>(logicNavigator, *zoom, *previewZone);
    owner = std::make_shared<ui::quell::CorrectionController>(
        corrections_test::shippedCorrectionModel(corrections_test::applicationOf(ApplicationType::Quell)), engine,
        zoom.get(), navigator.get(), services->history, services->progressPopup, services->statistics,
        *services->settings, services->categories, services->notifications);
    owner->initSubControllers();
    owner->noiseMeasureController().setImageNoiseInfo(
        std::make_shared<ui::quell::NoiseMeasureController::ImageNoiseInfo>());
}

ControllerTest::~ControllerTest()
{
    // Takes the objects down against the order of their making: the controller was given plain
    // pointers to zoom and navigator, and these were given the preview zone. The events still
    // queued are processed last, while the engine object exists.
    owner.reset();
    navigator.reset();
    zoom.reset();
    previewZone.reset();
    services.reset();
    engine->stop();
    QCoreApplication::processEvents();
}

Orv::Dictionary ControllerTest::corrections(bool withDisplayMode)
{
    CorrectionsRequest request{0, 1};
    return owner->getCorrections(request, QString(), withDisplayMode);
}

Orv::Dictionary ControllerTest::profile(const char* method)
{
    Orv::Dictionary p;
    p.SetValueForKey("QuellMeasureMethod", Orv::Value(std::string(method)));
    // Noise data as the engine writes them: "ONPD", version 1, 8 brightness
    // nodes, then 24 little-endian float sigmas.
    std::vector<std::uint8_t> bytes = {'O', 'N', 'P', 'D', 1, 0, 8, 0};
    // The 24 floats take 96 bytes after the 8 of the header, 104 in all. Shifting the bits fixes
    // the byte order on any machine: 0.02f is 0x3CA3D70A and is stored as 0A D7 A3 3C.
    const float sigma = 0.02f;
    std::uint32_t bits;
    std::memcpy(&bits, &sigma, sizeof bits);
    for (int i = 0; i < 24; ++i)
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
    p.SetValueForKey("QuellProfileBinaryData", Orv::Value(Orv::ByteArray(bytes)));
    return p;
}

double ControllerTest::contrastNoise() const
{
    return owner->getModelParameters(QStringLiteral("LocalAdjustmentsParamsContrast"))
        .GetValueForKey("QuellContrastNoise")
        .AsDouble();
}

} // namespace quellapp_test
