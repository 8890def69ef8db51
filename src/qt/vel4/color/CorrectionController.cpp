/*
 * Adapts the shared correction controller to a stack in which each filter has its own local
 * adjustments. The constructor hands the base a factory that makes this folder's controller for
 * classic and advanced adjustments alike. When corrections are built, the adjustment lists go into
 * the dictionary under one key per kind, and a request whose local-parameters mode is 0 gets the
 * background elements instead.
 */
#include "CorrectionController.h"

#include "LocalAdjustmentsController.h"

#include <IGeneralProcessingEngine.h>

namespace ui::color {

namespace {

// The local-parameters id the stack gives a single filter named by a request.
const char* const kNamedFilterElementId = "1000000";

// Without a controller the key is left unset, not set to an empty list.
void writeList(Orv::Dictionary& corrections, const char* key, VelCorrectionController::LocalAdjustmentsController* las,
               bool filterRequested)
{
    if (!las)
        return;
    Orv::ValueArray elements = las->getLocalAdjustmentsParameters();
    // The extra element can be made only by this folder's controller; with another kind the
    // request gets the plain list.
    if (const auto* perFilter = dynamic_cast<color::LocalAdjustmentsController*>(las); perFilter && filterRequested)
        elements.Append(Orv::Value(perFilter->makeBackgroundLocalAdjustment(1.0f, kNamedFilterElementId)));
    corrections.SetValueForKey(key, Orv::Value(elements));
}

} // namespace

CorrectionController::LocalAdjustmentsFactory::LocalAdjustmentsFactory(image::ZoomUIController* zoom_,
                                                                       image::NavigatorUIController* navigator_)
    : zoom(zoom_), navigator(navigator_)
{
}

std::shared_ptr<VelCorrectionController::LocalAdjustmentsController>
CorrectionController::LocalAdjustmentsFactory::create(
    const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
    const std::vector<VelParameterInfo>& parameters, const QVariantList& supportedTypes,
    const std::shared_ptr<common::MixpanelEventSender>& statistics, settings::Settings& settings,
    const std::shared_ptr<history::HistoryCommandController>& history, bool advanced, bool addingNeutralSupported,
    const std::shared_ptr<filter::DynamicFilterListController>& filterList)
{
    // A missing engine is passed on as it is, with a null image container.
    return std::make_shared<color::LocalAdjustmentsController>(
        engine, engine ? engine->getImageContainer() : nullptr, zoom, navigator, parameters, history, supportedTypes,
        statistics, settings, advanced, addingNeutralSupported, filterList);
}

// The factory goes in as an argument; a virtual call made while the base is constructed would not
// reach an override of this class. zoom and navigator are plain pointers that are not owned, so
// the factory and the base can both receive them.
CorrectionController::CorrectionController(const QJsonDocument& correctionModel,
                                           const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
                                           std::shared_ptr<history::HistoryCommandController> history,
                                           std::shared_ptr<window::ProgressBarPopupController> progressPopup,
                                           std::shared_ptr<common::MixpanelEventSender> statistics,
                                           settings::Settings& settings,
                                           std::shared_ptr<categories::IController> categories,
                                           image::ZoomUIController* zoom, image::NavigatorUIController* navigator)
    : VelCorrectionController(correctionModel, engine, std::move(history), std::move(progressPopup),
                              std::move(statistics), settings, std::make_shared<LocalAdjustmentsFactory>(zoom, navigator),
                              std::move(categories), zoom, navigator)
{
}

CorrectionController::~CorrectionController() = default;

void CorrectionController::enableLocalParametersIfPresent()
{
    const auto& classic = getClassicLocalAdjustments();
    // With no classic controller, or a count of 0, the flag is set to false, so a later call also
    // takes back an earlier true.
    setForceShowUMask(classic && classic->localAdjustmentsCount() > 0);
}

void CorrectionController::addLocalParameters(Orv::Dictionary& corrections, bool classic, bool advanced,
                                              bool filterRequested)
{
    // Both kinds may be asked for at once; each writes under its own key, and a named filter then
    // adds its element to both lists.
    if (classic)
        writeList(corrections, "LocalParameters", getClassicLocalAdjustments().get(), filterRequested);
    if (advanced)
        writeList(corrections, "LocalParametersV2", getNewLocalAdjustments().get(), filterRequested);
}

Orv::Dictionary CorrectionController::getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag)
{
    // The base runs first, as the check at the end looks at what it wrote.
    Orv::Dictionary corrections = VelCorrectionController::getCorrections(request, filterName, flag);
    if (request.localParametersMode == 0) {
        corrections.SetValueForKey("LocalParametersActive", Orv::Value(localParametersEnabled()));
        corrections.SetValueForKey("LocalParamsAPIVersion", Orv::Value("V2"));
        const auto* advanced = dynamic_cast<const color::LocalAdjustmentsController*>(getNewLocalAdjustments().get());
        // A null or different controller makes the cast give null, and the key then holds an empty
        // array.
        corrections.SetValueForKey("LocalParametersV2",
                                   Orv::Value(advanced ? advanced->backgroundLocalAdjustments() : Orv::ValueArray()));
    }
    const std::string stackKey = getDynamicFilterKey();
    // A stack already there is left alone; otherwise the key gets an empty array, so it is present
    // in the result either way.
    if (!corrections.GetValueForKey(stackKey).IsValid())
        corrections.SetValueForKey(stackKey, Orv::Value(Orv::ValueArray()));
    return corrections;
}

} // namespace ui::color
