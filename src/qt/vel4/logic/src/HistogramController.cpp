#include "HistogramController.h"

#include "vuz/Log.h"

namespace vel::plugin::logic {

void HistogramController::requestUpdate()
{
    if (!enabled) {
        VUZ_INFO("Histogram update requested in disabled state. Skipping");
        return;
    }
    updateRequested();
}

void HistogramController::setEnabled(bool newEnabled)
{
    enabled = newEnabled;
}

bool HistogramController::isEnabled() const
{
    return enabled;
}

} // namespace vel::plugin::logic
