#pragma once

#include "IColorProfileManager.h"

#include <string>

namespace vel::plugin::logic {

// Finds the ICC profile of the screen that shows a window.
class IDisplayProfileSource {
public:
    struct Lookup {
        enum class Outcome {
            Found,     // `path` names the profile file
            NoScreen,  // the window lies on no screen (or there is no display)
            NoProfile, // the screen has no usable profile
        };
        Outcome outcome = Outcome::NoScreen;
        std::wstring path;
    };

    virtual ~IDisplayProfileSource() = default;
    virtual Lookup profileForWindow(NativeWindowHandle window) = 0;
};

} // namespace vel::plugin::logic
