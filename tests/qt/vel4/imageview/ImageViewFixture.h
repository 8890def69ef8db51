#pragma once

// The preview's controllers as an application builds them: settings over a
// store of the test's own, the compare mode, the logic zoom controller and
// the zoom on top of it; made on first use, so that a test can store values
// before the controllers read them.

#include "ZoomController.h"
#include "image/ImagePreviewZoneController.h"
#include "image/ZoomUIController.h"
#include "settings/Settings.h"

#include <testsupport/TestRoot.h>

#include <QSettings>
#include <QSize>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace imageview_test {

using ZoomLevel = ui::image::ZoomModelItem::ZoomLevel;
using Mode = ui::image::ImagePreviewZoneController::Mode;

// The isolated home of the test program.
testsupport::TestRoot& testRoot();

// The URLs of a series of that many JPEG files, "/photos/img-1.jpg" on.
std::vector<QUrl> series(int count);

class PreviewControllers : public testing::Test {
protected:
    PreviewControllers();
    ~PreviewControllers() override;

    ui::settings::Settings& settings() { return *settingsObject; }
    QSettings& store() { return *storeObject; }
    ui::image::ImagePreviewZoneController& previewZone();
    ui::image::ZoomUIController& zoom();
    vel::plugin::logic::ZoomController& logicZoom() { return *logicZoomObject; }
    // An image of that size in a preview zone of that size.
    void showImage(QSize image, QSize zone);
    // Ends the controllers (not the settings), as a window that closes.
    void dropControllers();

private:
    std::unique_ptr<QSettings> storeObject;
    std::unique_ptr<ui::settings::Settings> settingsObject;
    std::shared_ptr<vel::plugin::logic::ZoomController> logicZoomObject;
    std::unique_ptr<ui::image::ImagePreviewZoneController> previewZoneObject;
    std::unique_ptr<ui::image::ZoomUIController> zoomObject;
};

} // namespace imageview_test
