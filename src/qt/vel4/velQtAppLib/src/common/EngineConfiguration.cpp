/*
 * Builds a fresh engine configuration on each call, so a caller may change its own without
 * touching another's.
 */
#include "common/EngineConfiguration.h"

namespace vel::plugin::logic {

std::shared_ptr<Orv::Engine::Configuration> createEngineConfiguration()
{
    auto configuration = std::make_shared<Orv::Engine::Configuration>();
    configuration->version = 3;
    configuration->gpuOff = false;
    // An option not named here keeps the state its constructor gave it.
    for (const char* option : {"PixelPrimitives", "EnableStackableCorrection", "ApplyHSLLocally",
                               "DoubleExposureLinearDNG", "NewColorPipeline", "RequireVelEngine"})
        configuration->options.SetValueForKey(option, Orv::Value(true));
    return configuration;
}

} // namespace vel::plugin::logic
