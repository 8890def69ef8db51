// Randomisation of the filter stack.
#include "dynamicFilters/DynamicFilterListController.h"

#include "dynamicFilters/ParametersModel.h"
#include "preset/FiltersDBController.h"

namespace ui::filter {

namespace {
constexpr std::size_t kMaxDraw = 2147483647;
}

// Levels other than Full keep the stack and redraw values only in the enabled sections of enabled
// filters. Full calls reset() and then adds a random set of database filters.
void DynamicFilterListController::randomize(dynamicFilter::random::Level level)
{
    if (level != dynamicFilter::random::Full) {
        for (int row = 0; row < model.rowCount(); ++row) {
            const auto filter = model.filterModel(row);
            if (!filter->isFilterEnabled())
                continue;
            for (const auto& section : filter->sections())
                if (section->isEnabled())
                    section->randomizeValues(level);
            // Runs after the section loop, because the special behavior reads a section's current
            // value.
            filter->applySpecialBehavior();
        }
        return;
    }
    reset();
    const int count = filtersDB ? filtersDB->filtersCount() : 0;
    if (count <= 0)
        return;
    std::vector<BasicInfo> taken;
    // A draw whose low bits are all clear takes nothing: draw again, so
    // that the stack is never left empty.
    while (taken.empty()) {
        const auto r = static_cast<std::uint32_t>(dynamicFilter::random::Generator::instance().index(kMaxDraw) + 1);
        // Bit i % 32 of r decides on filter i; the modulo keeps the shift below 32, the width of
        // the mask. With r = 5 and four filters, filters 0 and 2 are taken; with 40 filters, also
        // 32 and 34.
        for (int i = 0; i < count; ++i)
            if (r & (1u << (i % 32)))
                taken.push_back(filtersDB->basicInfoAt(i));
    }
    addFilters(taken);
}

void DynamicFilterListController::addFilters(const std::vector<BasicInfo>& infos)
{
    QMap<size_t, bool> selection;
    std::vector<BasicInfo> added;
    for (const BasicInfo& info : infos) {
        // A filter that cannot be built is skipped and gets neither a filterAdded signal nor a
        // place in the selection.
        if (!model.addFilter(info, {}))
            continue;
        added.push_back(info);
        Q_EMIT filterAdded(model.rowCount() - 1);
    }
    updateRemoveFilterBlocked();
    updateActiveFilter(model.rowCount() - 1, false);
    for (const BasicInfo& info : added) {
        Q_EMIT filterRecentlyUsed(static_cast<int>(info.index));
        selection.insert(static_cast<size_t>(info.index), true);
    }
    Q_EMIT selectedFiltersChanged(selection);
}

} // namespace ui::filter
