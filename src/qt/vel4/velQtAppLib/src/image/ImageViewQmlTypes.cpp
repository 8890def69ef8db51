/*
 * Registers the image view's types with QML, and has to run before any QML that imports them is
 * loaded. Most are controllers that C++ creates and QML only refers to, for their properties and
 * enumerations. They share the import VelTypes 1.0, while PinState and the histogram item have
 * imports of their own.
 */
#include "image/ImageViewQmlTypes.h"

#include "histogram/HistogramController.h"
#include "histogram/HistogramQuickItem.h"
#include "image/ImagePreviewZoneController.h"
#include "image/NavigatorUIController.h"
#include "image/PixmapImageProvider.h"
#include "image/SubImageUIController.h"
#include "image/ZoomUIController.h"
#include "luminance/LuminanceController.h"

#include <QQmlEngine>

namespace ui::image {

void registerImageViewQmlTypes()
{
    registerZoomQmlTypes();
    ImagePreviewZoneController::registerQmlTypes();
    // The class is abstract, so QML could not create it anyway; the registration makes the type
    // name known. The text is the error QML reports when it tries.
    qmlRegisterUncreatableType<NavigatorUIController>("VelTypes", 1, 0, "NavigatorUIController",
                                                      QStringLiteral("Can not create NavigatorUIController in QML"));
    qmlRegisterUncreatableType<PixmapImageProvider>("VelTypes", 1, 0, "PixmapImageProvider",
                                                    QStringLiteral("Can not create PixmapImageProvider in QML"));
    qmlRegisterUncreatableType<SubImageUIController>("VelTypes", 1, 0, "SubImageUIController",
                                                     QStringLiteral("Can not create SubImageUIController in QML"));
    // Exposes the same class's meta-object a second time, so that QML can read its enumerators
    // through the name PinState.
    qmlRegisterUncreatableMetaObject(SubImageUIController::staticMetaObject, "PinState", 1, 0, "PinState",
                                     QStringLiteral("Can not create PinState in QML"));
    // The QML name has "Type" added to the class name, so QML must use HistogramControllerType;
    // the luminance controller follows the same pattern.
    qmlRegisterUncreatableType<histogram::HistogramController>(
        "VelTypes", 1, 0, "HistogramControllerType", QStringLiteral("Can not create HistogramControllerType in QML"));
    qmlRegisterUncreatableType<luminance::LuminanceController>("VelTypes", 1, 0, "LuminanceControllerType",
                                                               QStringLiteral("Can not create LuminanceController in QML"));
    // Unlike the controllers above, this item is meant to be instantiated in QML.
    qmlRegisterType<histogram::HistogramQuickItem>("HistogramQuickItem", 1, 0, "HistogramQuickItem");
}

} // namespace ui::image
