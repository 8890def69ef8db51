/*
 * Builds the settings, preview zone and zoom controllers that the tests share, over an INI store
 * emptied for each fixture. The settings and logic zoom exist from construction. The other two are
 * built on first call, and asking for the zoom also builds the preview zone it points to.
 */
#include "ImageViewFixture.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace imageview_test {

namespace {

QString freshStorePath()
{
    static int counter = 0;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/imageview-%1.ini").arg(++counter);
    // A file left by an earlier run would otherwise supply its values, as the counter restarts at
    // 1 with the process.
    QFile::remove(path);
    return path;
}

} // namespace

std::vector<QUrl> series(int count)
{
    std::vector<QUrl> files;
    for (int i = 1; i <= count; ++i)
        files.push_back(QUrl::fromLocalFile(QStringLiteral("/photos/img-%1.jpg").arg(i)));
    return files;
}

PreviewControllers::PreviewControllers()
    : storeObject(std::make_unique<QSettings>(freshStorePath(), QSettings::IniFormat)),
      settingsObject(std::make_unique<ui::settings::Settings>(*storeObject, QStringLiteral("imageview"))),
      logicZoomObject(std::make_shared<vel::plugin::logic::ZoomController>())
{
}

PreviewControllers::~PreviewControllers() = default;

ui::image::ImagePreviewZoneController& PreviewControllers::previewZone()
{
    if (!previewZoneObject)
        previewZoneObject = std::make_unique<ui::image::ImagePreviewZoneController>(settings());
    return *previewZoneObject;
}

ui::image::ZoomUIController& PreviewControllers::zoom()
{
    if (!zoomObject)
        zoomObject = std::make_unique<ui::image::ZoomUIController>(settings(), logicZoomObject, &previewZone());
    return *zoomObject;
}

void PreviewControllers::showImage(QSize image, QSize zone)
{
    zoom().recalculate(zone);
    zoom().setOriginalImageSize(image);
    zoom().reapplyZoom();
}

void PreviewControllers::dropControllers()
{
    // The zoom was given a raw pointer to the preview zone, so it goes first. The next zoom()
    // builds both anew over the same settings and logic zoom.
    zoomObject.reset();
    previewZoneObject.reset();
}

} // namespace imageview_test
