#pragma once

#include "orvengine/Filter.h"

#include <memory>
#include <set>
#include <string>

namespace vel::plugin::common {

// The preview-only keys (clipping, display modes, masks, UI state,
// estimation profile, float output) that histogram, result and preset
// thumbnail renders never receive.
extern const std::set<std::string> kExcludedParameterKeys;

// A new filter over kExcludedParameterKeys; a caller may add keys to its own.
std::shared_ptr<Orv::SimpleFilter> createSimpleFilter();

} // namespace vel::plugin::common
