/*
 * Builds the models and sub-controllers of the corrections from a JSON description and turns their
 * changes into updates of the engine's parameters. The constructor reads the description, fills
 * the maps of models by name and connects the signals; initSubControllers then hands the
 * sub-controllers a weak pointer back, which needs a shared owner to exist already. Edits arrive
 * as signals and lead to updateEngineParameters or its variant with an interval, while colour
 * results come back from the engine. Two controllers of local adjustments can exist side by side,
 * and laType decides which one is current.
 */
#include "corrections/VelCorrectionController.h"

#include "common/ApplicationConfiguration.h"
#include "common/Utils.h"
#include "curve/LACController.h"
#include "filter/BurnEdgesController.h"
#include "filter/BurnEdgesKeys.h"
#include "filter/CorrectionControllerTables.h"
#include "filter/CorrectionModelDescription.h"
#include "filter/UICorrectionParameterModel.h"
#include "filter/VelCorrectionPresetsModel.h"
#include "filter/VelCorrectionStringModel.h"
#include "corrections/LocalAdjustmentsFactory.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "preset/FiltersDBController.h"
#include "filter/vignette/VignetteController.h"
#include "filter/whiteBalance/DummyWhiteBalanceController.h"
#include "filter/whiteBalance/WhiteBalanceController.h"
#include "history/HistoryCommandController.h"
#include "history/HistoryCommands.h"
#include "image/NavigatorUIController.h"
#include "image/ZoomUIController.h"
#include "settings/PropertyControllers.h"
#include "settings/Settings.h"

#include "IGeneralProcessingEngine.h"
#include "IImageContainer.h"
#include "ProcessingResults.h"
#include "common/DictionaryUtils.h"

#include <orvengine/Catalogue.h>

#include <QDebug>
#include <QQmlContext>
#include <QQmlEngine>
#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

// Randomize requests within this time are one randomization.
constexpr int kRandomizeDelayMs = 1000;

QString typeName(VelCorrectionController::LocalAdjustmentsType type)
{
    return type == VelCorrectionController::New ? QStringLiteral("New") : QStringLiteral("Old");
}

// Changes the first character only, so "grainType" becomes "GrainType"; an empty name has no first
// character and is returned as it is.
QString withUpperFirst(QString name)
{
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

QVariantList variants(const QStringList& names)
{
    QVariantList list;
    for (const QString& name : names)
        list.append(name);
    return list;
}

} // namespace

// With either the zoom or the navigator missing there is no factory. Both controllers of local
// adjustments then stay null, and the loops over them run empty.
VelCorrectionController::VelCorrectionController(
    const QJsonDocument& correctionModel, const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
    std::shared_ptr<ui::history::HistoryCommandController> history_,
    std::shared_ptr<ui::window::ProgressBarPopupController> progressPopup_,
    std::shared_ptr<ui::common::MixpanelEventSender> statistics, ui::settings::Settings& settings_,
    std::shared_ptr<ui::categories::IController> categories, ui::image::ZoomUIController* zoom,
    ui::image::NavigatorUIController* navigator, std::unique_ptr<DelayTimer> engineUpdateTimer)
    : VelCorrectionController(correctionModel, engine, std::move(history_), std::move(progressPopup_),
                              std::move(statistics), settings_,
                              // Over a preview, the local adjustments are edited in it.
                              zoom && navigator
                                  ? std::make_shared<ui::controlPoint::LocalAdjustmentsFactory>(zoom, navigator)
                                  : nullptr,
                              std::move(categories), zoom, navigator, std::move(engineUpdateTimer))
{
}

