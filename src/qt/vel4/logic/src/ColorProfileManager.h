#pragma once

#include "IColorProfileManager.h"

#include <memory>
#include <string>

namespace vel::plugin::logic {

class IDisplayProfileSource;

// Holds the display profile that previews are rendered for: a file set
// explicitly or the profile of the screen that shows the main window.
class ColorProfileManager : public IColorProfileManager {
public:
    // Screen profiles come from the X server.
    ColorProfileManager();
    explicit ColorProfileManager(std::shared_ptr<IDisplayProfileSource> displayProfileSource);
    ~ColorProfileManager() override;

    void setColorProfilePath(const std::wstring& path) override;
    const std::wstring& setupColorProfileFromWindow(NativeWindowHandle window) override;
    // "DisplayICCProfile" = "Custom" and "DisplayICCProfilePath" = the path in
    // UTF-8; nothing while no path is set.
    void addToParameters(Orv::Dictionary& parameters) const override;

private:
    std::shared_ptr<IDisplayProfileSource> displayProfileSource;
    std::wstring colorProfilePath;
};

} // namespace vel::plugin::logic
