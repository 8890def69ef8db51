#pragma once

// The preview section in the application's own main window, as the real
// application controller loads it (the widgets' fixture, with the view
// module of the preview tests), with generated photographs opened by the
// controller and rendered by the engine stand-in, and the input the preview
// takes: wheel events by device and mouse drags.

#include "WidgetsFixture.h"

#include "image/ImagePreviewZoneController.h"
#include "image/NavigatorUIController.h"
#include "image/PixmapImageProvider.h"
#include "image/ZoomUIController.h"

#include <QImage>
#include <QInputDevice>
#include <QPointF>
#include <QPointingDevice>
#include <QUrl>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace previewarea_test {

using widgets_test::findItem;

class PreviewFixture : public widgets_test::WidgetsFixture {
protected:
    explicit PreviewFixture(ui::common::ApplicationConfiguration::ApplicationType type =
                                ui::common::ApplicationConfiguration::Tamber,
                            std::shared_ptr<ui::UiController::UiControllerFactory> factory = nullptr);
    PreviewFixture(ui::common::ApplicationConfiguration::ApplicationType type, ControllerMaker make);

    // The main window at that size, its preview section made (as wide as
    // the window unless side panels share it).
    QQuickWindow* preview(int width = 1000, int height = 700);
    // The preview section of the main view.
    QQuickItem* section() const;
    // The item of that object name in the main window.
    QQuickItem* item(const QString& objectName) const;
    // A generated photograph ("WxH", "tiff" or "jpeg").
    std::filesystem::path photo(const std::string& size, const std::string& format = "tiff");
    // Opens it and waits until its output is on screen.
    void open(const std::filesystem::path& file);
    // Waits for the next output image the provider publishes after `url`.
    bool waitForOutputAfter(const QString& url);
    // The picture the provider serves under that URL.
    QImage served(const QString& url) const;
    // The image item showing the output, or null.
    QQuickItem* outputImage() const;
    QPointF centreOf(const QQuickItem* item) const;
    // Waits for the next frame, by which the layouts have settled.
    bool nextFrame();
    // The window as the X server shows it after the next frame, also kept
    // in the working folder under that name.
    QImage screenShot(const char* keepAs);

    // A wheel event at the scene point from a device of that type.
    void wheel(QPointF scene, QInputDevice::DeviceType device, QPoint angleDelta);
    // A left-button drag through the scene points, in steps.
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int steps = 8);

    QQuickWindow* window() const { return mainWindow; }
    // The next run of the application; preview() shows its main window.
    void restart();

    ui::image::PixmapImageProvider* provider = nullptr;
    ui::image::ZoomUIController* zoom = nullptr;
    ui::image::NavigatorUIController* navigator = nullptr;
    ui::image::ImagePreviewZoneController* zone = nullptr;

private:
    void takeControllers();

    QQuickWindow* mainWindow = nullptr;
    std::map<QInputDevice::DeviceType, std::unique_ptr<QPointingDevice>> devices;
};

} // namespace previewarea_test