// The burn edges and white balance controllers start as dummies, so they can be called without a
// null check whatever the application or the description offers. The curves and vignette
// controllers have no dummy and stay null when unused, which is why their calls are guarded.
VelCorrectionController::VelCorrectionController(
    const QJsonDocument& correctionModel, const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
    std::shared_ptr<ui::history::HistoryCommandController> history_,
    std::shared_ptr<ui::window::ProgressBarPopupController> progressPopup_,
    std::shared_ptr<ui::common::MixpanelEventSender> statistics, ui::settings::Settings& settings_,
    std::shared_ptr<ILocalAdjustmentsFactory> factory, std::shared_ptr<ui::categories::IController> categories,
    ui::image::ZoomUIController* zoom, ui::image::NavigatorUIController* navigator,
    std::unique_ptr<DelayTimer> engineUpdateTimer)
    : CorrectionController(engine, progressPopup_, std::move(engineUpdateTimer)),
      burnEdgesController(std::make_shared<ui::BurnEdgesDummyController>()),
      whiteBalanceController(std::make_unique<ui::filter::DummyWhiteBalanceController>()),
      filtersDb(std::make_shared<ui::preset::FiltersDBController>(engine, settings_, std::move(categories))),
      history(std::move(history_)), settings(settings_),
      randomizeCall(kRandomizeDelayMs, [this](std::int32_t level) { randomizeStack(level); })
{
    const QJsonObject document = correctionModel.object();
    const CorrectionModelDescription description = CorrectionModelDescription::read(document);
    dynamicFilterList = std::make_shared<ui::filter::DynamicFilterListController>(
        engine, filtersDb, history, QPointer<ui::image::ZoomUIController>(zoom),
        QPointer<ui::image::NavigatorUIController>(navigator), description.uniqueFilterMode);
    dynamicFilterKey = document.value(QStringLiteral("dynamicFilterKey")).toString().toStdString();
    if (ui::common::ApplicationConfiguration::instance().type() == ui::common::ApplicationConfiguration::Tamber)
        whiteBalanceController = std::make_unique<ui::filter::WhiteBalanceController>(navigator, engine, zoom, history);
    dynamicFilterList->setDeactivatedKey(description.dynamicFilterDeactivatedKey);
    readCorrectionModels(description);
    // Needs the slider models, so it must follow readCorrectionModels; before that the look-up
    // would find nothing and no vignette controller would be made.
    if (VelCorrectionModel* position = findCorrectionModel(QStringLiteral("VignettePosition"))) {
        vignetteController = std::make_unique<ui::VignetteController>(position, nullptr, history);
        connect(vignetteController.get(), &ui::VignetteController::vignetteCenterChanged, this,
                [this] { updateEngineParameters(nullptr); });
    }

    // The engine itself must not be null. Its container may be, and then nothing here resets the
    // selected side when an image loads.
    const auto container = engine->getImageContainer();
    if (container) {
        // The lambda holds a bare this, so the connection must not outlive this object. The burn
        // edges controller is looked up on each call, which reaches the current one.
        ui::common::disconnectOnDestroyed(
            this, container->imageLoaded.connect(
                      [this](const std::string&, const vel::plugin::logic::IImageContainer::LoadParams&) {
                          burnEdgesController->resetSelectedSide();
                      }));
    }

    // A stored number other than Old gives New, so an unknown one cannot select a type that does
    // not exist. The member is set directly, without the signals of setLaTypeImpl.
    laType = settings.value(kLocalAdjustmentsTypeSettingKey, New).toInt() == Old ? Old : New;
    qInfo().noquote() << "Local Adjustments type on startup: " + typeName(laType);

    // Hiding the classic toggle leaves the classic adjustments, unless corrections still hold them.
    if (ui::settings::ConfigBoolPropertyController* toggle = settings.uMaskController()) {
        connect(toggle, &ui::settings::ConfigBoolPropertyController::currentValueChanged, this, [this](bool visible) {
            if (!visible && !m_forceShowUMask)
                setLaTypeWithHistory(New, false);
        });
    }

    // The order matters: the controllers take the parameters stored by readCorrectionModels, and
    // the coupling connects to the controllers made here. The factory is used during construction
    // only and is not kept.
    createLocalAdjustmentsControllers(description, engine, statistics, factory.get());
    coupleModelsToLocalAdjustments(description);
    connectEngine(engine);

    // The database is also the context object of the connection, so Qt drops the connection when
    // it is destroyed and the captured plain pointer is not used afterwards.
    connect(dynamicFilterList.get(), &ui::filter::DynamicFilterListController::selectedFiltersChanged,
            filtersDb.get(), [db = filtersDb.get()](QMap<size_t, bool> selection) { db->updateFiltersSelection(selection); });
    connect(dynamicFilterList.get(), &ui::filter::DynamicFilterListController::filterRecentlyUsed, filtersDb.get(),
            &ui::preset::FiltersDBController::setLastUsingTime);
    connect(history.get(), &ui::history::HistoryCommandController::aboutToStep, this,
            &VelCorrectionController::flushPendingHistoryCommand);
}

