#pragma once

#include <memory>

namespace vel::plugin::logic {

class IClippingColorsManager;
class IColorProfileManager;
class IHdrProcessingEngine;
class IProcessingEngine;

// The root of one application run's logic objects, as the user interface
// sees it. Every pointer handed out must be released before the plug-in is:
// the plug-in finalises the correction engine when it goes.
class IVelPlugin {
public:
    virtual ~IVelPlugin() = default;
    virtual std::shared_ptr<IProcessingEngine> getProcessingEngine() = 0;
    // Empty except in the HDR application.
    virtual std::shared_ptr<IHdrProcessingEngine> getMergeEngine() = 0;
    virtual std::shared_ptr<IColorProfileManager> getColorProfileManager() = 0;
    virtual std::shared_ptr<IClippingColorsManager> getClippingColorsManager() = 0;
};

} // namespace vel::plugin::logic
