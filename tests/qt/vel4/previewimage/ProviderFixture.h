#pragma once

// The image provider as an application builds it: the real plug-in and its
// engine, posting to this thread, the preview zone, zoom and navigator
// controllers over the engine's logic controllers, the luminance zones of
// the shipped parameters, a preview zone item of 1000 x 800 and a QML engine
// to register the provider with.

#include "VelPlugin.h"
#include "common/UIContext.h"
#include "image/ImagePreviewZoneController.h"
#include "image/NavigatorUIController.h"
#include "image/PixmapImageProvider.h"
#include "image/ZoomUIController.h"
#include "luminance/LuminanceController.h"
#include "settings/Settings.h"

#include <QColor>
#include <QImage>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace previewimage_test {

using vel::plugin::logic::ImageType;
using vel::plugin::logic::ProcessingResults;

// A render of the covered part of the image (the whole image when empty) at
// the level, each pixel in the color of the image point it shows: what the
// engine hands over for a request of the area.
ProcessingResults renderOf(ImageType type, QSize imageSize, int level, QRect area, QRect covered,
                           const std::function<QColor(QPointF)>& colorAt);
// A render of one color.
ProcessingResults uniformRender(ImageType type, QSize imageSize, int level, QColor color, QRect area = {},
                                QRect covered = {});
// The color of the image's middle pixel (invalid for no image).
QColor middleColor(const QImage& image);
// The application's luminance zones, as shipped.
QJsonDocument shippedLuminanceParameters();
// A photograph of that size that the sample generator writes as a JPEG
// file into the test's home.
std::filesystem::path writeSamplePhotograph(int width, int height);

class ProviderFixture : public testing::Test {
protected:
    ProviderFixture();
    ~ProviderFixture() override;

    // An image of that size fitted into the preview zone, as after a load.
    void showImage(QSize imageSize);
    // Runs a change of the view whose navigator corrections do not reach the
    // provider, so that no recomposition is pending afterwards.
    void quietly(const std::function<void()>& change);
    // Registers the provider with the QML engine.
    void registerIn(QQmlEngine& engine);
    // The image the views would load from the address (registered with the
    // test's QML engine unless registered already).
    QImage imageAt(const QString& url);
    // Runs this thread's events until the condition holds; false after the time limit.
    static bool waitFor(const std::function<bool()>& condition, int milliseconds = 20000);
    // Runs this thread's events for a while.
    static void settle(int milliseconds);
    // The provider's host name, from its address.
    QString providerName() const;
    // The container loads the file; the zoom learns the image size from the
    // engine as the object factory connects it (quietly).
    void loadPhotograph(const std::filesystem::path& file);
    // The engine renders the loupe's two crops of the rectangle; returns
    // once the provider has published both.
    void renderLoupe(const Orv::Rect& rect);

    QObject guiTarget;
    ui::UIContext context{&guiTarget};
    std::shared_ptr<vel::plugin::logic::VelPlugin> plugin;
    std::shared_ptr<vel::plugin::logic::IProcessingEngine> engine;
    QTemporaryDir folder;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<ui::settings::Settings> settings;
    std::unique_ptr<ui::image::ImagePreviewZoneController> previewZone;
    std::unique_ptr<ui::image::ZoomUIController> zoom;
    std::unique_ptr<ui::image::NavigatorUIController> navigator;
    std::unique_ptr<ui::luminance::LuminanceController> luminance;
    QQuickItem previewItem;
    QQmlEngine qml;
    QQmlEngine* registeredIn = nullptr;
    std::unique_ptr<ui::image::PixmapImageProvider> provider;
};

} // namespace previewimage_test
