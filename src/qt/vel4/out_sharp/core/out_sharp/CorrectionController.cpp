/*
 * Ties the print settings, colour ranges, display modes and soft-proof zoom to the general
 * correction controller. Values reach the engine through getCorrections, which adds those of this
 * class to the base's dictionary; applyCorrections takes such a dictionary back into the models,
 * and the undo steps for printer resolutions hold one from before and one from after the change.
 * The print-size methods share basePrintSize, which gives the proportions and the automatic limit,
 * so setImageSize has to run before limits are worked out for an image. Display mode and zoom
 * steer each other through signals connected in the constructor.
 */
#include "out_sharp/CorrectionController.h"

#include "filter/VelCorrectionModel.h"
#include "filter/VelCorrectionStringModel.h"
#include "filter/colorRanges/ColorRangesController.h"
#include "history/HistoryCommandBase.h"
#include "image/ZoomUIController.h"
#include "out_sharp/ImpressionScalingFactor.h"
#include "out_sharp/MeasurementUnitsController.h"
#include "out_sharp/PluginSettingsController.h"
#include "out_sharp/PrinterResolutionModels.h"
#include "out_sharp/SettingRelatedStringModel.h"
#include "settings/Settings.h"
#include "window/DefaultProgressCallback.h"

#include "IGeneralProcessingEngine.h"
#include "IImageContainer.h"
#include "common/DictionaryUtils.h"

#include <velControls/PopupController.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QQmlContext>
#include <QQmlEngine>
#include <algorithm>

