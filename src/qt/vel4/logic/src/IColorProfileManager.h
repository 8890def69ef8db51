#pragma once

#include "orv/Value.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <string>

namespace vel::plugin::logic {

// The native id of a top-level window (an X11 window id; what Qt's WId holds).
using NativeWindowHandle = std::uintptr_t;

// The display color profile that previews are rendered for.
class IColorProfileManager {
public:
    // Raised on the caller's thread whenever a profile path is set, also
    // when it did not change.
    boost::signals2::signal<void()> changed;

    virtual ~IColorProfileManager() = default;
    // Uses this ICC profile file for the display; an empty path means none.
    virtual void setColorProfilePath(const std::wstring& path) = 0;
    // Takes the profile of the screen that shows the window; keeps the current
    // path when none is found. Returns the path now in use.
    virtual const std::wstring& setupColorProfileFromWindow(NativeWindowHandle window) = 0;
    // Writes the display profile keys when a display profile is set.
    virtual void addToParameters(Orv::Dictionary& parameters) const = 0;
};

} // namespace vel::plugin::logic
