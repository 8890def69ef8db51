#pragma once

#include "IVelPlugin.h"

#include "orvengine/Engine.h"

#include <functional>
#include <memory>
#include <string>

namespace vel::plugin::logic {

class ClippingColorsManager;
class ColorProfileManager;
class GeneralProcessingEngine;
class IContext;
class ImageContainer;

// A new engine configuration with the options every application runs with.
std::shared_ptr<Orv::Engine::Configuration> createEngineConfiguration();

// The plug-in object of one application run: builds the engine and what it
// works on, waits until the image framework is ready, and at the end stops
// the engine before it finalises the correction engine. GUI thread only.
class VelPlugin : public IVelPlugin {
public:
    // The objects a factory builds, in a fixed order, for one application.
    // Short-lived: the plug-in takes the product name, the managers and the
    // engine over and destroys the factory before its constructor returns.
    class IPluginFactory {
    public:
        explicit IPluginFactory(const std::string& displayName);
        virtual ~IPluginFactory();
        virtual const std::shared_ptr<GeneralProcessingEngine>& processingEngine() const = 0;

        std::string productName;
        std::shared_ptr<ColorProfileManager> colorProfileManager;
        std::shared_ptr<ClippingColorsManager> clippingColorsManager;
    };

    class PluginFactory : public IPluginFactory {
    public:
        PluginFactory(const std::string& displayName, const std::string& version, IContext* context,
                      const std::string& dynamicFilterKey);
        ~PluginFactory() override;
        const std::shared_ptr<GeneralProcessingEngine>& processingEngine() const override { return engine; }

    protected:
        // The same graph over another kind of image container, made from the
        // product name when its turn in the order comes.
        using ContainerMaker = std::function<std::shared_ptr<ImageContainer>(const std::string& productName)>;
        PluginFactory(const std::string& displayName, IContext* context, const std::string& dynamicFilterKey,
                      const ContainerMaker& makeContainer);

    private:
        std::shared_ptr<GeneralProcessingEngine> engine;
    };

    // Blocks until the engine's worker has initialised the image framework
    // (or failed to: that is logged, not thrown).
    VelPlugin(std::shared_ptr<Orv::Engine::Configuration> configuration, const std::string& displayName,
              const std::string& version, IContext* context, const std::string& dynamicFilterKey);
    ~VelPlugin() override;
    VelPlugin(const VelPlugin&) = delete;
    VelPlugin& operator=(const VelPlugin&) = delete;

    std::shared_ptr<IProcessingEngine> getProcessingEngine() override;
    std::shared_ptr<IHdrProcessingEngine> getMergeEngine() override;
    std::shared_ptr<IColorProfileManager> getColorProfileManager() override;
    std::shared_ptr<IClippingColorsManager> getClippingColorsManager() override;

protected:
    // For the per-application plug-ins, which build their own factory.
    VelPlugin(std::shared_ptr<Orv::Engine::Configuration> configuration, const std::string& version,
              IContext* context, IPluginFactory&& factory);

    std::string productName;
    std::string version;
    IContext* context;
    std::shared_ptr<ColorProfileManager> colorProfileManager;
    std::shared_ptr<ClippingColorsManager> clippingColorsManager;
    // The toning engine of the HDR application is one too.
    std::shared_ptr<GeneralProcessingEngine> processingEngine;
};

} // namespace vel::plugin::logic
