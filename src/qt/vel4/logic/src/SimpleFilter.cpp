#include "SimpleFilter.h"

#include <set>
#include <string>

namespace vel::plugin::common {

std::shared_ptr<Orv::SimpleFilter> createSimpleFilter()
{
    static const std::set<std::string> keys = {
        "ClippingHighlightActive", "ClippingShadowActive",   "RasterizationMaskArray", "UIParams",
        "DisplayModeActive",       "DisplayModeOption",      "QuellEstimationProfile", "OutputICCForce32float",
    };
    return std::make_shared<Orv::SimpleFilter>(keys);
}

} // namespace vel::plugin::common
