#pragma once

#include <cstdint>

namespace vel::plugin::logic {

// The scale level at which the preview shows the image (2^-level of full size).
// The defaults describe a view that never zooms.
class IZoomController {
public:
    virtual ~IZoomController() = default;
    virtual void setScaleLevel(std::int32_t level) { (void)level; }
    virtual std::uint32_t getScaleLevel() const = 0;
    // The coarsest useful level for an image of this size on a screen whose
    // largest side is maxScreenSide device pixels, at most cap.
    virtual std::uint32_t computeMaxScaleLevel(std::uint32_t width, std::uint32_t height, double maxScreenSide,
                                               std::uint32_t cap) const
    {
        (void)width;
        (void)height;
        (void)maxScreenSide;
        (void)cap;
        return 0;
    }
    // 2^-level.
    virtual float scaleForLevel(std::int32_t level) const
    {
        (void)level;
        return 1.0f;
    }
    virtual void resetScaleLevel() {}
    virtual void applyScaleLevel(std::int32_t level) { (void)level; }
};

} // namespace vel::plugin::logic
