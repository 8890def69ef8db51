/*
 * Picks the kind of local adjustments controller by the application type and by whether a filter
 * list is given, and passes the stored zoom and navigator on to it. Both pointers are plain ones,
 * so their objects must outlive the calls to create.
 */
#include "corrections/LocalAdjustmentsFactory.h"

#include "common/ApplicationConfiguration.h"
#include "controlPoint/LocalAdjustmentsFilterController.h"

#include <IGeneralProcessingEngine.h>

namespace ui::controlPoint {

LocalAdjustmentsFactory::LocalAdjustmentsFactory(image::ZoomUIController* zoom_,
                                                 image::NavigatorUIController* navigator_)
    : zoom(zoom_), navigator(navigator_)
{
}

std::shared_ptr<ILocalAdjustmentsController>
LocalAdjustmentsFactory::create(const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
                                const std::vector<VelParameterInfo>& parameters, const QVariantList& supportedTypes,
                                const std::shared_ptr<common::MixpanelEventSender>& statistics,
                                settings::Settings& settings,
                                const std::shared_ptr<history::HistoryCommandController>& history, bool advanced,
                                bool addingNeutralSupported,
                                const std::shared_ptr<filter::DynamicFilterListController>& filterList)
{
    using Configuration = common::ApplicationConfiguration;
    // Both conditions count: ColorLumo with a filter list gets the per-filter controller, while
    // ColorLumo without one, or another application with one, gets the plain controller.
    const auto type = Configuration::instance().type();
    // The colour filters have no controller of their own yet: they share the per-filter one.
    if (filterList && (type == Configuration::ZozuraLumo || type == Configuration::ColorLumo))
        return std::make_shared<LocalAdjustmentsFilterController>(
            engine, engine ? engine->getImageContainer() : nullptr, zoom, navigator, parameters, history,
            supportedTypes, statistics, settings, advanced, addingNeutralSupported, filterList);
    // A null engine is accepted here and gives a null image container as well, so the controller
    // made has to cope with both.
    return std::make_shared<LocalAdjustmentsController>(engine, engine ? engine->getImageContainer() : nullptr, zoom,
                                                        navigator, parameters, history, supportedTypes, statistics,
                                                        settings, advanced, addingNeutralSupported);
}

} // namespace ui::controlPoint
