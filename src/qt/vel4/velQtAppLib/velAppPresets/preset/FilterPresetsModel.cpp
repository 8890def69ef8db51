/*
 * Holds the presets of one filter as rows and answers lookups by name, by search text and by
 * default row. The constructor fills the role table, loads the rows and then finds the default;
 * later edits arrive through setData or clearFavorites. Both change rows through the base class's
 * update helpers, and FiltersDBModel listens for the resulting dataChanged to copy the presets
 * back into the filter's own record.
 */
#include "preset/FilterPresetsModel.h"

#include "preset/Preset.h"

#include <QDebug>
#include <algorithm>
#include <stdexcept>

namespace ui::preset {

using ::common::db::filter::PresetInfo;

FilterPresetsModel::FilterPresetsModel(const std::vector<PresetInfo>& presets)
    : m_proxy(new FilterPresetModelProxy(this))
{
    m_proxy->setSourceModel(this);
    m_proxy->setDynamicSortFilter(true);
    m_proxy->sort(0, Qt::AscendingOrder);
    m_proxy->setEnableSorting(false);
    m_proxy->setSortRole(UiNameRole);
    // The roles come before the rows: the proxy orders the rows as they arrive.
    roles = {
        {"preset_name", [](const PresetInfo& p) { return QVariant(p.name); }},
        {"preset_applied", [](const PresetInfo&) { return QVariant(false); }},
        {"preset_ui_name", [](const PresetInfo& p) { return QVariant(p.uiName); }},
        {"is_favorite", [](const PresetInfo& p) { return QVariant(p.isFavorite); }},
        {"is_default", [](const PresetInfo& p) { return QVariant(p.isDefault); }},
        {"preset_type", [](const PresetInfo&) { return QVariant(int(Preset::FILTER)); }},
    };
    assign(presets);
    const auto firstDefault =
        std::find_if(elements.begin(), elements.end(), [](const PresetInfo& p) { return p.isDefault; });
    // With several defaults the first one wins; with none, find_if stops at the end, so three
    // presets without a default give index 3.
    m_defaultIndex = static_cast<int>(std::distance(elements.begin(), firstDefault));
}

bool FilterPresetsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    if (role != IsFavoriteRole && role != IsDefaultRole) {
        qWarning() << "Unhandled role" << role;
        return false;
    }
    if (!value.canConvert<bool>()) {
        qWarning() << "Can't set" << role << "can not convert to bool!";
        return false;
    }
    const int row = index.row();
    if (role == IsFavoriteRole) {
        updateField(row, &PresetInfo::isFavorite, value.toBool(), IsFavoriteRole);
        return true;
    }
    m_defaultIndex = row;
    Q_EMIT defaultIndexChanged();
    int current = 0;
    // The counter stands in for a row number, so it relies on the rows being visited from first to
    // last: for row 1 of three the flags become false, true, false, which clears the earlier
    // default as well.
    updateAllElems([&current, row](PresetInfo& p) { p.isDefault = current++ == row; });
    return true;
}

void FilterPresetsModel::clearFavorites()
{
    updateAllElems([](PresetInfo& p) { p.isFavorite = false; });
}

nlohmann::json FilterPresetsModel::getPresetParameters(const QString& name) const
{
    const auto found = std::find_if(elements.begin(), elements.end(), [&name](const PresetInfo& p) { return p.name == name; });
    if (found == elements.end()) {
        qCritical().noquote() << "Failed to get parameters for " + name + " filters element";
        return nullptr;
    }
    nlohmann::json parameters = found->dictionary;
    // For nlohmann::json, empty() holds for null as well as for {} and [], so a preset stored with
    // any of these throws, while an unknown name has already returned null above.
    if (parameters.empty())
        throw std::runtime_error("Preset parameters for provided index is empty!");
    return parameters;
}

// Looks at the displayed name, not the stored one that getPresetParameters compares. An empty text
// matches as soon as there is one preset.
bool FilterPresetsModel::anyPresetNameContains(const QString& text) const
{
    return std::any_of(elements.begin(), elements.end(),
                       [&text](const PresetInfo& p) { return p.uiName.contains(text, Qt::CaseInsensitive); });
}

} // namespace ui::preset
