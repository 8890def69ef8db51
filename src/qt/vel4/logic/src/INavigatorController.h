#pragma once

#include "orv/Geometry.h"
#include "orv/Progress.h"

#include <boost/signals2/signal.hpp>
#include <memory>

#include <cstdint>

namespace vel::plugin::logic {

// The part of the image that the preview shows.
class INavigatorController {
public:
    // The navigator wants its overview image rendered (GUI thread).
    boost::signals2::signal<void(std::shared_ptr<Orv::Progress>)> navigatorImageRequested;

    virtual ~INavigatorController() = default;
    // True when the image does not fit the preview.
    virtual bool isNavigatorVisible() const = 0;
    // The shown part of the image, in full-resolution pixels.
    virtual Orv::Rect getCurrentImageRect() const = 0;
    // The level at which the navigator's overview is rendered.
    virtual std::uint32_t getScaleLevel() const = 0;
};

} // namespace vel::plugin::logic
