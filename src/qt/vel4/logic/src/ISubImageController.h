#pragma once

#include "orv/Geometry.h"

namespace vel::plugin::logic {

// The loupe: a small rectangle of the image at full or half resolution.
class ISubImageController {
public:
    virtual ~ISubImageController() = default;
    // The rectangle of the last load request, in full-resolution pixels.
    virtual const Orv::Rect& getRect() const = 0;
};

} // namespace vel::plugin::logic
