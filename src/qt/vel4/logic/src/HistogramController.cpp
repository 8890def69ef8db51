/*
 * Gates histogram requests: while disabled they are dropped, while enabled they raise the signal
 * or, with no slot connected, set a flag for later.
 */
#include "HistogramController.h"

#include "vuz/Log.h"

namespace vel::plugin::logic {

void HistogramController::requestUpdate()
{
    if (!enabled) {
        VUZ_INFO("Histogram update requested in disabled state. Skipping");
        return;
    }
    if (updateRequested.empty()) {
        VUZ_DEBUG("Histogram update requested while nobody listens. Kept");
        unheard = true;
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

bool HistogramController::takeUnheardRequest()
{
    // Reads and clears in one atomic step, so several kept requests give a single true.
    return unheard.exchange(false);
}

} // namespace vel::plugin::logic
