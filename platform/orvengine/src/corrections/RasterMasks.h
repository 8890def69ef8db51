#pragma once

#include "corrections/CorrectionGroup.h"

#include <string>
#include <vector>

namespace Orv::render {

// The masks of the local adjustments that "RasterizationMaskArray" names
// (by their "Id"), drawn over the preview in red. Final renders never show
// them.
struct RasterMaskParams {
    std::vector<std::string> ids;
    bool active() const { return !ids.empty(); }
    bool shows(const std::string& id) const;
};

// The plane of the masks to draw (0..1, the largest at each pixel): the
// groups that have masks write theirs into it for the ids listed.
inline constexpr int kRasterMaskSlot = 0x3A5C0;

const CorrectionGroup& rasterMasksGroup();

} // namespace Orv::render
