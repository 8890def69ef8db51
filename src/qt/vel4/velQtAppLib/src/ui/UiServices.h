#pragma once

#include <memory>

class QSettings;
class VelCorrectionController;

namespace common {
class TaskQueue;
namespace db {
class Controller;
}
} // namespace common

namespace vel::plugin::logic {
class IGeneralProcessingEngine;
class IVelPlugin;
} // namespace vel::plugin::logic

namespace ui {

class ObjectFactory;
class UIContext;
class ViewControllerKeeper;

namespace categories {
class Controller;
}
namespace common {
class HostApplicationControl;
class MixpanelEventSender;
} // namespace common
namespace history {
class HistoryCommandController;
}
namespace image {
class ExifController;
class ImageContainerUIController;
class ImagePreviewZoneController;
class NavigatorUIController;
class SubImageUIController;
class ZoomUIController;
} // namespace image
namespace lastEdit {
class Controller;
}
namespace notification {
class Controller;
}
namespace preset {
class PresetsController;
}
namespace settings {
class Settings;
}
namespace window {
class ProgressBarPopupController;
}

// The parts of an application's object graph that the application
// controller builds and its subclasses and factory build on. The controller
// owns them all; a part is null until it has been made. The correction
// controller's factory sees the parts above `corrections`, the presets'
// factory every part but the presets; the subclasses see them all.
struct UiServices {
    ::common::TaskQueue* taskQueue = nullptr;
    QSettings* qSettings = nullptr;
    const ::common::db::Controller* database = nullptr;
    ObjectFactory* objects = nullptr;
    UIContext* uiContext = nullptr;
    std::shared_ptr<vel::plugin::logic::IVelPlugin> plugin;
    // The plug-in's engine.
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine;
    settings::Settings* settings = nullptr;
    notification::Controller* notifications = nullptr;
    std::shared_ptr<categories::Controller> categories;
    std::shared_ptr<window::ProgressBarPopupController> progressBar;
    // Owns the view controllers a subclass makes with the object factory.
    ViewControllerKeeper* viewControllers = nullptr;
    image::ImagePreviewZoneController* previewZone = nullptr;
    image::ZoomUIController* zoom = nullptr;
    image::NavigatorUIController* navigator = nullptr;
    image::SubImageUIController* subImage = nullptr;
    std::shared_ptr<history::HistoryCommandController> history;
    std::shared_ptr<common::MixpanelEventSender> statistics;

    std::shared_ptr<VelCorrectionController> corrections;
    std::shared_ptr<image::ExifController> exif;
    std::shared_ptr<image::ImageContainerUIController> imageContainer;
    common::HostApplicationControl* hostControl = nullptr;
    // Made once the views can be published (init).
    std::shared_ptr<lastEdit::Controller> lastEdit;
    std::shared_ptr<preset::PresetsController> presets;
};

} // namespace ui
