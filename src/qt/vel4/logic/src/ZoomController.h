/*
 * Keeps the current zoom level, where 0 is full size and each step up halves the scale.
 */
#pragma once

#include "IZoomController.h"

namespace vel::plugin::logic {

class ZoomController : public IZoomController {
public:
    // Stored unchecked: the upper bound comes from computeMaxScaleLevel, and the caller has to
    // apply it.
    void setScaleLevel(std::int32_t level) override { scaleLevel = level; }
    std::uint32_t getScaleLevel() const override { return static_cast<std::uint32_t>(scaleLevel); }
    std::uint32_t computeMaxScaleLevel(std::uint32_t width, std::uint32_t height, double maxScreenSide,
                                       std::uint32_t cap) const override;
    float scaleForLevel(std::int32_t level) const override;
    void resetScaleLevel() override { scaleLevel = 0; }
    void applyScaleLevel(std::int32_t level) override { scaleLevel = level; }

private:
    std::int32_t scaleLevel = 0;
};

} // namespace vel::plugin::logic
