/*
 * Registers classes and enumerators with Qt's process-wide QML type system, which has to happen
 * before QML importing these modules is loaded.
 */
#include "preset/PresetQmlTypes.h"

#include "preset/Preset.h"
#include "preset/PresetsFilterProxyModel.h"
#include "preset/PresetsValidator.h"
#include "preset/SizeLimiterProxyModel.h"

#include <QtQml>

namespace ui::preset {

void registerPresetQmlTypes()
{
    qmlRegisterType<PresetsValidator>("PresetsValidator", 1, 0, "PresetsValidator");
    qmlRegisterType<PresetsFilterProxyModel>("PresetsFilterProxyModel", 1, 0, "PresetsFilterProxyModel");
    qmlRegisterType<SizeLimiterProxyModel>("SizeLimiterProxyModel", 1, 0, "SizeLimiterProxyModel");
    // Registering just a meta-object gives QML its enumerators without an object to create; an
    // attempt to create one fails with the given text.
    qmlRegisterUncreatableMetaObject(Preset::staticMetaObject, "PresetType", 1, 0, "PresetType",
                                     QStringLiteral("Can not create PresetType in QML"));
    qmlRegisterUncreatableMetaObject(PresetMasks::staticMetaObject, "PresetMask", 1, 0, "PresetMask",
                                     QStringLiteral("Could not create object from namespace"));
}

} // namespace ui::preset
