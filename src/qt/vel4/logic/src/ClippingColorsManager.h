#pragma once

#include "IClippingColorsManager.h"

namespace vel::plugin::logic {

// Holds the two clipping-warning switches of the output preview and writes
// them into the parameters of every output preview render.
class ClippingColorsManager : public IClippingColorsManager {
public:
    void setHighlightClippingActive(bool active) override;
    void setShadowClippingActive(bool active) override;
    void resetClipping(bool silent) override;
    // Always writes both keys, false ones included.
    void addToParameters(Orv::Dictionary& parameters) const override;

private:
    bool highlightClippingActive = false;
    bool shadowClippingActive = false;
};

} // namespace vel::plugin::logic
