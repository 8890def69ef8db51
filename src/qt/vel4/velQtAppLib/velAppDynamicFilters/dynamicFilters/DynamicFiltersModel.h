#pragma once

#include "common/AbstractListModel.h"
#include "dynamicFilters/FilterModel.h"

#include <QSet>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ui::filter {

struct DynamicFilterRow {
    std::uint64_t listIndex = 0;
    std::shared_ptr<dynamicFilter::FilterModel> model;
    bool operator==(const DynamicFilterRow& other) const
    {
        return listIndex == other.listIndex && model == other.model;
    }
};

// The filter stack: one row per stacked filter, each with its FilterModel.
// The controller is its only writer. A filter whose description cannot be
// built adds no row, and a replacement that cannot be built keeps the old row.
class DynamicFiltersModel : public ui::common::AbstractListModel<std::vector<DynamicFilterRow>> {
    Q_OBJECT

public:
    using Record = std::pair<Orv::Dictionary, ::common::db::filter::BasicInfo>;

    DynamicFiltersModel(std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
                        std::shared_ptr<ui::history::HistoryCommandController> history,
                        QPointer<ui::image::ZoomUIController> zoom,
                        QPointer<ui::image::NavigatorUIController> navigator);
    ~DynamicFiltersModel() override;

    // Each returns false, with a critical log line, when the filter model
    // could not be built; the rows are then as before.
    bool insertFilter(int row, const ::common::db::filter::BasicInfo& info, const Orv::Dictionary& parameters);
    bool addFilter(const ::common::db::filter::BasicInfo& info, const Orv::Dictionary& parameters);
    bool replaceFilter(int row, const ::common::db::filter::BasicInfo& info, const Orv::Dictionary& parameters);
    // With a model built beforehand (createFilterModel), so that the caller
    // can refuse a change before it announces it.
    void insertFilter(int row, const ::common::db::filter::BasicInfo& info,
                      std::shared_ptr<dynamicFilter::FilterModel> filter);
    void replaceFilter(int row, const ::common::db::filter::BasicInfo& info,
                       std::shared_ptr<dynamicFilter::FilterModel> filter);
    // Null, with a critical log line, when the description cannot be built.
    std::shared_ptr<dynamicFilter::FilterModel> createFilterModel(const ::common::db::filter::BasicInfo& info,
                                                                  const Orv::Dictionary& parameters) const;
    void removeFilters(int row, int count);
    void setFilterEnabled(int row, bool enabled);
    void moveFilter(int from, int to);
    // Records that cannot be built are left out.
    void setFilters(const std::vector<Record>& records);

    int rowOfFilterIndex(const ::common::db::filter::BasicInfo& info) const;
    int insertionRow(const ::common::db::filter::BasicInfo& info) const;
    int rowOfUniqueId(std::uint64_t uniqueId) const;
    std::uint64_t uniqueIdOfLocalAdjustment(int localAdjustmentId) const;
    QSet<std::uint64_t> filterIndexes() const;

    void setDeactivatedKey(const std::string& key) { deactivatedKey = key; }
    void setCorrectionController(const std::weak_ptr<IVelCorrectionController>& controller)
    {
        dependencies.correctionController = controller;
    }

    std::shared_ptr<dynamicFilter::FilterModel> filterModel(int row) const;
    ::common::db::filter::BasicInfo basicInfo(int row) const;

private:
    dynamicFilter::ParameterInfoDependencies dependencies;
    std::string deactivatedKey;
};

} // namespace ui::filter
