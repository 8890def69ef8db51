#pragma once

#include "orv/Value.h"

#include <boost/signals2/signal.hpp>

namespace vel::plugin::logic {

// The highlight and shadow clipping warnings of the output preview.
class IClippingColorsManager {
public:
    // Raised on the GUI thread when a clipping switch changes.
    boost::signals2::signal<void()> clippingChanged;

    virtual ~IClippingColorsManager() = default;
    // Writes "ClippingHighlightActive" and "ClippingShadowActive".
    virtual void addToParameters(Orv::Dictionary& parameters) const = 0;
};

} // namespace vel::plugin::logic