// Deleting the members held by unique pointers needs their complete types, which the headers
// included here provide.
VelCorrectionController::~VelCorrectionController() = default;

// Copies what later calls need out of the description and creates a model or controller for each
// part it contains. The order settles duplicate names among the string models: those listed
// directly come first, then the step sliders, then the presets shown as text, and a later one does
// not replace an earlier one.
void VelCorrectionController::readCorrectionModels(const CorrectionModelDescription& description)
{
    activateKeys = description.activateKeys;
    correctionsLayout = description.correctionsTemplate;
    parameterRelocations = description.parameterRelocations;
    localAdjustmentParameters = description.localAdjustmentParameters;

    // The slider models below are given the address of this table, so it must live as long as they
    // do. Entering the group first lets even a look-up during their construction find it.
    specialParameterHandlers.emplace(kToningStrengthLinkedGroup, &updatedToningStrengths);
    for (const auto& [name, model] : description.sliderModels) {
        correctionModels.emplace(name, std::make_unique<VelCorrectionModel>(
                                           model.parameters, model.enableKey, name, model.defaultEnabled,
                                           model.invertEnableKey, &specialParameterHandlers, QString(),
                                           model.enableGroupTitle));
    }
    for (const auto& [name, model] : description.stringModels) {
        stringModels.emplace(name, std::make_unique<VelCorrectionStringModel>(name, model.knownValues,
                                                                              model.defaultValue, model.uiName));
    }
    for (const CorrectionModelDescription::StepSliders& sliders : description.stepSliders)
        addStepSliderModels(sliders);
    for (const auto& [name, preset] : description.presetModels)
        addPresetModel(preset);
    if (description.uiModel)
        uiModel = std::make_unique<UICorrectionParameterModel>(description.uiModel->description,
                                                                description.uiModel->name);
    // Without levels and curves in the description the controller stays null, and the callers test
    // for that.
    if (description.levelsAndCurves) {
        lacController = std::make_shared<ui::curve::LACController>(description.levelsAndCurves->description, history,
                                                                   description.levelsAndCurves->enableKey);
        connect(lacController.get(), &ui::curve::LACController::dataUpdated, this,
                [this] { updateEngineParameters(nullptr); });
    }
    if (description.hasBurnEdges()) {
        // Replaces the dummy from the constructor. The signal is connected afterwards, since a
        // connection to the dummy would not carry over to the new object.
        burnEdgesController = std::make_shared<ui::BurnEdgesController>(description.burnEdgeSides);
        connect(burnEdgesController.get(), &ui::IBurnEdgesController::valueChanged, this,
                [this] { updateEngineParameters(nullptr); });
    }
}

