#pragma once

#include "IGeneralProcessingEngine.h"

namespace vel::plugin::logic {

// The HDR application's tone-mapping engine: a general engine whose
// input-side renders can come from the merged image instead.
class IToningProcessingEngine : public virtual IGeneralProcessingEngine {
public:
    // Renders nothing; the next input-side render follows the switch.
    virtual void setUseMergedInput(bool on) = 0;
};

} // namespace vel::plugin::logic