namespace ui::out_sharp {

const QString kDefaultLocalAdjustmentSettingKey = QStringLiteral("defaultLocalAdjustmentSetting");
const QString kDisplayImageSizeSlidersSettingKey = QStringLiteral("displayImageSizeSlidersSetting");
const QString kPrintingSizeModelName = QStringLiteral("SharpPrintingSize");
const std::string kSelectiveActiveKey = "OutputRazodivazSelectiveActive";
const QString kSharpeningMethodModelName = QStringLiteral("OutputRazodivazSharpeningMethod");
const QString kSettingRelatedStringModelKey = QStringLiteral("settingRelatedStringModel");
const QString kKnownValuesKey = QStringLiteral("knownValues");
const QString kUiNameKey = QStringLiteral("uiname");
const QString kDefaultValueKey = QStringLiteral("defaultValue");

namespace {

using vel::plugin::common::mergeInto;

const std::string kLocalParametersActiveKey = "LocalParametersActive";
const std::string kUiParamsKey = "UIParams";
const QString kColorRangesControllerName = QStringLiteral("OutRazodivazColorRangesController");

// The viewing distances of the printers, by the rows of the device list.
const QString kDistanceModels[] = {
    QStringLiteral("OutputRazodivazInkjetViewingDistance"), QStringLiteral("OutputRazodivazContinuousToneViewingDistance"),
    QStringLiteral("OutputRazodivazHalftoneViewingDistance"), QStringLiteral("OutputRazodivazHybridDeviceViewingDistance")};

// Parameters the converter of older corrections reports as not kept.
[[maybe_unused]] constexpr const char* kLegacyNames[] = {
    QT_TRANSLATE_NOOP("ui::out_sharp::OutSharpPresetController", "ZRT_3_0.OutputSharpening.PrintResolution.InkjetPanel"),
    QT_TRANSLATE_NOOP("ui::out_sharp::OutSharpPresetController", "ZRT_3_0.OutputSharpening.PrintResolution.LABPanel"),
};

// The free functions and the popup use contexts of other classes, so the context is passed by
// hand. A text without a translation comes back unchanged.
QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// The settings receive a bare pointer to the controller. Whoever holds the result must call
// removePropertyController before destroying it, as the destructor of CorrectionController does.
std::unique_ptr<ui::settings::SettingsPropertyController> choice(ui::settings::Settings& settings, const QString& key,
                                                                 QList<ui::settings::SettingsPropertyModel::Row> rows)
{
    auto controller = std::make_unique<ui::settings::SettingsPropertyController>(
        settings, std::make_unique<ui::settings::SettingsPropertyModel>(std::move(rows)), 0, settings.prefixedKey(key),
        true);
    settings.addPropertyController(controller.get(), ui::settings::Settings::OutSharp);
    return controller;
}

// The largest print side in millimetres for a viewing distance; "Automatic"
// goes by the image's own print size.
double printingSizeLimit(int distance, QSizeF base)
{
    constexpr double kLimits[] = {609.5999999999999, 1219.1999999999998, 2039.62, 3048.0, 4572.0};
    if (distance == 0) {
        // A print of 1000 x 1000 gives s = 1500, which reaches the second threshold, so step is 2
        // and the limit 2039.62. The thresholds are those of
        // ImpressionScalingFactor::getViewingDistance, and the two must change together; there s
        // comes from the current print size, here from the image's own.
        const double s = 0.75 * (base.width() + base.height());
        const double thresholds[] = {580.0, 1500.0, 2430.0, 3010.0};
        int step = 0;
        // The bound is tested first, so thresholds[4] is not read; step 4 is the open range from
        // 3010 upward.
        while (step < 4 && s >= thresholds[step])
            ++step;
        return kLimits[step];
    }
    // Rows 1 to 5 map to the five limits in order. A list without a selection (-1) is clamped to
    // row 1 and gets the smallest limit.
    return kLimits[std::clamp(distance, 1, 5) - 1];
}

} // namespace

// The history is copied to the base and then moved into historyController, so colorRanges has to
// be built from the member and not from the emptied parameter. That relies on historyController
// being declared before colorRanges in the class, since members are initialised in the order of
// declaration.
CorrectionController::CorrectionController(
    const QJsonDocument& correctionModel, const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
    ui::image::ZoomUIController& zoom_, std::shared_ptr<ui::history::HistoryCommandController> history,
    std::shared_ptr<ui::window::ProgressBarPopupController> progressPopup_,
    std::shared_ptr<ui::common::MixpanelEventSender> statistics, ui::settings::Settings& settings,
    std::shared_ptr<ui::categories::IController> categories, ui::image::NavigatorUIController* navigator)
    : VelCorrectionController(correctionModel, engine, history, progressPopup_, std::move(statistics), settings,
                              std::move(categories), &zoom_, navigator),
      zoom(zoom_), historyController(std::move(history)),
      colorRanges(ui::colorRanges::ColorRangesController::fromCorrectionModel(correctionModel, historyController)),
      inks(std::make_unique<PluginSettingsController>(settings)),
      units(std::make_shared<MeasurementUnitsController>(settings)),
      continuousToneResolution(makeContinuousToneResolutionModel()), inkjetResolution(makeInkjetResolutionModel()),
      settingsObject(settings)
{
    using Row = ui::settings::SettingsPropertyModel::Row;
    constexpr const char* kContext = "ui::out_sharp::CorrectionController";
    defaultLocalAdjustment = choice(settings, kDefaultLocalAdjustmentSettingKey,
                                    {Row{translated(kContext, "Neutral"), Neutral},
                                     Row{translated(kContext, "Retain Creative Sharpening Settings"), RetainCreativeSharpening}});
    displayImageSizeSliders = choice(settings, kDisplayImageSizeSlidersSettingKey,
                                     {Row{translated(kContext, "Do not display (recommended)"), DoNotDisplay},
                                      Row{translated(kContext, "Display"), Display}});
    // Qt calls slots in the order of their connection, so this engine update runs before the slot
    // at the end of the constructor that turns the local parameters on.
    connect(colorRanges.get(), &ui::colorRanges::ColorRangesController::dataChanged, this,
            [this] { updateEngineParameters(nullptr); });
    connect(inks.get(), &PluginSettingsController::inksNumberValueChanged, this,
            [this] { updateEngineParameters(nullptr); });

    // These models must exist before ImpressionScalingFactor is built: it looks its models up
    // once, in its constructor, and keeps the pointers, so one added later would not be seen.
    addSettingRelatedStringModels(correctionModel);
    scalingFactor = std::make_unique<ImpressionScalingFactor>(*this, *inkjetResolution, *continuousToneResolution,
                                                              *inks->correctionInksNumberControllerPtr(), zoom);

    // A change of display mode is the one update connected here that reports progress; those above
    // pass no progress object.
    connect(displayModes.model(), &ui::customQmlTypes::DisplayModeModel::currentIndexChanged, this, [this] {
        updateEngineParameters(
            std::make_shared<Orv::ProgressWithCallback>(ui::window::DefaultProgressCallback(progressPopup)));
    });
    // The first connection leaves the soft proof when another zoom level is chosen. The other two
    // set the zoom when the mode or the scaling factor changes, so a new paper or print size also
    // rescales a soft proof that is already open.
    connect(&zoom, &ui::image::ZoomUIController::zoomLevelUpdated, this, &CorrectionController::guardSoftProof);
    connect(&displayModes, &DisplayModeController::currentModeChanged, this, &CorrectionController::updateSoftProofZoom);
    connect(scalingFactor.get(), &ImpressionScalingFactor::valueChanged, this,
            &CorrectionController::updateSoftProofZoom);
    // Editing a colour range turns the local parameters on, with its own undo step.
    connect(colorRanges.get(), &ui::colorRanges::ColorRangesController::dataChanged, this,
            [this] { setLocalParametersEnabled(true); });
}

// The settings object is a reference to something that outlives this controller and still holds
// the pointers registered by choice(). They must be withdrawn here, before the members are
// destroyed.
CorrectionController::~CorrectionController()
{
    settingsObject.removePropertyController(defaultLocalAdjustment.get());
    settingsObject.removePropertyController(displayImageSizeSliders.get());
}

// weak_from_this() gives an empty pointer until a shared_ptr owns the object, so this link cannot
// be made in the constructor. The controller has to be held by a shared_ptr when this is called.
void CorrectionController::initSubControllers()
{
    VelCorrectionController::initSubControllers();
    colorRanges->setCorrectionController(weak_from_this());
}

void CorrectionController::reset(bool resetSubControllers, bool resetCPsController)
{
    VelCorrectionController::reset(resetSubControllers, resetCPsController);
    if (resetSubControllers)
        colorRanges->getModel()->resetValues();
}

// Walks the "Corrections" object of the description and adds a string model for each entry that
// carries the flag, named by the entry's key. All of them share the one units controller, so they
// follow the same measurement setting.
void CorrectionController::addSettingRelatedStringModels(const QJsonDocument& correctionModel)
{
    const QJsonObject corrections = correctionModel.object().value(QStringLiteral("Corrections")).toObject();
    for (auto member = corrections.begin(); member != corrections.end(); ++member) {
        const QJsonObject entry = member.value().toObject();
        // A flag that is absent or not a boolean counts as false, and the entry is passed over.
        if (!entry.value(kSettingRelatedStringModelKey).toBool(false))
            continue;
        QStringList values;
        // A value that is not a string becomes an empty one instead of being dropped, so rows keep
        // the positions they have in the description.
        for (const QJsonValue value : entry.value(kKnownValuesKey).toArray())
            values.append(value.toString());
        // The corrections hold it as a value of its own (the description's reader leaves it so).
        addStringModel(std::make_unique<SettingRelatedStringModel>(
            member.key(), values, entry.value(kDefaultValueKey).toString(),
            entry.value(kUiNameKey).toString(), units));
    }
}

// Null for an unknown name, which makes the invokable setters do nothing. The models stay owned by
// this controller.
PrinterResolutionModel* CorrectionController::resolutionModel(const QString& modelName) const
{
    if (modelName == continuousToneResolution->modelName())
        return continuousToneResolution.get();
    if (modelName == inkjetResolution->modelName())
        return inkjetResolution.get();
    return nullptr;
}

// Goes through the virtual getCorrections with the flag set, so the result also holds both printer
// resolutions, their UI parameters and the display mode. An undo step needs the resolutions in it
// to tell the two states apart.
Orv::Dictionary CorrectionController::snapshot()
{
    CorrectionsRequest request = CorrectionsRequest::display();
    return getCorrections(request, QString(), true);
}

// Must be called after the model has changed: the new state is read here, while the old one has to
// be taken by the caller beforehand. The command expects the new state first and the old one
// second.
void CorrectionController::pushResolutionCommand(const Orv::Dictionary& before)
{
    historyController->pushCommand(new ui::history::HistoryCommandBase(
        ui::history::HistoryCommandController::FILTER_PARAM, historyController.get(), weak_from_this(), snapshot(),
        before, QString(), QString(), false));
}

void CorrectionController::setPrinterResModelSelectedIndex(int idx, const QString& modelName)
{
    PrinterResolutionModel* model = resolutionModel(modelName);
    if (!model)
        return;
    // Taken before the selection moves, because the model no longer holds the old row afterwards.
    const Orv::Dictionary before = snapshot();
    model->setSelectedIndex(idx);
    // An empty row can be selected, but that leaves no undo step; setCustomData pushes one once a
    // value has made it a stored row.
    if (!model->isSelectedRowEmpty())
        pushResolutionCommand(before);
}

void CorrectionController::setCustomData(int index, const QString& modelName, int value)
{
    PrinterResolutionModel* model = resolutionModel(modelName);
    if (!model)
        return;
    const Orv::Dictionary before = snapshot();
    // Stays false for an index other than 0 and 1, and for a second value on the continuous-tone
    // model, which takes only one. In these cases nothing changes and no undo step is made.
    bool stored = false;
    if (index == 0)
        stored = model->setCustomXValue(value);
    else if (index == 1 && model == inkjetResolution.get())
        stored = model->setCustomYValue(value);
    if (stored)
        pushResolutionCommand(before);
}

void CorrectionController::setImageSize(QSizeF millimetres)
{
    // Kept even when there is no print-size model, since baseImageSize and the automatic limit
    // read it.
    basePrintSize = millimetres;
    VelCorrectionModel* size = findCorrectionModel(kPrintingSizeModelName);
    if (!size)
        return;
    // Both defaults must be in place before resetToDefaults, which would otherwise bring back the
    // size of the previous image. The conversion to float matches the one in setPrintingSize,
    // where a side is compared exactly with the image's own.
    size->setDefaultValue(0, static_cast<float>(millimetres.width()));
    size->setDefaultValue(1, static_cast<float>(millimetres.height()));
    size->resetToDefaults();
}

void CorrectionController::resetDisplayMode()
{
    displayModes.setDefaultMode();
}

void CorrectionController::applyDeviceType(int idx, const QString& modelName)
{
    applyStringModelParameters(idx, modelName, CommandID::NONE, false);
    // Rows 1 to 4 take kDistanceModels[0] to [3]. Row 0 has no viewing-distance list, so the
    // limits stay as they were.
    if (idx < 1 || idx > 4)
        return;
    if (const VelCorrectionStringModel* distance = findStringModel(kDistanceModels[idx - 1]))
        updatePrintingSizeLimits(distance->selectedIndex());
}

void CorrectionController::applyViewDistance(int idx, const QString& modelName)
{
    applyStringModelParameters(idx, modelName, CommandID::NONE, false);
    // The row is the viewing distance itself, with 0 for automatic.
    updatePrintingSizeLimits(idx);
}

// Sets the range of both sides and shrinks the print if it no longer fits. For an image of 800 x
// 600 at distance row 1 the limit is 609.6, so a current size of 800 x 600 becomes 609.6 x 457.2.
void CorrectionController::updatePrintingSizeLimits(int distanceIndex)
{
    VelCorrectionModel* size = findCorrectionModel(kPrintingSizeModelName);
    if (!size)
        return;
    const double limit = printingSizeLimit(distanceIndex, basePrintSize);
    // The ranges have to be set before the size is corrected, because setPrintingSize reads its
    // limit back from the maximum of row 0.
    for (int row = 0; row < 2; ++row)
        size->setValueRange(row, {1.0, limit}, {1.0, limit});
    // Both sides are checked, as either can be the longer one.
    const double largest = std::max(size->data(size->index(0, 0), VelCorrectionModel::CurrentValue).toDouble(),
                                    size->data(size->index(1, 0), VelCorrectionModel::CurrentValue).toDouble());
    if (limit < largest)
        setPrintingSizeLimit(static_cast<float>(limit));
    // Announced for both rows at the end, even if only the ranges changed, so that views read the
    // new limits too.
    Q_EMIT size->dataChanged(size->index(0, 0), size->index(1, 0));
}

void CorrectionController::setPrintingSizeLimit(float limit)
{
    // Limiting the longer side keeps the other within the limit as well. A square counts as
    // upright, with the same result either way.
    const int longer = basePrintSize.height() >= basePrintSize.width() ? 1 : 0;
    setPrintingSize(longer, limit, kPrintingSizeModelName);
}

// Writes both sides from one, in the proportions of the image and not of the current size, so
// repeated edits do not drift. For an image of 300 x 200, a height (idx 1) of 100 gives a width of
// 150.
void CorrectionController::setPrintingSize(int idx, float value, const QString& modelName)
{
    const VelCorrectionModel* size = findCorrectionModel(kPrintingSizeModelName);
    if (!size || (idx != 0 && idx != 1))
        return;
    const float baseWidth = static_cast<float>(basePrintSize.width());
    const float baseHeight = static_cast<float>(basePrintSize.height());
    // A width of 0 has no proportions to offer; the print is then treated as square and the
    // division by zero avoided.
    const float ratio = baseWidth == 0.0f ? 1.0f : baseHeight / baseWidth;
    const float limit = size->data(size->index(0, 0), VelCorrectionModel::MaxValue).toFloat();
    QString model = modelName;
    // At most one clamp: the longer side at the limit keeps the shorter below it.
    for (int pass = 0; pass < 2; ++pass) {
        const float other = idx == 0 ? value * ratio : value / ratio;
        const float base = idx == 0 ? baseWidth : baseHeight;
        // Applies when the image's own size is asked for and is too large. With an image of 1000 x
        // 500 and a limit of 609.6, a width of 1000 turns into 609.6; the second pass finds it
        // different from 1000 and writes 609.6 x 304.8.
        if (value == base && std::max(value, other) > limit) {
            idx = baseHeight >= baseWidth ? 1 : 0;
            value = limit;
            model = kPrintingSizeModelName;
            continue;
        }
        // Row 0 receives the width and row 1 the height, whichever of them was given.
        setValue(0, idx == 0 ? value : other, model);
        setValue(1, idx == 0 ? other : value, model);
        return;
    }
}

void CorrectionController::updateSoftProofZoom()
{
    // Outside the soft proof only a custom zoom is touched; another level stays as chosen. That
    // matters when guardSoftProof has just switched the mode, which leads back here.
    if (displayModes.currentMode() == DisplayModeController::SharpeningSoftProof)
        zoom.setCustomZoom(scalingFactor->value());
    else if (zoom.zoomLevel() == ui::image::ZoomUIController::ZoomLevel::CUSTOM)
        zoom.reapplyCustomZoom();
}

void CorrectionController::guardSoftProof()
{
    if (displayModes.currentMode() == DisplayModeController::SharpeningSoftProof &&
        zoom.zoomLevel() != ui::image::ZoomUIController::ZoomLevel::CUSTOM)
        displayModes.setMode(DisplayModeController::RGB);
}

// Extends the base's dictionary, so the base has to run first. This is the path for engine
// updates, undo snapshots and saved state alike; a value left out here would be missing from all
// that use it.
Orv::Dictionary CorrectionController::getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag)
{
    Orv::Dictionary corrections = VelCorrectionController::getCorrections(request, filterName, flag);
    corrections.SetValueForKey(kSelectiveActiveKey, Orv::Value(localParametersEnabled()));
    const VelCorrectionStringModel* method = findStringModel(kSharpeningMethodModelName);
    // Selective sharpening belongs to the default method; without a method model it counts as
    // available. With the switch on and another method chosen, kSelectiveActiveKey is true and
    // "LocalParametersActive" false, so the position of the switch survives.
    const bool selective = !method || method->selectedIndex() == method->defaultIndex();
    corrections.SetValueForKey(kLocalParametersActiveKey, Orv::Value(localParametersEnabled() && selective));
    mergeInto(corrections, colorRanges->getData());

    // The resolutions are merged into the UI parameters already present and the whole is written
    // back, so that the entries of the base are kept.
    Orv::Dictionary uiParams = corrections.GetValueForKey(kUiParamsKey).AsDictionary();
    for (const PrinterResolutionModel* model : {continuousToneResolution.get(), inkjetResolution.get()})
        mergeInto(uiParams, model->getUIParameters());
    corrections.SetValueForKey(kUiParamsKey, Orv::Value(uiParams));

    const auto merge = [&corrections](const Orv::Dictionary& values) { mergeInto(corrections, values); };
    merge(inks->getEngineParameters());
    merge(continuousToneResolution->getEngineParameters());
    merge(inkjetResolution->getEngineParameters());
    // The display mode describes the view and not the correction, so it goes in only on request.
    if (flag)
        merge(displayModes.getEngineParameters());
    return corrections;
}