// Fills string models with choices that the engine library knows for a filter, rather than with
// values from the description. Only the first part of each choice becomes a value of the model.
void VelCorrectionController::addStepSliderModels(const CorrectionModelDescription::StepSliders& sliders)
{
    for (const auto& entry : sliders.entries) {
        std::vector<Orv::VelSelectionListEntry> entries;
        if (!Orv::VelGetSelectionListEntries(sliders.correctionParams.toStdString(), sliders.filterName.toStdString(),
                                             entry.modelName.toStdString(), entries)) {
            qCritical() << "Can not get selection list data for filter";
            // Drops whatever a failed query may have left. The model is still added, with no
            // values, so that look-ups by its name succeed.
            entries.clear();
        }
        QStringList values;
        for (const Orv::VelSelectionListEntry& choice : entries)
            values.append(QString::fromStdString(choice.first));
        stringModels.try_emplace(entry.modelName, std::make_unique<VelCorrectionStringModel>(
                                                      entry.modelName, values, entry.defaultValue, entry.uiName));
    }
}

// Takes the model over and answers whether it was added. If the name is taken, the existing model
// stays, false is returned and the new one is destroyed with the argument.
bool VelCorrectionController::addStringModel(std::unique_ptr<VelCorrectionStringModel> model)
{
    // Read before the model is moved away in the next statement.
    const QString name = model->modelName();
    return stringModels.try_emplace(name, std::move(model)).second;
}

// A preset shown as a text list goes among the string models, any other among the preset models,
// so findPresetModel does not find the former. Names already present keep their model.
void VelCorrectionController::addPresetModel(const CorrectionModelDescription::PresetModel& preset)
{
    if (!preset.textList) {
        presetModels.try_emplace(preset.modelName, std::make_unique<VelCorrectionPresetsModel>(
                                                       preset.correctionParams, preset.groupName, preset.modelName));
        return;
    }
    QStringList values;
    // Only the grain type list is filled here; a text list of another name starts without values.
    if (preset.modelName == kGrainTypeModelName) {
        using ui::common::ApplicationConfiguration;
        // With types a, b and c, of which b is black-and-white, DuvuroLumo offers b and the other
        // applications offer a and c.
        std::set<std::string> identifiers = Orv::GrainCorrection::GetBlackAndWhiteFilmGrainIdentifiers();
        if (ApplicationConfiguration::instance().type() != ApplicationConfiguration::DuvuroLumo) {
            // The colour films: every grain type but the black-and-white ones.
            std::set<std::string> all = Orv::GrainCorrection::GetGrainIdentifiers();
            for (const std::string& blackAndWhite : identifiers)
                all.erase(blackAndWhite);
            identifiers = std::move(all);
        }
        values = grainTypeList(identifiers);
    }
    stringModels.try_emplace(preset.modelName, std::make_unique<VelCorrectionStringModel>(preset.modelName, values));
}

// Recomputes the linked toning strengths after the one named by changed was edited. The engine
// function works on a whole parameter tree, so the values are wrapped in two levels, changed in
// place there and unwrapped again.
Orv::Dictionary VelCorrectionController::updatedToningStrengths(const Orv::Dictionary& values, const QString& changed)
{
    Orv::Dictionary group;
    group.SetValueForKey(kFinishingAdjustmentsGroup.toStdString(), Orv::Value(values));
    Orv::Dictionary wrapped;
    wrapped.SetValueForKey("DuvuroLumoParams", Orv::Value(group));
    // A refusal is thrown rather than returned, so the caller cannot mistake the unchanged values
    // for a result.
    if (!Orv::VelGetUpdatedToningStrength(wrapped, changed.toStdString()))
        throw std::runtime_error("input data is invalid");
    return wrapped.GetValueForKey("DuvuroLumoParams")
        .AsDictionary()
        .GetValueForKey(kFinishingAdjustmentsGroup.toStdString())
        .AsDictionary();
}

