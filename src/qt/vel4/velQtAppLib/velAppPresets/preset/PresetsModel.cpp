/*
 * Keeps presets in one vector and changes them through the base list's helpers, each call naming
 * the roles it touches where it can. Callers mostly address a preset by its stored name, which
 * findRow turns into a row; a name that isn't found is logged and the call does nothing. The
 * category and favourite roles also accept edits through setData. Row numbers hold only until the
 * next insert, removal or reset.
 */
#include "preset/PresetsModel.h"

#include "categories/CategoryLinks.h"

#include <QDebug>
#include <stdexcept>

namespace ui::preset {

PresetsModel::PresetsModel(const std::vector<Preset>& presets)
{
    // The entries stand in the order of the Role enum, from IdRole to CorrectionsRole; a new role
    // needs its place in both. A preset without an id gives an invalid QVariant, not 0.
    roles = {
        {"idRole", [](const Preset& p) { return p.id ? QVariant(*p.id) : QVariant(); }},
        {"preset_name", [](const Preset& p) { return QVariant(p.name); }},
        {"preset_ui_name", [](const Preset& p) { return QVariant(p.uiName); }},
        {"preset_type", [](const Preset& p) { return QVariant(p.type); }},
        {"category_ids", [](const Preset& p) { return QVariant::fromValue(p.categoryIds); }},
        {"is_favorite", [](const Preset& p) { return QVariant(p.isFavorite); }},
        {"last_use_time", [](const Preset& p) { return QVariant(qlonglong(p.lastUseTime)); }},
        {"corrections", [](const Preset& p) { return QVariant(QString::fromStdString(p.parameters.StringRepr())); }},
    };
    assign(presets);
}

bool PresetsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != CategoryIdsRole && role != IsFavoriteRole) {
        qWarning() << "Unhandled role:" << role;
        return false;
    }
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    if (role == CategoryIdsRole) {
        // Converted before anything is written, so a value of the wrong kind leaves the row as it
        // was.
        const std::optional<QList<int>> converted = ui::categories::categoryIdsOf(value);
        if (!converted) {
            qWarning() << "Can't set" << role << "can't convert to QList<int>!";
            return false;
        }
        updateField(index.row(), &Preset::categoryIds, *converted, CategoryIdsRole);
        return true;
    }
    if (!value.canConvert<bool>()) {
        qWarning() << "Can't set" << role << "can't convert to bool!";
        return false;
    }
    updateField(index.row(), &Preset::isFavorite, value.toBool(), IsFavoriteRole);
    return true;
}

QModelIndex PresetsModel::append(const Preset& preset)
{
    // Taken before the insert: with 5 rows the new preset lands in row 5, and that is the index
    // returned.
    const int row = rowCount();
    insertElem(row, preset);
    return index(row, 0);
}

void PresetsModel::remove(const QString& name)
{
    const auto row = findRow(name);
    if (!row) {
        qCritical() << "Failed to remove PresetsModel element" << name;
        return;
    }
    // The end is one past the last row removed: row 3 gives 3 and 4.
    removeElems(*row, *row + 1);
}

void PresetsModel::rename(const QString& oldName, const QString& newName)
{
    const auto row = findRow(oldName);
    if (!row) {
        qCritical() << "Failed to rename PresetsModel element" << oldName;
        return;
    }
    // Both names become newName, so a preset shown under a translated name loses it here. The
    // lambda reports whether either one differed.
    updateElem(
        *row,
        [&newName](Preset& p) {
            bool changed = false;
            if (p.uiName != newName) {
                p.uiName = newName;
                changed = true;
            }
            if (p.name != newName) {
                p.name = newName;
                changed = true;
            }
            return changed;
        },
        {NameRole, UiNameRole});
}

void PresetsModel::update(const Preset& preset)
{
    const auto row = findRow(preset.name);
    if (!row) {
        qCritical() << "Failed to update PresetsModel element" << preset.name;
        return;
    }
    updateField(*row, &Preset::parameters, preset.parameters, CorrectionsRole);
}

void PresetsModel::setLastUsingTime(int row, qint64 time)
{
    // The filter proxy treats 0 as never used and hides such rows while its recent switch is on.
    updateField(row, &Preset::lastUseTime, time, LastUseTimeRole);
}

void PresetsModel::categoryDeleted(int categoryId)
{
    // An id that appears twice in one preset's list goes completely.
    updateAllElems([categoryId](Preset& p) { p.categoryIds.removeAll(categoryId); });
}

void PresetsModel::copyCategoryPresets(int sourceCategoryId, int targetCategoryId)
{
    updateElems(
        [sourceCategoryId, targetCategoryId](Preset& p) {
            return ui::categories::copyCategoryLink(p.categoryIds, sourceCategoryId, targetCategoryId);
        },
        {CategoryIdsRole});
}

Orv::Dictionary PresetsModel::getPresetParameters(const QString& name) const
{
    const auto row = findRow(name);
    if (!row) {
        qCritical() << "No preset named" << name;
        return {};
    }
    // A copy, so the caller can change it without touching the row.
    Orv::Dictionary parameters = elements[*row].parameters;
    if (parameters.Empty())
        throw std::runtime_error("Preset parameters for provided index is empty!");
    return parameters;
}

std::optional<int> PresetsModel::findRow(const QString& name) const
{
    // A linear scan with exact letter case; if two rows shared a name, the first would be found.
    for (std::size_t row = 0; row < elements.size(); ++row) {
        if (elements[row].name == name)
            return static_cast<int>(row);
    }
    return std::nullopt;
}

const Preset& PresetsModel::presetAt(int row) const
{
    return elements[row];
}

int PresetsModel::typeAt(int row) const
{
    return elements[row].type;
}

std::vector<Preset> PresetsModel::presetsOfType(Preset::Type type) const
{
    std::vector<Preset> result;
    for (const Preset& p : elements) {
        if (p.type == type)
            result.push_back(p);
    }
    return result;
}

bool PresetsModel::isNameFree(const QString& name) const
{
    // No row is exempt, so a preset's own name counts as taken: with "Soft" in the list, "soft" is
    // not free.
    for (const Preset& p : elements) {
        // A shipped preset is shown under its translated name: a user's
        // preset must not look like it either.
        if (p.name.compare(name, Qt::CaseInsensitive) == 0 || p.uiName.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

void PresetsModel::resetPresets(const std::vector<Preset>& presets)
{
    reset(presets);
}

} // namespace ui::preset
