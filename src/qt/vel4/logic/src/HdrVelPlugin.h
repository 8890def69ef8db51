#pragma once

#include "VelPlugin.h"

namespace vel::plugin::logic {

// The HDR application's plug-in: a toning engine over an HDR image
// container; the toning engine owns the merge engine.
class HdrVelPlugin : public VelPlugin {
public:
    class PluginFactory : public IPluginFactory {
    public:
        PluginFactory(const std::string& displayName, const std::string& version, IContext* context);
        ~PluginFactory() override;
        const std::shared_ptr<GeneralProcessingEngine>& processingEngine() const override { return engine; }

    private:
        std::shared_ptr<GeneralProcessingEngine> engine;
    };

    HdrVelPlugin(std::shared_ptr<Orv::Engine::Configuration> configuration, const std::string& displayName,
                 const std::string& version, IContext* context);

    // The toning engine's merge engine.
    std::shared_ptr<IHdrProcessingEngine> getMergeEngine() override;
};

} // namespace vel::plugin::logic
