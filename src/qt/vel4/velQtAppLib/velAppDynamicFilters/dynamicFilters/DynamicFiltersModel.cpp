/*
 * Holds the filter stack as ordered rows, each pairing a database index with a shared FilterModel.
 * The overloads that take a dictionary build the FilterModel through createFilterModel() first and
 * then pass it to the overloads that take a finished model, so a failed build leaves the rows
 * alone. setFilters() combines replacing, removing and appending to turn the stack into a given
 * list. Each FilterModel copies deactivatedKey when it is built, so the key has to be set before
 * filters are added.
 */
#include "dynamicFilters/DynamicFiltersModel.h"

#include <QDebug>
#include <algorithm>
#include <stdexcept>

namespace ui::filter {

DynamicFiltersModel::DynamicFiltersModel(std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
                                         std::shared_ptr<ui::history::HistoryCommandController> history,
                                         QPointer<ui::image::ZoomUIController> zoom,
                                         QPointer<ui::image::NavigatorUIController> navigator)
{
    dependencies.engine = std::move(engine);
    dependencies.historyController = std::move(history);
    dependencies.zoomController = std::move(zoom);
    dependencies.navigatorController = std::move(navigator);
    // The order matters: the updateElem() calls below name roles by number, Qt::UserRole + 1 for
    // modelRole and + 4 for filter_enabled. New roles belong at the end.
    roles = {
        {"modelRole", [](const DynamicFilterRow& row) { return QVariant::fromValue(row.model.get()); }},
        {"filter_name", [](const DynamicFilterRow& row) { return QVariant(row.model->basicInfo().name); }},
        {"filter_db_index",
         [](const DynamicFilterRow& row) { return QVariant(static_cast<qulonglong>(row.listIndex)); }},
        {"filter_enabled", [](const DynamicFilterRow& row) { return QVariant(row.model->isFilterEnabled()); }},
        {"engine_key", [](const DynamicFilterRow& row) { return QVariant(row.model->basicInfo().engineKey); }},
    };
}

DynamicFiltersModel::~DynamicFiltersModel() = default;

std::shared_ptr<dynamicFilter::FilterModel>
DynamicFiltersModel::createFilterModel(const ::common::db::filter::BasicInfo& info,
                                       const Orv::Dictionary& parameters) const
{
    // A malformed description must not leave through a QML-invoked slot.
    try {
        // Only std::exception and its subclasses are turned into null; callers must test the
        // result before they touch the rows.
        return std::make_shared<dynamicFilter::FilterModel>(info, dependencies, parameters, deactivatedKey);
    } catch (const std::exception& error) {
        qCritical().noquote() << "Failed to create filter" << info.engineKey << ":" << error.what();
        return nullptr;
    }
}

bool DynamicFiltersModel::insertFilter(int row, const ::common::db::filter::BasicInfo& info,
                                       const Orv::Dictionary& parameters)
{
    // A row equal to rowCount() is valid and appends. The check comes before the build, so a bad
    // row costs no model.
    if (row < 0 || row > rowCount())
        return false;
    auto model = createFilterModel(info, parameters);
    if (!model)
        return false;
    insertFilter(row, info, std::move(model));
    return true;
}

void DynamicFiltersModel::insertFilter(int row, const ::common::db::filter::BasicInfo& info,
                                       std::shared_ptr<dynamicFilter::FilterModel> filter)
{
    if (row < 0 || row > rowCount() || !filter)
        return;
    insertElem(row, {info.index, std::move(filter)});
}

void DynamicFiltersModel::replaceFilter(int row, const ::common::db::filter::BasicInfo& info,
                                        std::shared_ptr<dynamicFilter::FilterModel> filter)
{
    if (row < 0 || row >= rowCount() || !filter)
        return;
    // The range is half-open, so this removes one row. The new element then takes the same
    // position as a fresh row with its own FilterModel.
    removeElems(row, row + 1);
    insertElem(row, {info.index, std::move(filter)});
}

bool DynamicFiltersModel::addFilter(const ::common::db::filter::BasicInfo& info, const Orv::Dictionary& parameters)
{
    return insertFilter(rowCount(), info, parameters);
}

bool DynamicFiltersModel::replaceFilter(int row, const ::common::db::filter::BasicInfo& info,
                                        const Orv::Dictionary& parameters)
{
    if (row < 0 || row >= rowCount())
        return false;
    // The same database filter keeps its FilterModel, and with it the unique id and any pointer
    // held to it; only the values change. A different filter gets a new model and a new id.
    if (elements[row].listIndex == info.index) {
        updateElem(
            row,
            [&parameters](DynamicFilterRow& element) {
                element.model->setEngineValues(parameters);
                return true;
            },
            {Qt::UserRole + 1});
        return true;
    }
    // Built before the old row goes, so that a failure keeps it.
    auto model = createFilterModel(info, parameters);
    if (!model)
        return false;
    replaceFilter(row, info, std::move(model));
    return true;
}

void DynamicFiltersModel::removeFilters(int row, int count)
{
    if (count <= 0 || row < 0 || row + count > rowCount())
        return;
    removeElems(row, row + count);
}

void DynamicFiltersModel::setFilterEnabled(int row, bool enabled)
{
    if (row < 0 || row >= rowCount())
        return;
    // The lambda passes on whether the flag really changed, as FilterModel::setFilterEnabled()
    // reports it.
    updateElem(
        row, [enabled](DynamicFilterRow& element) { return element.model->setFilterEnabled(enabled); },
        {Qt::UserRole + 4});
}

void DynamicFiltersModel::moveFilter(int from, int to)
{
    // As unsigned, a negative row becomes a huge number, so one comparison rejects both ends of
    // the range.
    const auto count = static_cast<unsigned>(rowCount());
    if (from == to || static_cast<unsigned>(from) >= count || static_cast<unsigned>(to) >= count)
        return;
    // Here to is the row's final position, while Qt expects the row before which it lands, counted
    // before the move. Moving 1 to 3 therefore passes 4, and A B C D becomes A C D B.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    if (from < to)
        std::rotate(elements.begin() + from, elements.begin() + from + 1, elements.begin() + to + 1);
    else
        std::rotate(elements.begin() + to, elements.begin() + from, elements.begin() + from + 1);
    endMoveRows();
}

// Reuses rows from the top, so a record that meets the same filter at its row only updates that
// model. With three rows and four records of which the second fails, records 0, 2 and 3 end up in
// rows 0, 1 and 2.
void DynamicFiltersModel::setFilters(const std::vector<Record>& records)
{
    const int m = static_cast<int>(records.size());
    if (rowCount() > m)
        removeElems(m, rowCount());
    int row = 0;
    int record = 0;
    for (; row < rowCount() && record < m; ++record) {
        // A record that cannot be built is skipped; the next one takes the row.
        if (replaceFilter(row, records[record].second, records[record].first))
            ++row;
    }
    // Rows remain here when failed records used up the list; they belong to the old stack and must
    // go.
    if (row < rowCount())
        removeElems(row, rowCount());
    for (; record < m; ++record)
        addFilter(records[record].second, records[record].first);
}

// With the same filter stacked twice, the upper row is found; -1 means none.
int DynamicFiltersModel::rowOfFilterIndex(const ::common::db::filter::BasicInfo& info) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (elements[row].listIndex == info.index)
            return row;
    return -1;
}

