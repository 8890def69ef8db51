#pragma once

#include "orv/Geometry.h"

#include <cstdint>

namespace vel::plugin::logic {

// The part of the image that the preview shows.
class INavigatorController {
public:
    virtual ~INavigatorController() = default;
    // True when the image does not fit the preview.
    virtual bool isNavigatorVisible() const = 0;
    // The shown part of the image, in full-resolution pixels.
    virtual Orv::Rect getCurrentImageRect() const = 0;
    // The level at which the navigator's overview is rendered.
    virtual std::uint32_t getScaleLevel() const = 0;
};

} // namespace vel::plugin::logic
