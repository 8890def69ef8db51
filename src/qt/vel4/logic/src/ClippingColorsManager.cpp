/*
 * Keeps the two clipping switches, calls changed() after each update and copies the switches into
 * a parameter dictionary on request. The setters call changed() even when the value stays the
 * same.
 */
#include "ClippingColorsManager.h"

namespace vel::plugin::logic {

void ClippingColorsManager::setHighlightClippingActive(bool active)
{
    highlightClippingActive = active;
    changed();
}

void ClippingColorsManager::setShadowClippingActive(bool active)
{
    shadowClippingActive = active;
    changed();
}

// With silent set, the switches are cleared without a changed() call, so the caller has to cause
// any refresh.
void ClippingColorsManager::resetClipping(bool silent)
{
    highlightClippingActive = false;
    shadowClippingActive = false;
    if (!silent)
        changed();
}

void ClippingColorsManager::addToParameters(Orv::Dictionary& parameters) const
{
    parameters.SetValueForKey("ClippingHighlightActive", Orv::Value(highlightClippingActive));
    parameters.SetValueForKey("ClippingShadowActive", Orv::Value(shadowClippingActive));
}

} // namespace vel::plugin::logic
