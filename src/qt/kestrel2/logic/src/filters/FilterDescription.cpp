/*
 * Frees the palette's sections and looks up entries by host event id, both over the raw-pointer
 * lists the sections hold.
 */
#include "filters/FilterDescription.h"

void deleteSections(FilterSections& sections)
{
    for (FilterDescriptionList* section : sections) {
        if (!section)
            continue;
        for (FilterDescription* entry : section->filters)
            delete entry;
        delete section;
    }
    sections.clear();
}

std::pair<int, int> findFilter(const FilterSections& sections, std::uint64_t eventId)
{
    // The upper half is dropped first: 0x100000005 looks for 5. Null entries are skipped, not
    // taken as an end.
    const auto wanted = static_cast<std::uint32_t>(eventId);
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const auto& filters = sections[s]->filters;
        for (std::size_t i = 0; i < filters.size(); ++i) {
            if (filters[i] && filters[i]->filterEventID == wanted)
                return {int(s), int(i)};
        }
    }
    return {-1, -1};
}
