#pragma once

#include <cstdint>

namespace vel::plugin::logic {

// The scale level at which the preview shows the image (2^-level of full size).
class IZoomController {
public:
    virtual ~IZoomController() = default;
    virtual std::uint32_t getScaleLevel() const = 0;
};

} // namespace vel::plugin::logic
