#pragma once

#include "common/AbstractListModel.h"

#include <QJsonObject>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ui::dynamicFilter {

class FilterModel;
class ParametersModel;

using SectionList = std::vector<std::shared_ptr<ParametersModel>>;

// One rule through which a trigger item's value enables, disables, shows or
// hides other sections of the same filter.
class SpecialBehaviorInfo {
public:
    explicit SpecialBehaviorInfo(const QJsonObject& description);

    void applyBehavior(const SectionList& sections, FilterModel* model, const QVariant& value) const;

    const std::vector<std::uint64_t>& affectedSections() const { return affectedSectionIndexes; }

private:
    std::vector<std::uint64_t> affectedSectionIndexes;
    std::map<std::string, std::set<std::uint64_t>> specialSetup;
    // The flag is true for a section the current value does not list.
    std::function<void(const std::shared_ptr<ParametersModel>&, bool)> behavior;
};

} // namespace ui::dynamicFilter
