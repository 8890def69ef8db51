/*
 * Counts and appends the dynamic filters that a preset adds to the current corrections. Both
 * functions read the filters through filtersOf, which gives an empty array for an empty key, so
 * without a key no limit applies and nothing is appended.
 */
#include "preset/PresetFilters.h"

#include "filter/StackLimit.h"

#include "common/DictionaryUtils.h"

namespace ui::filter {

namespace {

Orv::ValueArray filtersOf(const Orv::Dictionary& corrections, const std::string& key)
{
    if (key.empty())
        return {};
    return corrections.GetValueForKey(key).AsValueArray();
}

} // namespace

bool checkMaxFiltersReached(const Orv::Dictionary& current, const Orv::Dictionary& preset,
                            const std::string& dynamicFilterKey)
{
    const std::size_t count = filtersOf(current, dynamicFilterKey).Count() + filtersOf(preset, dynamicFilterKey).Count();
    // A sum equal to kMaxStackFilters still fits; one more shows the warning.
    if (count <= static_cast<std::size_t>(kMaxStackFilters))
        return false;
    showMaxFiltersWarning();
    return true;
}

Orv::Dictionary injectFilterValuesByKey(const Orv::Dictionary& before, const Orv::Dictionary& preset,
                                        const std::string& dynamicFilterKey)
{
    const Orv::ValueArray added = filtersOf(preset, dynamicFilterKey);
    if (added.Empty())
        return before;
    return vel::plugin::common::injectValuesByKey(before, {dynamicFilterKey}, added);
}

} // namespace ui::filter
