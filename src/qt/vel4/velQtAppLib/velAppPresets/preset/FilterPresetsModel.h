#pragma once

#include "common/AbstractListModel.h"
#include "preset/FilterPresetModelProxy.h"

#include <common/db/Types.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace ui::preset {

// The stored parameter sets of one dynamic filter, in database order, with a
// proxy that searches and orders them for QML. Exactly one row is the
// default once the user picked one.
class FilterPresetsModel : public ui::common::AbstractListModel<std::vector<::common::db::filter::PresetInfo>> {
    Q_OBJECT
    Q_PROPERTY(ui::preset::FilterPresetModelProxy* proxy READ proxy CONSTANT)
    Q_PROPERTY(int defaultIndex READ defaultIndex NOTIFY defaultIndexChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        AppliedRole,
        UiNameRole,
        IsFavoriteRole,
        IsDefaultRole,
        TypeRole,
    };

    explicit FilterPresetsModel(const std::vector<::common::db::filter::PresetInfo>& presets);

    // The favourite flag, and the default: any value makes the row the default.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    FilterPresetModelProxy* proxy() const { return m_proxy; }
    // The row of the default preset; the row count when none is.
    int defaultIndex() const { return m_defaultIndex; }

    void clearFavorites();
    // Throws std::runtime_error when the stored parameters are empty; an
    // unknown name gives null.
    nlohmann::json getPresetParameters(const QString& name) const;
    bool anyPresetNameContains(const QString& text) const;

Q_SIGNALS:
    void defaultIndexChanged();

private:
    FilterPresetModelProxy* m_proxy = nullptr;
    int m_defaultIndex = 0;
};

} // namespace ui::preset