// Makes the classic and the advanced controller from the same parameters. They differ in the
// supported types and in the advanced flag, and only the advanced one can be told to support
// adding neutral adjustments.
void VelCorrectionController::createLocalAdjustmentsControllers(
    const CorrectionModelDescription& description,
    const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
    const std::shared_ptr<ui::common::MixpanelEventSender>& statistics, ILocalAdjustmentsFactory* factory)
{
    if (!factory)
        return;
    classicLocalAdjustments = factory->create(engine, localAdjustmentParameters,
                                              variants(description.supportedLocalParams), statistics, settings,
                                              history, false, false, dynamicFilterList);
    newLocalAdjustments = factory->create(engine, localAdjustmentParameters,
                                          variants(description.supportAdvancedLocalParams), statistics, settings,
                                          history, true, description.supportAddingAdvancedNeutralLocalParams,
                                          dynamicFilterList);
    for (LocalAdjustmentsController* controller : localAdjustmentsControllers()) {
        // Takes no arguments, so the one lambda serves both signals whatever they carry; Qt drops
        // the surplus arguments.
        const auto changed = [this] { updateEngineParametersWithInterval(30, 0); };
        connect(controller, &LocalAdjustmentsController::localAdjustmentsChanged, this, changed);
        connect(controller, &LocalAdjustmentsController::effectOverlayEnabledChanged, this, changed);
        // While an adjustment moves, quick low-scale previews only.
        connect(controller, &LocalAdjustmentsController::localAdjustmentMoved, this,
                [this] { updateEngineParametersWithInterval(5, 1); });
    }
    if (newLocalAdjustments)
        connect(newLocalAdjustments.get(), &LocalAdjustmentsController::localAdjustmentRemoved, this,
                [this] { updateEngineParametersWithInterval(30, 0); });
}

// Links slider models to the presence of local adjustments: adding one switches the coupled
// models' enabled state, and removing one resets it. The names are gathered once and copied into
// the lambdas, since the description does not outlive construction.
void VelCorrectionController::coupleModelsToLocalAdjustments(const CorrectionModelDescription& description)
{
    QStringList coupled;
    for (const auto& [name, model] : description.sliderModels) {
        // A model is coupled only if each of its parameters has a default for use with local
        // adjustments; one of two is not enough. The test for emptiness is needed because all_of
        // is true for an empty range, which would couple a model without parameters.
        if (!model.parameters.empty() &&
            std::all_of(model.parameters.begin(), model.parameters.end(),
                        [](const VelParameterInfo& parameter) { return parameter.defaultValueWithLA.has_value(); }))
            coupled.append(name);
    }
    if (coupled.isEmpty())
        return;
    for (LocalAdjustmentsController* controller : localAdjustmentsControllers()) {
        // Converted classic adjustments were there before: they change nothing.
        connect(controller, &LocalAdjustmentsController::localAdjustmentAdded, this,
                [this, coupled](int, bool isConverted) {
                    if (!isConverted)
                        setModelsEnabledState(coupled);
                });
        connect(controller, &LocalAdjustmentsController::localAdjustmentRemoved, this,
                [this, coupled] { resetEnabledState(coupled); });
    }
}

void VelCorrectionController::connectEngine(const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine)
{
    using vel::plugin::logic::ImageType;
    using vel::plugin::logic::ProcessingResults;
    ui::common::disconnectOnDestroyed(this, engine->resultReady.connect([this](const ProcessingResults& results) {
        // Results of other types arrive through the same signal, and one of this type may still
        // carry no colours.
        if (results.type != ImageType::CPColors || !results.cpColors)
            return;
        // Both controllers are updated, whichever type is current, so the other one does not show
        // old colours after a switch.
        for (LocalAdjustmentsController* controller : localAdjustmentsControllers())
            controller->updateColors(*results.cpColors);
    }));
}

// Gives the existing controllers, the classic one first, so that callers need no null checks. The
// pointers own nothing: the two members keep the objects alive, and the list is meant for
// immediate use.
std::vector<VelCorrectionController::LocalAdjustmentsController*>
VelCorrectionController::localAdjustmentsControllers() const
{
    std::vector<LocalAdjustmentsController*> controllers;
    for (const auto& controller : {classicLocalAdjustments, newLocalAdjustments})
        if (controller)
            controllers.push_back(controller.get());
    return controllers;
}

