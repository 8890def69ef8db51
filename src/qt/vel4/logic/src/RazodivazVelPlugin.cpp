/*
 * Sets up VelPlugin with a factory whose image containers are RazodivazImageContainer objects;
 * past that choice, all behaviour is the base class's.
 */
#include "RazodivazVelPlugin.h"

#include "RazodivazImageContainer.h"

#include <utility>

namespace vel::plugin::logic {

RazodivazVelPlugin::PluginFactory::PluginFactory(const std::string& displayName, const std::string& version,
                                                 IContext* context, const std::string& dynamicFilterKey)
    : VelPlugin::PluginFactory(displayName, context, dynamicFilterKey, [&](const std::string& product) {
          return std::make_shared<RazodivazImageContainer>(product, version, context, dynamicFilterKey);
      })
{
}

// The factory is a temporary made for the base constructor; configuration is a by-value
// shared_ptr, so moving it on spares a reference-count change.
RazodivazVelPlugin::RazodivazVelPlugin(std::shared_ptr<Orv::Engine::Configuration> configuration,
                                       const std::string& displayName, const std::string& version,
                                       IContext* context, const std::string& dynamicFilterKey)
    : VelPlugin(std::move(configuration), version, context,
                PluginFactory(displayName, version, context, dynamicFilterKey))
{
}

} // namespace vel::plugin::logic
