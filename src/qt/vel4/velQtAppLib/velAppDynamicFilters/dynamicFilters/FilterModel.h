/*
 * Declares a list model whose rows are a filter's sections, held as elements in the base class.
 * Values go in and out as engine-value dictionaries, while an edit addresses one item by section
 * and item index. The enabled flag, the special behaviours and the two sets of adjustment ids live
 * beside the rows, so a change to how the model is loaded has to consider them too.
 */
#pragma once

#include "common/AbstractListModel.h"
#include "dynamicFilters/ParameterInfo.h"
#include "dynamicFilters/SpecialBehaviorInfo.h"
#include "filter/VelParameterInfo.h"

#include <common/db/Types.h>
#include <orv/Value.h>

#include <QAbstractListModel>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ui::dynamicFilter {

// One filter of the stack: its sections (one ParametersModel each), its
// enabled flag, the local adjustments tied to it and its special behaviours.
// Throws std::runtime_error from the constructor and reset when a section
// of the description has no "uiType".
class FilterModel : public ui::common::AbstractListModel<SectionList> {
    Q_OBJECT
    Q_PROPERTY(bool filterEnabled READ isFilterEnabled WRITE setFilterEnabled NOTIFY filterEnabledChanged)

public:
    FilterModel(const ::common::db::filter::BasicInfo& info, const ParameterInfoDependencies& dependencies,
                const Orv::Dictionary& values, std::string deactivatedKey);
    ~FilterModel() override;

    void reset(const ::common::db::filter::BasicInfo& info, const ParameterInfoDependencies& dependencies,
               const Orv::Dictionary& values);
    void fillSpecialBehavior(const QJsonObject& description);

    Orv::Dictionary getEngineValues(bool withClassicIds, bool withV2Ids) const;
    void resetEngineValues(const Orv::Dictionary& values);
    void setEngineValues(const Orv::Dictionary& values);
    void resetToDefault(bool keepLocalAdjustments);
    // Both indices are unsigned: a row of -1 from an invalid QModelIndex would turn into a huge
    // number, so it has to be caught before the call.
    void setValue(std::uint64_t sectionIndex, std::uint64_t itemIndex, const QVariant& value);
    void applySpecialBehavior();

    void readLocalAdjustmentIds(const Orv::Dictionary& values);
    // The returned reference can be written through, and such edits emit no signal.
    std::set<int>& getLocalAdjustments(bool newGeneration);
    const std::set<int>& getLocalAdjustments(bool newGeneration) const;

    bool isFilterEnabled() const { return enabled; }
    // The property system drops the returned bool; it reaches direct C++ callers alone.
    bool setFilterEnabled(bool value);

    const ::common::db::filter::BasicInfo& basicInfo() const { return info; }
    const SectionList& sections() const { return elements; }
    std::uint64_t uniqueId() const { return id; }
    // The caller shares the vector rather than getting a copy, and may keep it after the model is
    // gone.
    std::shared_ptr<std::vector<VelParameterInfo>> controlPointParameters() const { return controlPoints; }

Q_SIGNALS:
    void filterEnabledChanged();

private:
    void updateEnabledFromValues(const Orv::Dictionary& values);

    ::common::db::filter::BasicInfo info;
    bool enabled = true;
    std::string deactivatedKey;
    std::map<std::pair<std::uint64_t, std::uint64_t>, SpecialBehaviorInfo> specialBehaviors;
    std::uint64_t id = 0;
    std::set<int> v2LocalAdjustments;
    std::set<int> classicLocalAdjustments;
    std::shared_ptr<std::vector<VelParameterInfo>> controlPoints;
};

} // namespace ui::dynamicFilter