// Finds the place that keeps a stack sorted by database index. For indexes 2, 5, 9, an info with 5
// gives row 1, ahead of its equal, and one with 10 gives row 3, the end.
int DynamicFiltersModel::insertionRow(const ::common::db::filter::BasicInfo& info) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (elements[row].listIndex >= info.index)
            return row;
    return rowCount();
}

int DynamicFiltersModel::rowOfUniqueId(std::uint64_t uniqueId) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (elements[row].model->uniqueId() == uniqueId)
            return row;
    return -1;
}

// Looks through both generations of ids in each row. The result 0 can stand for "none" because
// FilterModel numbers its instances from 1.
std::uint64_t DynamicFiltersModel::uniqueIdOfLocalAdjustment(int localAdjustmentId) const
{
    for (const auto& element : elements) {
        if (element.model->getLocalAdjustments(false).count(localAdjustmentId) ||
            element.model->getLocalAdjustments(true).count(localAdjustmentId))
            return element.model->uniqueId();
    }
    return 0;
}

QSet<std::uint64_t> DynamicFiltersModel::filterIndexes() const
{
    QSet<std::uint64_t> indexes;
    for (const auto& element : elements)
        indexes.insert(element.listIndex);
    return indexes;
}

std::shared_ptr<dynamicFilter::FilterModel> DynamicFiltersModel::filterModel(int row) const
{
    // The returned pointer shares ownership, so the model outlives the removal of its row for as
    // long as the caller holds it.
    return row >= 0 && row < rowCount() ? elements[row].model : nullptr;
}

::common::db::filter::BasicInfo DynamicFiltersModel::basicInfo(int row) const
{
    // A row outside the stack gives a default BasicInfo rather than an error.
    return row >= 0 && row < rowCount() ? elements[row].model->basicInfo() : ::common::db::filter::BasicInfo{};
}

} // namespace ui::filter
