#pragma once

#include "orv/Value.h"

#include <boost/signals2/signal.hpp>

namespace vel::plugin::logic {

// Whether the output preview marks clipped highlights and clipped shadows.
class IClippingColorsManager {
public:
    // Raised on the caller's thread whenever a switch is set (also to its
    // current value) and on a reset that is not silent.
    boost::signals2::signal<void()> changed;

    virtual ~IClippingColorsManager() = default;
    virtual void setHighlightClippingActive(bool active) = 0;
    virtual void setShadowClippingActive(bool active) = 0;
    // Switches both warnings off; a silent reset triggers no new render.
    virtual void resetClipping(bool silent) = 0;
    // Writes "ClippingHighlightActive" and "ClippingShadowActive".
    virtual void addToParameters(Orv::Dictionary& parameters) const = 0;
};

} // namespace vel::plugin::logic