void CorrectionController::applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                                            bool updateEngine)
{
    // The models owned by this class are filled before the base is called, because the base may
    // update the engine and getCorrections would then read their old values.
    colorRanges->setValuesFromDictionary(corrections);
    continuousToneResolution->applyCorrections(corrections);
    inkjetResolution->applyCorrections(corrections);
    // The control points follow the switch, whatever the method: the base
    // reads it, and renders with it, from "LocalParametersActive".
    const Orv::Value selective = corrections.GetValueForKey(kSelectiveActiveKey);
    // A dictionary without the key turns the switch on.
    const bool enabled = selective.IsValid() ? selective.AsBool() : true;
    corrections.SetValueForKey(kLocalParametersActiveKey, Orv::Value(enabled));
    VelCorrectionController::applyCorrections(std::move(corrections), std::move(progress), updateEngine);
    // Comes last, so the switch ends as the dictionary has it, whatever slots did to it during the
    // calls above.
    setLocalParametersEnabledSilently(enabled);
}

void CorrectionController::prepareInitialState(const std::string& parameters,
                                               vel::plugin::logic::IImageContainer::ParamsSource source)
{
    // Without an engine or a container the list is empty and no warning appears. The base prepares
    // the state in either case.
    const auto container = processingEngine ? processingEngine->getImageContainer() : nullptr;
    const std::vector<std::string> lost = container ? container->getNondestructiveStringList() : std::vector<std::string>{};
    if (!lost.empty()) {
        constexpr const char* kPresets = "ui::out_sharp::OutSharpPresetController";
        QStringList lines;
        // The names serve as source texts of the translation. One that has no entry is shown as it
        // stands.
        for (const std::string& name : lost)
            lines.append(QStringLiteral("● ") + translated(kPresets, name.c_str()));
        const QString text =
            QStringLiteral("%1\n\n%2")
                .arg(translated(kPresets, "We are not able to restore them, so default values would be applied for the "
                                  "parameters below:"),
                     lines.join(QLatin1Char('\n')));
        // The names come from the file.
        ui::velControls::PopupController::instance().showPopup(new ui::velControls::PopupContent(
            translated("ui::preset::PresetsController", "Warning"),
            translated("ui::out_sharp::CorrectionController", "Custom value was identified in non-destructive image."),
            ui::velControls::PopupContent::richTextOf(text),
            {translated("ui::preset::PresetsController", "OK")}, true));
    }
    VelCorrectionController::prepareInitialState(parameters, source);
}

