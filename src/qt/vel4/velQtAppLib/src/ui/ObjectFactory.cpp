/*
 * Builds the UI controllers for a processing engine and connects each to that engine's signals.
 * Finished results arrive through the one resultReady signal, and its handlers choose by type what
 * they act on. Some controllers need others: zoom takes the preview zone, the navigator takes
 * both, and the sub-image controller takes zoom and navigator, so they have to be created in that
 * order. registerTypes() makes the controller classes known to QML, which can refer to them but
 * not create them.
 */
#include "ui/ObjectFactory.h"

#include "IImageContainer.h"
#include "ProcessingResults.h"
#include "common/ApplicationConfiguration.h"
#include "common/Utils.h"
#include "histogram/HistogramController.h"
#include "image/ImageContainerUIController.h"
#include "image/ImagePreviewZoneController.h"
#include "luminance/LuminanceDrawer.h"
#include "image/NavigatorUIController.h"
#include "image/PixmapImageProvider.h"
#include "image/SubImageUIController.h"
#include "image/ZoomUIController.h"
#include "luminance/LuminanceController.h"
#include "ui/UiController.h"

#include <QDebug>
#include <QQmlEngine>
#include <QScreen>

namespace ui {

namespace {

using vel::plugin::logic::IGeneralProcessingEngine;
using vel::plugin::logic::IProcessingEngine;
using vel::plugin::logic::ImageType;
using vel::plugin::logic::ProcessingResults;

// True only for a full output whose pixel buffer exists and reports an ok status. The null check
// has to precede the status check.
bool hasValidOutputImage(const ProcessingResults& results)
{
    return results.type == ImageType::Output && results.pixelData && results.pixelData->Status == Orv::kPixelDataStatusOk;
}

// Connects a logic signal for as long as the controller lives.
template <typename Signal, typename Handler>
void connectFor(QObject* controller, Signal& signal, Handler handler)
{
    // The handlers capture the bare controller pointer, so a connection that outlived the
    // controller would call into a destroyed object.
    common::disconnectOnDestroyed(controller, signal.connect(std::move(handler)));
}

} // namespace

// The owner is kept as a plain pointer that zoomController() and subImageController() dereference,
// so it has to be alive when they are called.
ObjectFactory::ObjectFactory(UiController* owner) : QObject(nullptr), uiController(owner) {}

histogram::HistogramController* ObjectFactory::histogramController(QVariant processingEngine)
{
    // Stays null both for a variant of another type and for one that holds a null pointer; either
    // way the caller gets null and a critical log line.
    IGeneralProcessingEngine* engine = nullptr;
    if (processingEngine.canConvert<IGeneralProcessingEngine*>())
        engine = processingEngine.value<IGeneralProcessingEngine*>();
    if (!engine) {
        qCritical() << "expected instance of IGeneralProcessingEngine";
        return nullptr;
    }
    auto* controller = new histogram::HistogramController(engine->getHistogramController());
    connectFor(controller, engine->getImageContainer()->imageAboutToLoad, [controller] {
        controller->restoreShownState();
    });
    // Histogram data travels in the options of the result, not in its pixel data.
    connectFor(controller, engine->resultReady, [controller](ProcessingResults results) {
        if (results.type == ImageType::Histogram)
            controller->setHistogram(results.options);
    });
    return controller;
}

luminance::LuminanceController* ObjectFactory::luminanceController(IProcessingEngine* engine)
{
    auto* controller =
        new luminance::LuminanceController(common::ApplicationConfiguration::instance().luminanceParams());
    // The luminance state is reset before the next image comes in, not after it has loaded.
    connectFor(controller, engine->getImageContainer()->imageAboutToLoad, [controller] { controller->reset(); });
    return controller;
}

image::ImagePreviewZoneController* ObjectFactory::previewZoneController(IProcessingEngine* engine,
                                                                        settings::Settings& settings,
                                                                        luminance::LuminanceController* luminance)
{
    auto* controller = new image::ImagePreviewZoneController(settings);
    connectFor(controller, engine->getImageContainer()->imageLoaded,
               [controller](const std::string&, const auto&) { Q_EMIT controller->inputImageUpdated(); });
    connectFor(controller, engine->resultReady, [controller](ProcessingResults results) {
        // An output without valid pixels matches neither branch, so no update is announced for it.
        if (hasValidOutputImage(results))
            Q_EMIT controller->outputImageUpdated();
        else if (results.type == ImageType::Input)
            Q_EMIT controller->inputImageUpdated();
    });
    // The luminance controller is optional. When there is one, a changed overlay counts as a
    // changed output image, since the picture shown has to be drawn again.
    if (luminance)
        connectFor(controller, luminance->drawer()->overlayChanged,
                   [controller] { Q_EMIT controller->outputImageUpdated(); });
    return controller;
}

image::ZoomUIController* ObjectFactory::zoomController(IProcessingEngine* engine, settings::Settings& settings,
                                                       image::ImagePreviewZoneController* previewZone)
{
    auto* controller = new image::ZoomUIController(settings, engine->getZoomController(), previewZone);
    // The controller is the context object, so Qt drops this connection when the controller is
    // destroyed.
    connect(uiController, &UiController::screenDpiChanged, controller, [controller](QScreen* screen) {
        controller->setDevicePixelRatio(screen->devicePixelRatio());
        // Set again after the ratio, so that the unchanged level is handled with the new screen's
        // ratio.
        controller->setZoomLevel(controller->zoomLevel());
    });
    connectFor(controller, engine->getImageContainer()->imageLoaded,
               [controller, engine](const std::string&, const auto&) {
                   // Asked for when the signal arrives, so it is the size for the image just
                   // loaded; the zoom is reapplied only after that size is set.
                   const Orv::Size size = engine->getFullOutputSize();
                   controller->setOriginalImageSize(QSize(size.width, size.height));
                   controller->reapplyZoom();
               });
    connectFor(controller, engine->resultReady, [controller](ProcessingResults results) {
        // The scale is taken from valid outputs alone, so loupe, navigator and histogram results
        // leave the preview scale as it is.
        if (hasValidOutputImage(results))
            controller->setPreviewScaleLevel(results.scale);
    });
    return controller;
}

image::NavigatorUIController* ObjectFactory::navigatorController(IProcessingEngine* engine,
                                                                 image::ZoomUIController* zoom,
                                                                 image::ImagePreviewZoneController* previewZone,
                                                                 luminance::LuminanceController* luminance)
{
    // Zoom and preview zone are dereferenced here and must not be null, unlike the luminance
    // controller below.
    auto* controller = new image::NavigatorUIController(engine->getNavigatorController(), *zoom, *previewZone);
    connectFor(controller, engine->resultReady, [controller](ProcessingResults results) {
        // A new output makes the navigator refresh its background; a result of type Navigator only
        // announces that the background is ready. Refreshing on the second as well would answer
        // each finished background with another refresh.
        if (hasValidOutputImage(results))
            controller->refreshBackgroundImage();
        else if (results.type == ImageType::Navigator)
            Q_EMIT controller->backgroundImageReady();
    });
    connectFor(controller, engine->getImageContainer()->imageAboutToLoad, [controller] { controller->resetNavigator(); });
    if (luminance)
        connectFor(controller, luminance->drawer()->overlayChanged, [controller] { controller->refreshBackgroundImage(); });
    return controller;
}

image::SubImageUIController* ObjectFactory::subImageController(IProcessingEngine* engine, image::ZoomUIController* zoom,
                                                               image::NavigatorUIController* navigator)
{
    // Binds references to the zoom controller and the owner's screen watcher, so neither may be
    // null.
    auto* controller =
        new image::SubImageUIController(engine->getSubImageController(), *zoom, *uiController->screenChangedWatcher());
    connectFor(controller, engine->getImageContainer()->imageLoaded,
               [controller, navigator, zoom](const std::string&, const auto&) {
                   // An enabled navigator gives the centre of the visible part. Otherwise the
                   // middle of the zoomed image is used, in integer division: 800 by 601 gives
                   // (400, 300).
                   const QPoint position = navigator->enabled()
                                               ? navigator->visibleImageCentre()
                                               : QPoint(zoom->zoomedImageSize().width() / 2,
                                                        zoom->zoomedImageSize().height() / 2);
                   // The pin and the last shown request belong to the previous image, so both are
                   // cleared before the view is centred on the new one.
                   controller->setPinState(image::SubImageUIController::Unpinned);
                   controller->forgetShownRequest();
                   controller->centreOnNewImage(position);
               });
    connectFor(controller, engine->resultReady, [controller](ProcessingResults results) {
        const bool loupe = results.type == ImageType::LoupeOutput || results.type == ImageType::LoupeInput;
        // Reported for both loupe types, even without pixel data; the second argument tells
        // whether any came. It runs before the update signals below, so their receivers find the
        // controller already informed.
        if (loupe)
            controller->cropRendered(results.type == ImageType::LoupeInput, results.pixelData != nullptr);
        // A new full output reloads the sub-image's rectangle, while a loupe result only announces
        // the side it belongs to, output or input.
        if (hasValidOutputImage(results))
            controller->reloadRect();
        else if (results.type == ImageType::LoupeOutput)
            Q_EMIT controller->subImageOutputDataUpdated();
        else if (results.type == ImageType::LoupeInput)
            Q_EMIT controller->subImageInputDataUpdated();
    });
    return controller;
}

void ObjectFactory::registerTypes()
{
    image::registerZoomQmlTypes();
    // The pointer argument only carries the type for deduction and is never dereferenced, which is
    // why the calls below pass a null one.
    const auto uncreatable = [](auto* type, const char* uri, const char* name, const char* reason) {
        using T = std::remove_pointer_t<decltype(type)>;
        qmlRegisterUncreatableType<T>(uri, 1, 0, name, QString::fromLatin1(reason));
    };
    uncreatable(static_cast<luminance::LuminanceController*>(nullptr), "VelTypes", "LuminanceControllerType",
                "Can not create LuminanceController in QML");
    uncreatable(static_cast<histogram::HistogramController*>(nullptr), "VelTypes", "HistogramControllerType",
                "Can not create HistogramControllerType in QML");
    uncreatable(static_cast<image::ImagePreviewZoneController*>(nullptr), "VelTypes", "ImagePreviewZoneController",
                "Can not create ImagePreviewZoneController in QML");
    uncreatable(static_cast<image::NavigatorUIController*>(nullptr), "VelTypes", "NavigatorUIController",
                "Can not create NavigatorUIController in QML");
    uncreatable(static_cast<image::SubImageUIController*>(nullptr), "VelTypes", "SubImageUIController",
                "Can not create SubImageUIController in QML");
    uncreatable(static_cast<image::PixmapImageProvider*>(nullptr), "VelTypes", "PixmapImageProvider",
                "Can not create PixmapImageProvider in QML");
    uncreatable(static_cast<image::ImageContainerUIController*>(nullptr), "VelTypes", "ImageContainerUIController",
                "Can not create ImageContainerUIController in QML");
    // Registers the meta-object rather than the class, which gives QML the enum values under the
    // name PinState in a module of their own.
    qmlRegisterUncreatableMetaObject(image::SubImageUIController::staticMetaObject, "PinState", 1, 0, "PinState",
                                     QStringLiteral("Can not create PinState in QML"));
    // The same class as under VelTypes, registered a second time so that its enums can also be
    // reached through the name PreviewZoneMode.
    uncreatable(static_cast<image::ImagePreviewZoneController*>(nullptr), "PreviewZoneMode", "PreviewZoneMode",
                "Can not create PreviewZoneMode in QML");
}

} // namespace ui
