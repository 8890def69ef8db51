/*
 * Keeps one row per filter, where the presets exist twice: as plain records inside the filter and
 * as a FilterPresetsModel for the views. addFilters builds both from the same records and connects
 * each presets model to filterInfoUpdated, which copies changed presets back into the record.
 * Changes to a preset therefore surface as a change of the filter's row, and whoever listens to
 * this model needs no link to the presets models.
 */
#include "preset/FiltersDBModel.h"

#include "categories/CategoryLinks.h"

#include <QDebug>
#include <algorithm>

namespace ui::preset {

using ::common::db::filter::BasicInfo;
using ::common::db::filter::Info;

std::vector<FilterInfo> buildFilterModelItems(const std::vector<Info>& records)
{
    std::vector<FilterInfo> rows;
    rows.reserve(records.size());
    for (const Info& record : records) {
        FilterInfo row;
        // Assigns only the Info part of the row; the presets model is made separately from the
        // same presets, so row numbers agree between record.presets and the model.
        // filterInfoUpdated depends on that.
        static_cast<Info&>(row) = record;
        row.presetsModel = std::make_shared<FilterPresetsModel>(record.presets);
        rows.push_back(std::move(row));
    }
    return rows;
}

FiltersDBModel::FiltersDBModel()
{
    qRegisterMetaType<BasicInfo>("common::db::filter::BasicInfo");
    qRegisterMetaType<FilterPresetsModel*>("ui::preset::FilterPresetsModel*");
    // The entries stand in the order of the Role enum, and an added role belongs at the same
    // position in both. The presets model is handed out as a raw pointer that the row continues to
    // own, so it should not be kept beyond the row's life.
    roles = {
        {"filter_name", [](const FilterInfo& f) { return QVariant(f.name); }},
        {"filter_applied", [](const FilterInfo& f) { return QVariant(f.isApplied); }},
        {"categoryIds", [](const FilterInfo& f) { return QVariant::fromValue(f.categoryIds); }},
        {"is_favorite", [](const FilterInfo& f) { return QVariant(f.isFavorite); }},
        {"schema", [](const FilterInfo& f) { return QVariant(f.scheme); }},
        {"engine_key", [](const FilterInfo& f) { return QVariant(f.engineKey); }},
        {"filter_index", [](const FilterInfo& f) { return QVariant(int(f.index)); }},
        {"filter_presets_model", [](const FilterInfo& f) { return QVariant::fromValue(f.presetsModel.get()); }},
        {"filter_basic_info", [](const FilterInfo& f) { return QVariant::fromValue(BasicInfo(f)); }},
        {"filter_icon_url", [](const FilterInfo& f) { return QVariant(f.iconUrl); }},
        {"last_use_time", [](const FilterInfo& f) { return QVariant(qlonglong(f.lastUseTime)); }},
        {"filter_id", [](const FilterInfo& f) { return QVariant(f.id); }},
    };
}

FiltersDBModel::~FiltersDBModel() = default;

bool FiltersDBModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != CategoryIdsRole)
        return false;
    const std::optional<QList<int>> ids = ui::categories::categoryIdsOf(value);
    if (!ids) {
        qWarning() << "Can not convert to QList<int>!";
        return false;
    }
    if (index.isValid() && index.row() < rowCount())
        updateField<QList<int>>(index.row(), &FilterInfo::categoryIds, *ids, CategoryIdsRole);
    return true;
}

void FiltersDBModel::clear()
{
    reset();
}

void FiltersDBModel::addFilters(const std::vector<Info>& records)
{
    const std::vector<FilterInfo> rows = buildFilterModelItems(records);
    for (const FilterInfo& row : rows) {
        // The connection belongs to the presets model itself, so a shared pointer captured in the
        // lambda would keep that model alive for good.
        const std::weak_ptr<FilterPresetsModel> presets = row.presetsModel;
        connect(row.presetsModel.get(), &QAbstractItemModel::dataChanged, this,
                [this, presets](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                    filterInfoUpdated(presets, topLeft, bottomRight);
                });
    }
    // Appends copies of the rows. The copies share the presets models connected above, so the
    // connections hold for the rows in the list.
    insertElems(rowCount(), rows);
}

void FiltersDBModel::setLastUsingTime(int row, qint64 time)
{
    // The field type is spelled out because qint64 and std::int64_t can be distinct types, such as
    // long long and long on 64-bit Linux.
    updateField<std::int64_t>(row, &FilterInfo::lastUseTime, time, LastUseTimeRole);
}

void FiltersDBModel::toggleFavorite(std::size_t row)
{
    const int r = static_cast<int>(row);
    updateElem(r, [](FilterInfo& f) { f.isFavorite = !f.isFavorite; });
    // Tested after the toggle, so this runs only when the star has just been removed. Setting a
    // star leaves the presets as they are. The row must exist, as elements is indexed directly.
    if (!elements[row].isFavorite)
        elements[row].presetsModel->clearFavorites();
}

void FiltersDBModel::updateFiltersSelection(QMap<std::size_t, bool>& selection)
{
    // Rows missing from the map keep their mark, so a filter is unmarked only by an entry with
    // false.
    for (auto entry = selection.cbegin(); entry != selection.cend(); ++entry)
        updateField<bool>(static_cast<int>(entry.key()), &FilterInfo::isApplied, entry.value(), AppliedRole);
}

void FiltersDBModel::categoryDeleted(int categoryId)
{
    // Removes every occurrence of the id: {3, 5, 3} without category 3 becomes {5}.
    updateAllElems([categoryId](FilterInfo& f) { f.categoryIds.removeAll(categoryId); });
}

void FiltersDBModel::copyCategoryFilters(int fromCategoryId, int toCategoryId)
{
    updateElems(
        [fromCategoryId, toCategoryId](FilterInfo& f) {
            return ui::categories::copyCategoryLink(f.categoryIds, fromCategoryId, toCategoryId);
        },
        {CategoryIdsRole});
}

void FiltersDBModel::filterInfoUpdated(const std::weak_ptr<FilterPresetsModel>& presetsModel,
                                       const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    const std::shared_ptr<FilterPresetsModel> presets = presetsModel.lock();
    if (!presets)
        return;
    // The owner is found by pointer identity rather than by a remembered row number, which could
    // be out of date once the list has changed.
    const auto owner = std::find_if(elements.begin(), elements.end(),
                                    [&presets](const FilterInfo& f) { return f.presetsModel == presets; });
    if (owner == elements.end()) {
        qCritical() << "Uknown data model";
        return;
    }
    const int row = static_cast<int>(owner - elements.begin());
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        updateElem(row, [&presets, r](FilterInfo& f) {
            const ::common::db::filter::PresetInfo& preset = presets->elems()[static_cast<std::size_t>(r)];
            f.presets[static_cast<std::size_t>(r)] = preset;
            // A starred preset stars its filter, but the reverse does not follow: when the preset
            // loses its star, true || false leaves the filter starred. Only toggleFavorite removes
            // it.
            f.isFavorite = f.isFavorite || preset.isFavorite;
        });
    }
}

} // namespace ui::preset
