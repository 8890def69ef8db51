/*
 * Makes two polygon classes and a lazily created presets singleton known to the QML type system;
 * the call has to come before any QML that imports these modules is loaded.
 */
#include "controlPoint/LocalAdjustmentQmlTypes.h"

#include "controlPoint/LuminosityMaskPresetsController.h"
#include "controlPoint/PolygonGeometryController.h"
#include "controlPoint/PolygonQuickItem.h"

#include <QQmlEngine>

namespace ui::controlPoint {

void registerLocalAdjustmentQmlTypes()
{
    qmlRegisterType<PolygonQuickItem>("PolygonQuickItem", 1, 0, "PolygonQuickItem");
    // QML may name this type, but its instances have to come from C++.
    qmlRegisterUncreatableType<PolygonGeometryController>("PolygonGeometryController", 1, 0,
                                                          "PolygonGeometryController",
                                                          QStringLiteral("Can not create PolygonGeometryController in QML"));
    // The engine owns the one instance it makes on first use.
    qmlRegisterSingletonType<LuminosityMaskPresetsController>(
        "VelZuradezudi", 1, 0, "LuminosityMaskPresetsController",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new LuminosityMaskPresetsController; });
}

} // namespace ui::controlPoint
