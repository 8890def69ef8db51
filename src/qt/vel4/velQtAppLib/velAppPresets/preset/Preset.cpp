/*
 * Converts presets between their database rows and the form the interface uses, with the
 * parameters as JSON on one side and as a dictionary on the other.
 */
#include "preset/Preset.h"

#include "ValueToJson.h"

#include <QCoreApplication>

namespace ui::preset {

// The displayed name starts as the plain name, without translation, whatever the type.
Preset::Preset(const QString& name, const Orv::Dictionary& parameters, Type type, const QList<int>& categoryIds)
    : name(name), uiName(name), parameters(parameters), type(type), categoryIds(categoryIds)
{
}

Preset Preset::fromDbData(const ::common::db::preset::Data& row)
{
    Preset preset;
    preset.name = row.name;
    preset.isFavorite = row.isFavorite;
    preset.id = row.id;
    // Must be set before uiName below, which depends on the type.
    preset.type = row.source;
    preset.categoryIds = row.categoryIds;
    preset.lastUseTime = row.lastUseTime;
    preset.parameters = vel::valueFromJsonNode(row.dictionary).AsDictionary();
    // The shipped presets' names are the translation keys of the presets controller.
    preset.uiName = preset.type == DEFAULT
                        ? QCoreApplication::translate("ui::preset::PresetsController", row.name.toUtf8().constData())
                        : row.name;
    return preset;
}

::common::db::preset::Data Preset::toDbData() const
{
    ::common::db::preset::Data row;
    row.id = id;
    row.lastUseTime = lastUseTime;
    row.source = static_cast<::common::db::preset::Type>(type);
    row.isFavorite = isFavorite;
    // Only the untranslated name is stored; fromDbData derives uiName again, so a change of
    // language does not alter the row.
    row.name = name;
    row.dictionary = vel::ValueToJson(Orv::Value(parameters));
    row.categoryIds = categoryIds;
    return row;
}

} // namespace ui::preset