// Must be called once a shared pointer owns this object. In the constructor weak_from_this would
// still be empty, and the sub-controllers would be left without a way back. They get weak pointers
// because this object owns them, and shared ones would form a cycle that is never freed.
void VelCorrectionController::initSubControllers()
{
    const std::weak_ptr<VelCorrectionController> self = weak_from_this();
    if (lacController)
        lacController->setCorrectionController(self);
    for (LocalAdjustmentsController* controller : localAdjustmentsControllers())
        controller->setCorrectionController(self);
    whiteBalanceController->setCorrectionController(self);
    if (vignetteController)
        vignetteController->setCorrectionController(self);
    dynamicFilterList->setCorrectionController(self);
}

void VelCorrectionController::reloadDynamicFilters()
{
    dynamicFilterList->reloadModel();
}

// Publishes the models under the prefix, "Model" and their name: with the prefix "Main", a string
// model "grainType" becomes "MainModelGrainType". The context does not take ownership, so this
// object must outlive its use from QML.
void VelCorrectionController::registerQMLProperties(QQmlEngine* engine, const QString& prefix)
{
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(prefix + QStringLiteral("Control"), this);
    // Slider names are used unchanged, while preset and string names get an upper-case first
    // letter. The three kinds share one set of names, so a string model "contrast", registered
    // later, would replace a slider model "Contrast".
    for (const auto& [name, model] : correctionModels)
        context->setContextProperty(prefix + QStringLiteral("Model") + name, model.get());
    for (const auto& [name, model] : presetModels)
        context->setContextProperty(prefix + QStringLiteral("Model") + withUpperFirst(name), model.get());
    for (const auto& [name, model] : stringModels)
        context->setContextProperty(prefix + QStringLiteral("Model") + withUpperFirst(name), model.get());
    if (uiModel)
        uiModel->registerQMLProperties(*engine);
    filtersDb->registerInQml(engine, QStringLiteral("FiltersDB"));
    burnEdgesController->registerQMLProperties(*engine, QStringLiteral("BurnEdgesController"));
    history->registerContextProperties(engine, QStringLiteral("HistoryCommandController"));
    whiteBalanceController->registerQMLProperties(engine, QStringLiteral("WhiteBalance"));
    // Without a vignette controller the name is not set here, so QML has to expect it to be
    // undefined.
    if (vignetteController)
        vignetteController->registerQMLProperties(*engine, QStringLiteral("VignetteController"));
    dynamicFilterList->registerQMLProperties(engine, QStringLiteral("DynamicFilters"));
    if (lacController)
        lacController->registerContextProperties(engine);
}

// Preset choices and white balance are reset on every call. The first flag adds the models,
// curves, filter list and burn edges, the second the local adjustments of both types, so a caller
// can reset the corrections and keep the adjustments.
void VelCorrectionController::reset(bool resetSubControllers, bool resetCPsController)
{
    for (const auto& [name, model] : presetModels)
        model->setCurrentIndex(0);
    if (resetSubControllers) {
        for (const auto& [name, model] : correctionModels)
            model->resetToDefaults();
        // The default of a string model need not be its first value, unlike the presets above,
        // which go back to index 0.
        for (const auto& [name, model] : stringModels)
            model->setCurrentIndex(model->defaultIndex());
        if (lacController)
            lacController->reset(false);
        dynamicFilterList->reset();
        burnEdgesController->reset();
    }
    if (resetCPsController) {
        for (LocalAdjustmentsController* controller : localAdjustmentsControllers())
            controller->reset();
    }
    whiteBalanceController->reset(false);
}

