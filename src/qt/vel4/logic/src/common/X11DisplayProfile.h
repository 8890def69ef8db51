#pragma once

#include "common/ColorProfileFile.h"
#include "common/IDisplayProfileSource.h"

#include "orv/Value.h"

#include <memory>

namespace vel::plugin::logic {

// Display profiles as X11 publishes them: the ICC bytes in the property
// "_ICC_PROFILE" (first monitor) or "_ICC_PROFILE_<n>" (monitor n, counted as
// Xinerama counts) of the root window of the window's screen. The bytes are
// written to a private file whose path is handed out; the file lives until a
// different profile is found or this object ends. Without an X display (or
// with an unknown window) every lookup reports no screen.
class X11DisplayProfileSource : public IDisplayProfileSource {
public:
    Lookup profileForWindow(NativeWindowHandle window) override;

private:
    Lookup storeProfile(const Orv::ByteArray& bytes);

    std::unique_ptr<ColorProfileFile> profileFile; // the last profile found
    Orv::ByteArray profileBytes;
};

} // namespace vel::plugin::logic
