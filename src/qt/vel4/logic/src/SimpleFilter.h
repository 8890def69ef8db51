#pragma once

#include "orvengine/Filter.h"

#include <memory>

namespace vel::plugin::common {

// A new filter that keeps the preview-only keys (clipping, display modes,
// masks, UI state, estimation profile, float output) away from a target.
std::shared_ptr<Orv::SimpleFilter> createSimpleFilter();

} // namespace vel::plugin::common