// Gives a display name for the result, or an empty string outside ColorLumo and when nothing names
// it. The last preset wins over the filters; without a preset, one filter gives its name, but two
// filters give an empty string.
std::string VelCorrectionController::getAppliedFilterName() const
{
    using ui::common::ApplicationConfiguration;
    if (ApplicationConfiguration::instance().type() != ApplicationConfiguration::ColorLumo)
        return {};
    QString name = history->getLastPresetName();
    // Without a preset, a single filter names the result.
    if (name.isEmpty() && dynamicFilterList->filtersCount() == 1)
        name = dynamicFilterList->getFilterName(0);
    if (name.isEmpty())
        return {};
    // Both arguments are filled in by one call, so a "%1" or "%2" inside a filter name is not
    // taken for a placeholder.
    return kPluginNameFormat.arg(name, ApplicationConfiguration::instance().appDisplayName()).toStdString();
}

// Accepts the name of a slider model or of a group in the corrections layout. A model answers for
// itself, a group with the merged parameters of its members, and an unknown name with an empty
// dictionary.
Orv::Dictionary VelCorrectionController::getModelParameters(const QString& name) const
{
    if (const VelCorrectionModel* model = findCorrectionModel(name))
        return model->getParameters();
    Orv::Dictionary merged;
    for (const QString& member : findSubsetModelNames(name)) {
        const VelCorrectionModel* model = findCorrectionModel(member);
        // A group may list names that are not slider models, such as a nested group; they add
        // nothing.
        if (!model)
            continue;
        vel::plugin::common::mergeInto(merged, model->getParameters());
    }
    return merged;
}

// Null for an unknown name. The map keeps ownership, so the pointer must not be deleted by the
// caller.
VelCorrectionModel* VelCorrectionController::findCorrectionModel(const QString& name) const
{
    const auto found = correctionModels.find(name);
    return found == correctionModels.end() ? nullptr : found->second.get();
}

VelCorrectionStringModel* VelCorrectionController::findStringModel(const QString& name) const
{
    const auto found = stringModels.find(name);
    return found == stringModels.end() ? nullptr : found->second.get();
}

VelCorrectionPresetsModel* VelCorrectionController::findPresetModel(const QString& name) const
{
    const auto found = presetModels.find(name);
    return found == presetModels.end() ? nullptr : found->second.get();
}

