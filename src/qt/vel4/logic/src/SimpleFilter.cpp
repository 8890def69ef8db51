/*
 * Defines the one set of excluded parameter keys and builds each filter from it, so two callers
 * never share a filter object.
 */
#include "SimpleFilter.h"

namespace vel::plugin::common {

const std::set<std::string> kExcludedParameterKeys{
    "ClippingHighlightActive", "ClippingShadowActive", "RasterizationMaskArray", "UIParams",
    "DisplayModeActive",       "DisplayModeOption",    "QuellEstimationProfile", "OutputICCForce32float",
};

std::shared_ptr<Orv::SimpleFilter> createSimpleFilter()
{
    return std::make_shared<Orv::SimpleFilter>(kExcludedParameterKeys);
}

} // namespace vel::plugin::common
