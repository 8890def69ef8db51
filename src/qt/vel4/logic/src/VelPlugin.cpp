/*
 * Builds the processing engine with its managers and controllers, starts it, and takes it down in
 * a fixed order. The public constructor makes a temporary factory and passes it to the protected
 * one, which copies the shared pointers out and initialises the engine. The engine gets the two
 * managers as plain pointers, so the plug-in's own shared pointers must outlive it. At the end the
 * engine is stopped and released before Orv is finalised.
 */
#include "VelPlugin.h"

#include "ClippingColorsManager.h"
#include "ColorProfileManager.h"
#include "GeneralProcessingEngine.h"
#include "HistogramController.h"
#include "IHdrProcessingEngine.h"
#include "IImageContainer.h"
#include "ImageContainer.h"
#include "NavigatorController.h"
#include "SubImageController.h"
#include "ZoomController.h"

#include "vuz/Log.h"
#include "vuz/PluginUtils.h"

#include <exception>
#include <utility>

namespace vel::plugin::logic {

// The managers are created here, before a derived constructor's body runs, because PluginFactory
// hands them to the engine it builds there.
VelPlugin::IPluginFactory::IPluginFactory(const std::string& displayName)
    : productName(vuz::toLegacyProductName(displayName)),
      colorProfileManager(std::make_shared<ColorProfileManager>()),
      clippingColorsManager(std::make_shared<ClippingColorsManager>())
{
}

VelPlugin::IPluginFactory::~IPluginFactory() = default;

VelPlugin::PluginFactory::PluginFactory(const std::string& displayName, const std::string& version,
                                        IContext* context, const std::string& dynamicFilterKey)
    : PluginFactory(displayName, context, dynamicFilterKey, [&](const std::string& product) {
          // The lambda captures by reference. That holds because the maker is called inside the
          // delegated constructor and is not kept.
          return std::make_shared<ImageContainer>(product, version, context, dynamicFilterKey);
      })
{
}

VelPlugin::PluginFactory::PluginFactory(const std::string& displayName, IContext* context,
                                        const std::string& dynamicFilterKey, const ContainerMaker& makeContainer)
    : IPluginFactory(displayName)
{
    auto histogramController = std::make_shared<HistogramController>();
    auto navigatorController = std::make_shared<NavigatorController>();
    auto subImageController = std::make_shared<SubImageController>();
    auto zoomController = std::make_shared<ZoomController>();
    // The maker gets the converted product name, not the display name, and runs after the four
    // controllers exist.
    auto imageContainer = makeContainer(productName);
    engine = std::make_shared<GeneralProcessingEngine>(
        std::move(imageContainer), std::move(zoomController), colorProfileManager.get(),
        std::move(subImageController), clippingColorsManager.get(), std::move(navigatorController),
        std::move(histogramController), context, productName, dynamicFilterKey);
}

VelPlugin::PluginFactory::~PluginFactory() = default;

VelPlugin::VelPlugin(std::shared_ptr<Orv::Engine::Configuration> configuration, const std::string& displayName,
                     const std::string& version, IContext* context, const std::string& dynamicFilterKey)
    : VelPlugin(std::move(configuration), version, context,
                PluginFactory(displayName, version, context, dynamicFilterKey))
{
}

VelPlugin::VelPlugin(std::shared_ptr<Orv::Engine::Configuration> configuration, const std::string& version,
                     IContext* context, IPluginFactory&& factory)
    : productName(factory.productName),
      version(version),
      context(context),
      colorProfileManager(factory.colorProfileManager),
      clippingColorsManager(factory.clippingColorsManager),
      processingEngine(factory.processingEngine())
{
    processingEngine->initialize(std::move(configuration));
    // The caller's temporary factory goes when this returns, leaving the
    // plug-in the only holder of the engine and the managers.
}

VelPlugin::~VelPlugin()
{
    VUZ_INFO("started");
    {
        // This local is one of the two expected container references; the block ends its life
        // before the engine is stopped.
        const std::shared_ptr<IImageContainer> imageContainer = processingEngine->getImageContainer();
        // Counts above 1 and 2 mean the user interface still holds them.
        VUZ_INFO("processingEngine.count: {} imageContainerCount: {}", processingEngine.use_count(),
                 imageContainer.use_count());
    }
    // No render task may run while the correction engine is finalised.
    processingEngine->stop();
    // Drops only the plug-in's share: if another holder remains, the engine object lives on in its
    // stopped state.
    processingEngine.reset();
    // An exception leaving a destructor would end the program, so both handlers log and go on.
    try {
        Orv::Engine::Finalize();
        VUZ_INFO("Engine finalized");
    } catch (const std::exception& error) {
        const char* text = error.what();
        VUZ_ERROR("Engine raised exception on Finalize: {}", text && *text ? text : "NULL");
    } catch (...) {
        VUZ_ERROR("Engine raised unknown exception on Finalize");
    }
    VUZ_INFO("finished");
}

std::shared_ptr<IProcessingEngine> VelPlugin::getProcessingEngine()
{
    return processingEngine;
}

std::shared_ptr<IHdrProcessingEngine> VelPlugin::getMergeEngine()
{
    // There is no merge engine here, so callers must expect null.
    return nullptr;
}

std::shared_ptr<IColorProfileManager> VelPlugin::getColorProfileManager()
{
    return colorProfileManager;
}

std::shared_ptr<IClippingColorsManager> VelPlugin::getClippingColorsManager()
{
    return clippingColorsManager;
}

} // namespace vel::plugin::logic
