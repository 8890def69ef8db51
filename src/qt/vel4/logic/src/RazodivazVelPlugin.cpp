#include "RazodivazVelPlugin.h"

#include "ClippingColorsManager.h"
#include "ColorProfileManager.h"
#include "GeneralProcessingEngine.h"
#include "HistogramController.h"
#include "NavigatorController.h"
#include "RazodivazImageContainer.h"
#include "SubImageController.h"
#include "ZoomController.h"

#include <utility>

namespace vel::plugin::logic {

RazodivazVelPlugin::PluginFactory::PluginFactory(const std::string& displayName, const std::string& version,
                                                 IContext* context, const std::string& dynamicFilterKey)
    : IPluginFactory(displayName)
{
    auto histogramController = std::make_shared<HistogramController>();
    auto navigatorController = std::make_shared<NavigatorController>();
    auto subImageController = std::make_shared<SubImageController>();
    auto zoomController = std::make_shared<ZoomController>();
    auto imageContainer =
        std::make_shared<RazodivazImageContainer>(productName, version, context, dynamicFilterKey);
    engine = std::make_shared<GeneralProcessingEngine>(
        std::move(imageContainer), std::move(zoomController), colorProfileManager.get(),
        std::move(subImageController), clippingColorsManager.get(), std::move(navigatorController),
        std::move(histogramController), context, productName, dynamicFilterKey);
}

RazodivazVelPlugin::PluginFactory::~PluginFactory() = default;

RazodivazVelPlugin::RazodivazVelPlugin(std::shared_ptr<Orv::Engine::Configuration> configuration,
                                       const std::string& displayName, const std::string& version,
                                       IContext* context, const std::string& dynamicFilterKey)
    : VelPlugin(std::move(configuration), version, context,
                PluginFactory(displayName, version, context, dynamicFilterKey))
{
}

} // namespace vel::plugin::logic
