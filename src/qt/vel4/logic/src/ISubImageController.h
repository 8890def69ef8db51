#pragma once

#include "orv/Geometry.h"
#include "orv/Progress.h"

#include <boost/signals2/signal.hpp>
#include <memory>

namespace vel::plugin::logic {

// The loupe: a small rectangle of the image at full or half resolution.
class ISubImageController {
public:
    // A new loupe rectangle to render, at half resolution when the flag is
    // set (GUI thread).
    boost::signals2::signal<void(bool, const std::shared_ptr<Orv::Progress>&)> renderRequested;

    virtual ~ISubImageController() = default;
    // The rectangle of the last load request, in full-resolution pixels.
    virtual const Orv::Rect& getRect() const = 0;
};

} // namespace vel::plugin::logic
