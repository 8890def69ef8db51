/*
 * Runs the noise measurement controller over a real engine, an undo history and a profiles list,
 * and feeds it generated noisy photographs. Opening a photograph renders it, saves it as a TIFF
 * file, loads that through the engine's image container and then fits the view to it. Tests then
 * wait for a measurement, or set and read rectangles on the record of the active image. The
 * controller has to be attached to the history before stacks are created, and it is released
 * before the objects it was built on.
 */
#include "MeasureFixture.h"

#include "../../../platform/orvengine/EngineFixtures.h"

#include "common/ApplicationConfiguration.h"

#include "IImageContainer.h"

#include <samplegen/Render.h>

#include <QCoreApplication>
#include <QUuid>
#include <algorithm>
#include <cstring>

namespace quell_test {

using corrections_test::ApplicationType;

MeasureFixture::MeasureFixture()
    : app(corrections_test::applicationOf(ApplicationType::Quell)),
      logicZoom(std::make_shared<vel::plugin::logic::ZoomController>()),
      logicNavigator(std::make_shared<vel::plugin::logic::NavigatorController>()),
      previewZone(std::make_unique<ui::image::ImagePreviewZoneController>(*app.services->settings)),
      zoom(std::make_unique<ui::image::ZoomUIController>(*app.services->settings, logicZoom, previewZone.get())),
      navigator(std::make_unique<ui::image::NavigatorUIController>(logicNavigator, *zoom, *previewZone))
{
    profiles = std::make_shared<ui::quell::ProfilesController>(*app.services->settings, app.services->categories,
                                                                app.services->notifications);
    history = std::make_shared<ui::history::QuellHistoryCommandController>(
        app.engine, ui::common::ApplicationConfiguration::instance().historyCategoriesConfig());
    measure = std::make_shared<NoiseMeasureController>(app.engine, history, navigator.get(), *app.services->settings,
                                                       profiles);
    // Attached before the first stack is created, because the history hands records only to a
    // controller it already knows; the other way round, the first image would start without its
    // measurement being set up.
    measure->attachToHistory();
    history->createStacks(1);
}

MeasureFixture::~MeasureFixture()
{
    measure.reset();
    history.reset();
    profiles.reset();
    // Handles events still queued while the application and the view controllers exist; those
    // members are destroyed only after this body.
    QCoreApplication::processEvents();
}

bool MeasureFixture::openPhoto(int iso, const std::string& camera, int width, int height)
{
    Orv::Exif exif;
    if (iso > 0)
        exif.SetValue(Orv::Exif::kMetaDataIsoSpeedRatingKey, Orv::Value(std::uint32_t(iso)));
    if (!camera.empty())
        exif.SetValue(Orv::Exif::kMetaDataModelKey, Orv::Value(camera));
    // The noise never falls below ISO 100, whatever the EXIF data says: 0 writes no speed and
    // renders at 100, 50 writes 50 and renders at 100, 1600 uses 1600 for both.
    return openPhotoAt(exif, std::max(iso, 100), width, height);
}

bool MeasureFixture::openPhotoWithExif(const Orv::Exif& exif, int width, int height)
{
    return openPhotoAt(exif, 400, width, height);
}

bool MeasureFixture::openPhotoAt(const Orv::Exif& exif, int noiseIso, int width, int height)
{
    samplegen::RenderOptions options;
    options.width = width;
    options.height = height;
    options.noise.iso = noiseIso;
    const orvtest::ImagePtr image = orvtest::frameImage(samplegen::render(options), exif);
    // A fresh UUID gives each photograph its own path, so a test can open several without
    // overwriting one.
    const std::string path = (corrections_test::root().path() /
                              ("noisy-" + QUuid::createUuid().toString(QUuid::Id128).toStdString() + ".tif"))
                                 .string();
    Orv::ImageStatus status;
    if (!image->SaveAsTIFF(path, nullptr, {}, status, nullptr))
        return false;
    const auto container = app.engine->getImageContainer();
    container->loadImage(path, "Quell", nullptr, true, std::string(), false);
    // Lets events posted by the load run before the view gets the new size. Success is then judged
    // by whether the container holds an input image.
    QCoreApplication::processEvents();
    showImage({width, height});
    return container->hasInputImage();
}

void MeasureFixture::showImage(QSize size)
{
    // The preview takes the image's own size first, so that reapplying the zoom at the end fits it
    // one to one.
    zoom->recalculate(size);
    zoom->setOriginalImageSize(size);
    zoom->reapplyZoom();
}

bool MeasureFixture::waitForMeasurement()
{
    // Counts only from this call on: a measurement reported earlier is not seen, so call this
    // before the events that deliver it have run.
    QSignalSpy measured(measure.get(), &NoiseMeasureController::noiseMeasuredChanged);
    return corrections_test::runUntil([&] { return measured.count() > 0; });
}

void MeasureFixture::setRects(const std::vector<QRectF>& normalized)
{
    // The order of the rectangles is kept, and an empty list hands over an empty array.
    Orv::ValueArray array;
    for (const QRectF& r : normalized) {
        Orv::Dictionary entry;
        entry.SetValueForKey("x", Orv::Value(r.x()));
        entry.SetValueForKey("y", Orv::Value(r.y()));
        entry.SetValueForKey("width", Orv::Value(r.width()));
        entry.SetValueForKey("height", Orv::Value(r.height()));
        array.Append(Orv::Value(entry));
    }
    measure->setRectsFromValueArray(array);
}

std::vector<QRectF> MeasureFixture::rects() const
{
    std::vector<QRectF> result;
    // Needs a current record, which the stack created in the constructor provides.
    for (const auto& info : measure->imageNoiseInfo()->model->elems())
        result.push_back(info.rect);
    return result;
}

double lumaNoise(const std::vector<std::uint8_t>& noiseData)
{
    // "ONPD", version, node count, then the sigmas of Y at the 8 nodes first.
    if (noiseData.size() != 104 || std::memcmp(noiseData.data(), "ONPD", 4) != 0)
        return -1.0;
    double sum = 0.0;
    for (int node = 0; node < 8; ++node) {
        float sigma = 0.0f;
        // The sigmas fill bytes 8 to 39, four for each node. Copying avoids reading a float from
        // an address that may not be aligned for it. Sigmas of 1 to 8 would add up to 36 and give
        // 4.5.
        std::memcpy(&sigma, noiseData.data() + 8 + 4 * node, 4);
        sum += sigma;
    }
    return sum / 8.0;
}

} // namespace quell_test