// The context takes no ownership of these objects, and displayModes is even a plain member, so
// this controller must outlive the QML that uses the names. The base registers its own properties
// first.
void CorrectionController::registerQMLProperties(QQmlEngine* engine, const QString& prefix)
{
    VelCorrectionController::registerQMLProperties(engine, prefix);
    colorRanges->registerContextProperties(engine, kColorRangesControllerName);
    inks->registerContextProperties(engine);
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("OutSharpMeasurementUnitsController"), units.get());
    context->setContextProperty(QStringLiteral("DisplayModeController"), &displayModes);
    context->setContextProperty(QStringLiteral("ContinuousPrinterResolution"), continuousToneResolution.get());
    context->setContextProperty(QStringLiteral("InkjetPrinterResolution"), inkjetResolution.get());
    context->setContextProperty(QStringLiteral("DefaultLocalAdjustmentSettingsController"), defaultLocalAdjustment.get());
    context->setContextProperty(QStringLiteral("DisplayImageSizeSlidersSettingsController"),
                                displayImageSizeSliders.get());
    context->setContextProperty(QStringLiteral("ImpressionScalingFactor"), scalingFactor.get());
    // Registered so that QML can read the enum values, such as
    // DisplayImageSizeSlidersSetting.Display; QML cannot create the type itself.
    qmlRegisterUncreatableType<CorrectionController>(
        "DisplayImageSizeSlidersSetting", 1, 0, "DisplayImageSizeSlidersSetting",
        QStringLiteral("Can not create %1 in QML").arg(QStringLiteral("DisplayImageSizeSlidersSetting")));
}

} // namespace ui::out_sharp
