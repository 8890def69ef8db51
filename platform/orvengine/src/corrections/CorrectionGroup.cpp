/*
 * Supplies neutral defaults for the optional hooks, so a group without a neighbourhood or extra
 * checks need not override them, and finds the plane generation a group started from.
 */
#include "corrections/CorrectionGroup.h"

#include <algorithm>

namespace Orv::render {

int Band::generationBefore(const CorrectionGroup& group) const
{
    const auto& groups = correctionGroups();
    const auto at = std::find(groups.begin(), groups.end(), &group);
    // Without a list, or for a group outside the pipeline or past the list's end, the current
    // generation serves.
    if (!inputGenerations || at == groups.end() || std::size_t(at - groups.begin()) >= inputGenerations->size())
        return planes.generation();
    const int generation = (*inputGenerations)[std::size_t(at - groups.begin())];
    return generation < 0 ? planes.generation() : generation;
}

bool CorrectionGroup::validate(const IReadableDictionary&, std::string&) const
{
    return true;
}

void CorrectionGroup::toLevel(RenderSettings&, int, const SourceImage&) const {}

int CorrectionGroup::reach(const RenderSettings&) const
{
    return 0;
}

const CorrectionGroup* CorrectionGroup::readsBandOf(const RenderSettings&) const
{
    return nullptr;
}

int CorrectionGroup::earlierReach(const RenderSettings&) const
{
    return 0;
}

bool CorrectionGroup::linear() const
{
    return false;
}

} // namespace Orv::render
