/*
 * Keeps one display profile path and hands it to renders as parameters. The path comes either
 * straight from setColorProfilePath() or from a lookup for a window, which goes through the same
 * setter, so both ways end in changed(). The lookup source can be replaced through the second
 * constructor.
 */
#include "ColorProfileManager.h"

#include "common/IDisplayProfileSource.h"
#include "common/X11DisplayProfile.h"

#include "vuz/Log.h"
#include "vuz/Utf8.h"

namespace vel::plugin::logic {

ColorProfileManager::ColorProfileManager() : ColorProfileManager(std::make_shared<X11DisplayProfileSource>()) {}

ColorProfileManager::ColorProfileManager(std::shared_ptr<IDisplayProfileSource> source)
    : displayProfileSource(std::move(source))
{
}

ColorProfileManager::~ColorProfileManager() = default;

void ColorProfileManager::setColorProfilePath(const std::wstring& path)
{
    // The argument may be the very reference that setupColorProfileFromWindow() returned. The copy
    // is skipped then, but changed() still runs.
    if (&path != &colorProfilePath)
        colorProfilePath = path;
    changed();
}

const std::wstring& ColorProfileManager::setupColorProfileFromWindow(NativeWindowHandle window)
{
    const IDisplayProfileSource::Lookup found = displayProfileSource
                                                    ? displayProfileSource->profileForWindow(window)
                                                    : IDisplayProfileSource::Lookup{};
    using Outcome = IDisplayProfileSource::Lookup::Outcome;
    // A lookup that fails, or finds an empty path, keeps the previous profile and doesn't call
    // changed(). The returned reference is to the member and follows later changes.
    if (found.outcome == Outcome::Found && !found.path.empty())
        setColorProfilePath(found.path);
    else if (found.outcome == Outcome::NoScreen)
        VUZ_DEBUG("{}:{} - window does not seem to belong to any screen", __FILE__, __LINE__);
    else
        VUZ_DEBUG("{}:{} - unable to get the ICC profile from the device context", __FILE__, __LINE__);
    return colorProfilePath;
}

void ColorProfileManager::addToParameters(Orv::Dictionary& parameters) const
{
    // No key is written or removed here, so entries already in the dictionary stay.
    if (colorProfilePath.empty())
        return;
    parameters.SetValueForKey("DisplayICCProfile", Orv::Value("Custom"));
    parameters.SetValueForKey("DisplayICCProfilePath", Orv::Value(vuz::toUtf8(colorProfilePath)));
}

} // namespace vel::plugin::logic
