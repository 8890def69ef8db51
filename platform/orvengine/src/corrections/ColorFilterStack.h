#pragma once

#include "corrections/CorrectionGroup.h"
#include "corrections/colorfilters/BlendMask.h"
#include "corrections/colorfilters/ColorFilter.h"

#include <memory>
#include <vector>

namespace Orv::render {

// The stack of the color-filter application ("ColorLumoParams"): its
// filters in order, each with its effect and where it shows.
struct ColorFilterStack {
    struct Filter {
        colorfilters::EffectPtr effect; // null: it changes nothing, and is there for the preview of its mask
        float opacity = 1.0f; // everywhere, when it has no blend element
        std::shared_ptr<const colorfilters::BlendMask> mask;
    };
    std::vector<Filter> filters;
    int level = 0;

    bool active() const { return !filters.empty(); }
    int reach() const;
};

const CorrectionGroup& colorFilterStackGroup();

} // namespace Orv::render
