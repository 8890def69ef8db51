#pragma once

#include "IGeneralProcessingEngine.h"

#include <QMetaType>
#include <QObject>
#include <QVariant>

namespace ui {

class UiController;

namespace histogram {
class HistogramController;
}
namespace luminance {
class LuminanceController;
}
namespace settings {
class Settings;
}
namespace image {
class ImagePreviewZoneController;
class NavigatorUIController;
class SubImageUIController;
class ZoomUIController;
} // namespace image

// Builds the image view's controllers around the logic objects of an engine
// and ties each logic connection to the life of the controller it serves.
// The controllers have no parent: their askers keep guarded pointers.
class ObjectFactory : public QObject {
    Q_OBJECT

public:
    explicit ObjectFactory(UiController* owner);

    // For QML: a histogram controller over the engine the variant carries
    // (a vel::plugin::logic::IGeneralProcessingEngine*); null without one.
    Q_INVOKABLE ui::histogram::HistogramController* histogramController(QVariant processingEngine);

    luminance::LuminanceController* luminanceController(vel::plugin::logic::IProcessingEngine* engine);
    // The luminance controller may be null.
    image::ImagePreviewZoneController* previewZoneController(vel::plugin::logic::IProcessingEngine* engine,
                                                             settings::Settings& settings,
                                                             luminance::LuminanceController* luminance);
    image::ZoomUIController* zoomController(vel::plugin::logic::IProcessingEngine* engine, settings::Settings& settings,
                                            image::ImagePreviewZoneController* previewZone);
    // The luminance controller may be null.
    image::NavigatorUIController* navigatorController(vel::plugin::logic::IProcessingEngine* engine,
                                                      image::ZoomUIController* zoom,
                                                      image::ImagePreviewZoneController* previewZone,
                                                      luminance::LuminanceController* luminance);
    image::SubImageUIController* subImageController(vel::plugin::logic::IProcessingEngine* engine,
                                                    image::ZoomUIController* zoom,
                                                    image::NavigatorUIController* navigator);

    // The uncreatable types under which QML knows these controllers; once.
    static void registerTypes();

private:
    UiController* uiController;
};

} // namespace ui

// The engine travels to QML (context property "ProcessingEngine") and back
// to histogramController as this pointer; QML never owns it.
Q_DECLARE_METATYPE(vel::plugin::logic::IGeneralProcessingEngine*)
