#pragma once

// The noise-reduction application as its window runs it, without the window:
// the real engine over generated noisy photographs opened from files with
// their camera and ISO speed, the view controllers, the profiles list over
// the seeded database, the noise-reduction history and the measurement
// controller over them.

#include "../corrections/ApplicationFixture.h"

#include "history/QuellHistoryCommandController.h"
#include "image/ImagePreviewZoneController.h"
#include "image/NavigatorUIController.h"
#include "image/ZoomUIController.h"
#include "quell/NoiseMeasureController.h"
#include "quell/ProfilesController.h"

#include "NavigatorController.h"
#include "ZoomController.h"

#include <orv/Exif.h>

#include <QRectF>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quell_test {

using ui::quell::NoiseMeasureController;
using PromptState = NoiseMeasureController::PromptState;
using ImageNoiseInfo = NoiseMeasureController::ImageNoiseInfo;

class MeasureFixture : public ::testing::Test {
protected:
    MeasureFixture();
    ~MeasureFixture() override;

    // Writes a generated photograph with this ISO speed (none in its EXIF
    // data when 0) and camera model (none when empty) and opens it; the navigator shows it fitted into a
    // preview of the image's own size. False when it does not open.
    bool openPhoto(int iso, const std::string& camera = "Synthetic Camera SG-1", int width = 480, int height = 320);
    // The same with EXIF data of the test's own, the noise at ISO 400.
    bool openPhotoWithExif(const Orv::Exif& exif, int width = 480, int height = 320);
    // Shows an image of that size, one preview pixel per image pixel.
    void showImage(QSize size);
    // Runs until the controller reports a new measurement.
    bool waitForMeasurement();
    // Replaces the current record's rectangles (normalized coordinates).
    void setRects(const std::vector<QRectF>& normalized);
    // The current record's rectangles in normalized coordinates.
    std::vector<QRectF> rects() const;
    ImageNoiseInfo& record() { return *measure->imageNoiseInfo(); }

    corrections_test::ApplicationFixture app;
    std::shared_ptr<vel::plugin::logic::ZoomController> logicZoom;
    std::shared_ptr<vel::plugin::logic::NavigatorController> logicNavigator;
    std::unique_ptr<ui::image::ImagePreviewZoneController> previewZone;
    std::unique_ptr<ui::image::ZoomUIController> zoom;
    std::unique_ptr<ui::image::NavigatorUIController> navigator;
    std::shared_ptr<ui::quell::ProfilesController> profiles;
    std::shared_ptr<ui::history::QuellHistoryCommandController> history;
    std::shared_ptr<NoiseMeasureController> measure;

private:
    bool openPhotoAt(const Orv::Exif& exif, int noiseIso, int width, int height);
};

// The luminance noise of noise data: the mean sigma over the brightnesses.
double lumaNoise(const std::vector<std::uint8_t>& noiseData);

} // namespace quell_test
