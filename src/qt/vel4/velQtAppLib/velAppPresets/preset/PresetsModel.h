#pragma once

#include "common/AbstractListModel.h"
#include "preset/Preset.h"

#include <optional>
#include <vector>

namespace ui::preset {

// Every whole-correction preset of the running application, one row each, in
// the order given. Rows are found by exact name. The model never touches the
// database: its owner writes the rows of every dataChanged back.
class PresetsModel : public ui::common::AbstractListModel<std::vector<Preset>> {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        UiNameRole,
        TypeRole,
        CategoryIdsRole,
        IsFavoriteRole,
        LastUseTimeRole,
        CorrectionsRole,
    };

    explicit PresetsModel(const std::vector<Preset>& presets = {});

    // Only the category ids and the favourite flag are writable.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    QModelIndex append(const Preset& preset);
    void remove(const QString& name);
    void rename(const QString& oldName, const QString& newName);
    // Takes over the corrections alone; the row is found by the preset's name.
    void update(const Preset& preset);
    void setLastUsingTime(int row, qint64 time);
    void categoryDeleted(int categoryId);
    void copyCategoryPresets(int sourceCategoryId, int targetCategoryId);
    // Throws std::runtime_error when the preset's stored corrections are empty;
    // an unknown name gives an empty dictionary.
    Orv::Dictionary getPresetParameters(const QString& name) const;
    std::optional<int> findRow(const QString& name) const;
    // Rows from findRow only.
    const Preset& presetAt(int row) const;
    int typeAt(int row) const;
    std::vector<Preset> presetsOfType(Preset::Type type) const;
    // Ignores letter case, unlike every other lookup; a shipped preset holds
    // its shown name as well.
    bool isNameFree(const QString& name) const;
    void resetPresets(const std::vector<Preset>& presets);
};

} // namespace ui::preset
