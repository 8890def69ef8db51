// The correction engine's configuration, in a file of its own: the
// application configuration makes it, and a program that needs only the
// application configuration (the in-app message window) then links none of
// the plug-in's engine with it.
#include "VelPlugin.h"

#include <utility>

namespace vel::plugin::logic {

std::shared_ptr<Orv::Engine::Configuration> createEngineConfiguration()
{
    auto configuration = std::make_shared<Orv::Engine::Configuration>();
    configuration->version = 3;
    Orv::Dictionary options;
    for (const char* option : {"PixelPrimitives", "EnableStackableCorrection", "ApplyHSLLocally",
                               "DoubleExposureLinearDNG", "NewColorPipeline", "RequireVelEngine"})
        options.SetValueForKey(option, Orv::Value(true));
    configuration->options = std::move(options);
    return configuration;
}

} // namespace vel::plugin::logic