namespace {

// Looks at one level of the layout first and then goes depth-first into the nested objects. In a
// layout where "Tone" holds the plain entries "Contrast" and "Light", the name "Tone" gives both
// and "Contrast" gives only itself. Keys that are groups themselves are returned as names, not
// opened.
QStringList subsetIn(const QJsonObject& layout, const QString& name)
{
    if (layout.contains(name)) {
        const QJsonValue member = layout.value(name);
        return member.isObject() ? member.toObject().keys() : QStringList{name};
    }
    for (auto member = layout.begin(); member != layout.end(); ++member) {
        if (!member.value().isObject())
            continue;
        const QStringList found = subsetIn(member.value().toObject(), name);
        // An empty list means not found, so a group without members looks the same as an unknown
        // name and the search goes on.
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

QStringList VelCorrectionController::findSubsetModelNames(const QString& name) const
{
    return subsetIn(correctionsLayout, name);
}

bool VelCorrectionController::resetModelToDefaultEnabledState(const QString& name)
{
    VelCorrectionModel* model = findCorrectionModel(name);
    if (!model) {
        qWarning().noquote() << "can't find model name: " + name;
        return false;
    }
    model->resetDefaultEnabledState();
    return true;
}

// The value of a slider model is returned as text, so a number 0.5 arrives as "0.5". Names of burn
// edge sides go to their own controller, and any other name gives an invalid variant and a
// warning.
QVariant VelCorrectionController::getParameterFieldById(const QString& modelName, unsigned row, int role)
{
    if (const VelCorrectionModel* model = findCorrectionModel(modelName))
        return QVariant(model->data(model->index(static_cast<int>(row), 0), role).toString());
    if (kBurnEdgesSides.count(modelName))
        return burnEdgesController->getParameterFieldById(modelName, row, role);
    qWarning().noquote() << "Wrong model name provided to get parameters field: " + modelName;
    return {};
}

// Switches the type and tells whether anything changed. Nothing is added to the history here, so a
// caller that wants the switch undoable has to do that itself.
bool VelCorrectionController::setLaTypeImpl(LocalAdjustmentsType type)
{
    if (type == laType)
        return false;
    // Set before the first signal, so that handlers already read the new type.
    laType = type;
    Q_EMIT laTypeChanged(type);
    qInfo().noquote() << "LA type set to:" << typeName(type);
    if (classicLocalAdjustments)
        classicLocalAdjustments->updateLocalAdjustmentsVisibleStatus(type == Old);
    if (newLocalAdjustments)
        newLocalAdjustments->updateLocalAdjustmentsVisibleStatus(type == New);
    // Comes last, when the visibility of both controllers is settled, so that QML reading the
    // current controller anew finds it ready.
    Q_EMIT localAdjustmentsControllerChanged();
    return true;
}

// Silences the models during a bulk change and announces them anew at the end. Blocking is a plain
// switch and does not count: after two calls with true, a single call with false ends it. The burn
// edges, vignette, curves and local adjustments controllers are only unblocked, not refreshed.
void VelCorrectionController::blockModelsSignals(bool block)
{
    for (const auto& [name, model] : correctionModels) {
        // Must precede the refresh, whose signals would otherwise be swallowed. Changes made while
        // blocked sent none, so without the refresh the views would keep the old values.
        model->blockSignals(block);
        if (!block)
            model->refreshAll();
    }
    for (const auto& [name, model] : presetModels) {
        model->blockSignals(block);
        if (!block)
            model->refresh();
    }
    for (const auto& [name, model] : stringModels) {
        model->blockSignals(block);
        if (!block)
            model->refresh();
    }
    burnEdgesController->blockSignals(block);
    if (vignetteController)
        vignetteController->blockSignals(block);
    if (lacController)
        lacController->blockSignals(block);
    for (LocalAdjustmentsController* controller : localAdjustmentsControllers())
        controller->blockSignals(block);
    // Changed last, so the signals sent by the refreshes above still find the flag at true.
    modelsSignalsBlocked.exchange(block);
}

void VelCorrectionController::setLocalParametersEnabled(bool enabled)
{
    // Read before the flag changes, since the history command needs the state on both sides of the
    // switch; read later, the two could be equal and undo would have nothing to restore.
    const Orv::Dictionary before = currentDisplayCorrections();
    if (enabled == m_localParametersEnabled)
        return;
    m_localParametersEnabled = enabled;
    Q_EMIT localParametersEnabledChanged();
    history->pushCommand(new ui::history::FilterEnableCommand(
        QString(), enabled, ui::history::HistoryCommandController::SELECTIVE_ADJUSTMENTS_ENABLE, history.get(),
        weak_from_this(), currentDisplayCorrections(), before));
}

// Null when no factory was given. The answer changes with laType, so it should be read again after
// localAdjustmentsControllerChanged rather than kept.
VelCorrectionController::LocalAdjustmentsController* VelCorrectionController::localAdjustmentsController() const
{
    return (laType == New ? newLocalAdjustments : classicLocalAdjustments).get();
}

// While true, hiding the classic toggle does not switch the type to New. Going back to false only
// lifts that hold; it does not make up for a switch that was skipped meanwhile.
void VelCorrectionController::setForceShowUMask(bool value)
{
    if (value == m_forceShowUMask)
        return;
    m_forceShowUMask = value;
    Q_EMIT forceShowUMaskChanged();
}

// Gathers the corrections as a display request sees them at this moment. setLocalParametersEnabled
// calls it on both sides of its change to get the two states of the history command.
Orv::Dictionary VelCorrectionController::currentDisplayCorrections()
{
    CorrectionsRequest request = CorrectionsRequest::display();
    return getCorrections(request, QString(), true);
}
