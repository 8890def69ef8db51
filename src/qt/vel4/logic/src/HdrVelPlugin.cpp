/*
 * Assembles the HDR application's engine: the factory creates the image container and the
 * controllers, builds one toning engine over them and offers it through its accessor. The plug-in
 * later reaches the merge engine through that toning engine.
 */
#include "HdrVelPlugin.h"

#include "ClippingColorsManager.h"
#include "ColorProfileManager.h"
#include "HdrImageContainer.h"
#include "HistogramController.h"
#include "NavigatorController.h"
#include "SubImageController.h"
#include "ToningProcessingEngine.h"
#include "ZoomController.h"

#include "vuz/Log.h"

#include <utility>

namespace vel::plugin::logic {

HdrVelPlugin::PluginFactory::PluginFactory(const std::string& displayName, const std::string& version,
                                           IContext* context)
    : IPluginFactory(displayName)
{
    // These shared pointers are moved into the engine below, so the factory keeps no reference to
    // them; the two managers go in as raw pointers, which keep nothing alive.
    auto histogramController = std::make_shared<HistogramController>();
    auto navigatorController = std::make_shared<NavigatorController>();
    auto subImageController = std::make_shared<SubImageController>();
    auto zoomController = std::make_shared<ZoomController>();
    auto imageContainer = std::make_shared<HdrImageContainer>(productName, version, context, std::string());
    // The version takes the dynamic filter key's place: the HDR application has none.
    engine = std::make_shared<ToningProcessingEngine>(
        std::move(imageContainer), std::move(zoomController), colorProfileManager.get(),
        std::move(subImageController), clippingColorsManager.get(), std::move(navigatorController),
        std::move(histogramController), context, productName, version);
}

HdrVelPlugin::PluginFactory::~PluginFactory() = default;

// The factory is a temporary destroyed once the base constructor returns, so the engine lives on
// only through a shared pointer copied from it.
HdrVelPlugin::HdrVelPlugin(std::shared_ptr<Orv::Engine::Configuration> configuration,
                           const std::string& displayName, const std::string& version, IContext* context)
    : VelPlugin(std::move(configuration), version, context, PluginFactory(displayName, version, context))
{
}

std::shared_ptr<IHdrProcessingEngine> HdrVelPlugin::getMergeEngine()
{
    // The cast yields null for an empty pointer as well as for another engine type, so callers
    // must expect null.
    if (auto toning = std::dynamic_pointer_cast<ToningProcessingEngine>(processingEngine))
        return toning->getMergeEngine();
    VUZ_ERROR("Faild to get merge engine");
    return nullptr;
}

} // namespace vel::plugin::logic
