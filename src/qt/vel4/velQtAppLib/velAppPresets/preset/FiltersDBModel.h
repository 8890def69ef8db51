#pragma once

#include "common/AbstractListModel.h"
#include "preset/FilterPresetsModel.h"

#include <common/db/Types.h>

#include <QMap>
#include <cstddef>
#include <memory>
#include <vector>

namespace ui::preset {

// One row of the filter list: the filter as the database gives it, and its
// presets as a model that copies of the row share.
struct FilterInfo : ::common::db::filter::Info {
    std::shared_ptr<FilterPresetsModel> presetsModel;
};

// Rows of the records, each with a presets model of its own presets.
std::vector<FilterInfo> buildFilterModelItems(const std::vector<::common::db::filter::Info>& records);

// The dynamic filters of the running application, one row each in the
// database's order (so each row's index is its row number). The model never
// calls the database: its owner writes every row it announces as changed.
class FiltersDBModel : public ui::common::AbstractListModel<std::vector<FilterInfo>> {
    Q_OBJECT

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        AppliedRole,
        CategoryIdsRole,
        IsFavoriteRole,
        SchemaRole,
        EngineKeyRole,
        IndexRole,
        PresetsModelRole,
        BasicInfoRole,
        IconUrlRole,
        LastUseTimeRole,
        IdRole,
    };

    FiltersDBModel();
    ~FiltersDBModel() override;

    // Only the category ids are writable.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void clear();
    void addFilters(const std::vector<::common::db::filter::Info>& records);
    void setLastUsingTime(int row, qint64 time);
    // Clearing a filter's star clears those of its presets too.
    void toggleFavorite(std::size_t row);
    // The applied marks of the rows in the map (row -> applied).
    void updateFiltersSelection(QMap<std::size_t, bool>& selection);
    void categoryDeleted(int categoryId);
    void copyCategoryFilters(int fromCategoryId, int toCategoryId);

private:
    // Takes a presets model's changed rows into its filter's row.
    void filterInfoUpdated(const std::weak_ptr<FilterPresetsModel>& presetsModel, const QModelIndex& topLeft,
                           const QModelIndex& bottomRight);
};

} // namespace ui::preset
