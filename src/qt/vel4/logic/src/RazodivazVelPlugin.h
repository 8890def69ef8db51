#pragma once

#include "VelPlugin.h"

namespace vel::plugin::logic {

// The plug-in of the two sharpening applications: the general engine over
// the sharpening image container.
class RazodivazVelPlugin : public VelPlugin {
public:
    class PluginFactory : public VelPlugin::PluginFactory {
    public:
        PluginFactory(const std::string& displayName, const std::string& version, IContext* context,
                      const std::string& dynamicFilterKey);
    };

    RazodivazVelPlugin(std::shared_ptr<Orv::Engine::Configuration> configuration, const std::string& displayName,
                       const std::string& version, IContext* context, const std::string& dynamicFilterKey);
};

} // namespace vel::plugin::logic
