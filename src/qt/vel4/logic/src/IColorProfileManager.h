#pragma once

#include "orv/Value.h"

#include <boost/signals2/signal.hpp>

namespace vel::plugin::logic {

// The display color profile that previews are rendered for.
class IColorProfileManager {
public:
    // Raised on the GUI thread whenever a profile path is set.
    boost::signals2::signal<void()> colorProfileChanged;

    virtual ~IColorProfileManager() = default;
    // Writes the display profile keys when a custom display profile is set.
    virtual void addToParameters(Orv::Dictionary& parameters) const = 0;
};

} // namespace vel::plugin::logic
