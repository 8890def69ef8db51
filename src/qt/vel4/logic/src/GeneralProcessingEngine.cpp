/*
 * Turns correction parameters into render tasks for the engine's targets and puts them on a worker
 * queue: previews, full-scale images, loupe, navigator, histogram, colour reads and final results.
 * resetEngineTargets has to come first, because it builds the agent and the targets for the
 * current image; until then the targets are null and render requests end early. A preview request
 * rewrites its parameters with adjustCommonInputParameters, for the output also maps stored
 * positions to input coordinates, and is then dispatched as a series of low-scale tasks and a
 * final one. connectSignals ties the same methods to the managers and controllers, so a changed
 * profile or a finished output render leads to further tasks.
 */
#include "GeneralProcessingEngine.h"

#include "IClippingColorsManager.h"
#include "IColorProfileManager.h"
#include "IContext.h"
#include "IHistogramController.h"
#include "IImageContainer.h"
#include "INavigatorController.h"
#include "ISubImageController.h"
#include "IZoomController.h"
#include "SimpleFilter.h"
#include "ValueToJson.h"
#include "common/DictionaryUtils.h"
#include "common/RelativeProgress.h"
#include "tasks/FetchCpColorsTask.h"
#include "tasks/GeneralProcessingTask.h"
#include "tasks/GetColorTask.h"
#include "tasks/HistogramProcessingTask.h"
#include "tasks/QuellEstimationTask.h"
#include "tasks/ResultProcessingTask.h"
#include "tasks/SimplifiedProcessingTask.h"
#include "tasks/TargetCallTask.h"
#include "tasks/TemporaryImageProcessingTask.h"
#include "tasks/Utils.h"

#include "orv/Scale.h"
#include "orvengine/LegacyConverters.h"
#include "vuz/Log.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

namespace vel::plugin::logic {

namespace {

// Compared with the container's output sample type; a match makes result renders go out as 32-bit
// float.
constexpr std::int32_t kFloatSampleType = 7;
constexpr TaskPriority kQuellEstimationPriority = static_cast<TaskPriority>(4000);
constexpr const char* kCommonTargetsSession = "PreviewCommonTargetsSession";
// adjustCommonInputParameters removes this key and requestQuellEstimation sets it, so both have to
// use the same spelling.
constexpr const char* kNoiseMeasurementKey = "QuellActive";

bool hasNonEmptyArray(const Orv::IReadableDictionary& parameters, const std::string& key)
{
    return !parameters.GetValueForKey(key).AsValueArray().Empty();
}

} // namespace

GeneralProcessingEngine::GeneralProcessingEngine(
    std::shared_ptr<IImageContainer> container, std::shared_ptr<IZoomController> zoom,
    IColorProfileManager* profileManager, std::shared_ptr<ISubImageController> subImage,
    IClippingColorsManager* clippingManager, std::shared_ptr<INavigatorController> navigator,
    std::shared_ptr<IHistogramController> histogram, IContext* guiContext, std::string product, std::string plugin)
    : ProcessingEngine(std::move(container), std::move(zoom), profileManager, std::move(subImage),
                       std::move(navigator), guiContext, std::move(product)),
      clippingColorsManager(clippingManager),
      histogramController(std::move(histogram)),
      coordinateConverter(std::make_shared<CoordinateConverter>()),
      pluginName(std::move(plugin))
{
    // Each key up to the luminosity map gets a null entry now, so getTarget can tell "no image
    // yet" (null) from a key that does not exist (an exception).
    for (std::int32_t key = 0; key <= kLuminosityMapTarget; ++key)
        targets.emplace(key, nullptr);
}

GeneralProcessingEngine::~GeneralProcessingEngine()
{
    // No signal of a longer-lived manager or controller may reach this engine any more.
    disconnectSignals();
    VUZ_INFO("stopping processing");
    // Queued tasks look up targets through this engine, so the queue has to stop before the
    // targets and the agent go away.
    stop();
    VUZ_INFO("reseting agent");
    // The agent handed out these targets, so the pointers are cleared before it is destroyed.
    for (auto& entry : targets)
        entry.second = nullptr;
    agent.reset();
    if (outputColorSpace)
        outputColorSpace->Release();
}

// Null is a normal answer and means that no target has been built yet, so callers have to test for
// it. A key outside the range filled by the constructor throws std::out_of_range instead.
Orv::Target* GeneralProcessingEngine::getTarget(std::int32_t key) const
{
    const auto found = targets.find(key);
    if (found == targets.end())
        throw std::out_of_range("invalid map<K, T> key");
    return found->second;
}

// Looks for a table entry inside the product name. The entries end in a blank, so a name that
// stops right after the last word does not match. Should several match, the first in the map's
// alphabetical order wins; with no match, addPreviewSessionKey adds nothing.
std::optional<std::string> GeneralProcessingEngine::commonTargetsKey() const
{
    static const std::map<std::string, std::string> table = {
        {"Zozura Lumo Pro ", "ZozuraLumoSession"},
        {"Color Lumo Pro ", "ColorLumoSession"},
        {"HDR Lumo Pro ", "HDRLumoToneMappingSession"},
        {"Duvuro Lumo Pro ", "DuvuroLumoSession"},
    };
    for (const auto& [product, key] : table)
        if (productName.find(product) != std::string::npos)
            return key;
    return std::nullopt;
}

void GeneralProcessingEngine::addPreviewSessionKey(Orv::Dictionary& parameters) const
{
    if (const auto key = commonTargetsKey())
        parameters.SetValueForKey(*key, Orv::Value(kCommonTargetsSession));
}

bool GeneralProcessingEngine::isLocalAdjustmentApplication() const
{
    return productName.find("Tamber ") != std::string::npos;
}

// Without a target the result is an empty dictionary, which looks the same as a target without
// parameters. Callers that need the difference test getTarget first.
Orv::Dictionary GeneralProcessingEngine::targetParameters(ProcessingTarget key) const
{
    const Orv::Target* target = getTarget(key);
    return target ? target->GetParameters() : Orv::Dictionary();
}

void GeneralProcessingEngine::addDisplayProfile(Orv::Dictionary& parameters) const
{
    if (colorProfileManager)
        colorProfileManager->addToParameters(parameters);
}

void GeneralProcessingEngine::addClipping(Orv::Dictionary& parameters) const
{
    if (clippingColorsManager)
        clippingColorsManager->addToParameters(parameters);
}

bool GeneralProcessingEngine::wantsFloatOutput() const
{
    return imageContainer->getOutputSampleType() == kFloatSampleType;
}

// The structural changes come first, so the coordinate conversion works on the dictionary in the
// form the engine will get. previewShowsAlready uses this same method, so a step added here also
// enters its comparison; a step added in processOutputImage alone would make equal requests look
// different.
Orv::Dictionary GeneralProcessingEngine::preparedOutputParameters(Orv::Dictionary parameters)
{
    adjustCommonInputParameters(parameters, false, false);
    coordinateConverter->convertToInputCoordinates(parameters);
    addDisplayProfile(parameters);
    addClipping(parameters);
    addPreviewSessionKey(parameters);
    return parameters;
}

// The input picture needs neither the coordinate conversion nor the clipping colours nor the
// session key, so this is shorter than its output counterpart. It too is shared with
// previewShowsAlready.
Orv::Dictionary GeneralProcessingEngine::preparedInputParameters(Orv::Dictionary parameters)
{
    adjustCommonInputParameters(parameters, false, false);
    return parameters;
}

// Returns a dispatcher with a memory: the first task passed to it clears the pending previews of
// the same series, and later tasks are queued plainly. If later tasks used the filter as well, the
// final render would throw out the low-scale previews queued just before it.
ProcessingEngine::Dispatcher GeneralProcessingEngine::previewSeries(ImageType type)
{
    // Other requests (the noise estimate, colors at a point) keep the
    // default image kind: the priorities of a series tell its previews.
    using enum TaskPriority;
    const std::set<TaskPriority> series =
        type == ImageType::Output
            ? std::set{OutputImage, LowScaleOutput, LowScaleOutput1, LowScaleOutput2, LowScaleOutput3}
            : std::set{InputImage, LowScaleInputImage, LowScaleInputImage1, LowScaleInputImage2, LowScaleInputImage3};
    // Both tests are needed: the type keeps the input and output series apart, and the priority
    // spares other pending tasks that happen to carry the same type.
    const auto olderPreview = [type, series](const IRunnable& pending) {
        return pending.getParams().type == type && series.contains(pending.priority());
    };
    return [this, olderPreview, first = true](std::unique_ptr<IRunnable>&& task) mutable {
        if (!std::exchange(first, false)) {
            dispatch(std::move(task));
            return;
        }
        dispatch(std::move(task), olderPreview);
    };
}

// ---- Targets ----------------------------------------------------------------

void GeneralProcessingEngine::resetEngineTargets()
{
    // The old queue's worker ends after its running task, so no task uses
    // the agent or the targets while they are replaced.
    std::unique_ptr<DispatchQueue> previous = std::exchange(dispatchQueue, std::make_unique<DispatchQueue>());
    previous->stopQueue();
    previous.reset();

    Orv::Dictionary base;
    // The rotation goes into the base dictionary because the parameters of the other targets are
    // built from it.
    base.SetValueForKey("OutputRotation", Orv::Value(imageContainer->getInputRotation()));

    for (auto& entry : targets)
        entry.second = nullptr;
    agent.reset();
    // The remembered requests describe renders of the previous image. If they stayed,
    // previewShowsAlready could answer true for a picture that the new targets have not rendered.
    previewRequests.forgetAll();
    const Orv::Image* image = imageContainer->getInputImage();
    // The targets are still null here, so later render requests finish their progress and return.
    // The thumbnail values are reset so that nothing of the previous image's size is left in them.
    if (!image) {
        VUZ_ERROR("No input image to build the engine agent on");
        thumbnailScale = 0;
        thumbnailSize = Orv::Size();
        return;
    }
    agent = std::make_unique<Orv::Agent>(*image);

    const auto identity = Orv::Filter::IdentityFilter();
    targets[0] = agent->AddTarget("InputImageTarget", Orv::kCorrectionModePreview, base, identity);
    targets[4] = agent->AddTarget("TemporaryTarget", Orv::kCorrectionModePreview, base, identity);
    // A second dictionary is used because the session key belongs to the default, geometry and
    // histogram targets, while the input, temporary and luminosity targets do without it.
    Orv::Dictionary common(base, true);
    addPreviewSessionKey(common);
    targets[1] = agent->AddTarget("DefaultTarget", Orv::kCorrectionModePreview, common, identity);
    targets[2] = agent->AddTarget("GeometryTarget", Orv::kCorrectionModePreview, common, identity);
    // Unlike its neighbours, the histogram target runs the simple filter instead of the identity
    // filter.
    targets[3] =
        agent->AddTarget("HistogramTarget", Orv::kCorrectionModePreview, common, common::createSimpleFilter());
    // Built from base and not from common, so the luminosity map carries its own switch but no
    // session key. Its target is also the one here that is added in final mode.
    Orv::Dictionary luminosity(base, true);
    luminosity.SetValueForKey("LuminosityMapActive", Orv::Value(true));
    targets[kLuminosityMapTarget] =
        agent->AddTarget("LuminosityMapTarget", Orv::kCorrectionModeFinal, luminosity, identity);

    // Until this has run for a first image, getFullOutputSize and the coordinate conversions have
    // no geometry to work from.
    if (Orv::Target* geometry = targets[2])
        coordinateConverter->fetchEngineConverter(*geometry);

    // The thumbnail level is derived from the output size at level 0, so the output target has to
    // exist by now. Navigator and temporary images render at this level, and temporary images and
    // the noise estimate use the matching size; the two values must be updated together.
    const Orv::Size full = computeScaledOutputSize(0);
    thumbnailScale = Orv::RequiredScaleForSmallerThanTargetDimension(full, 400, 72);
    thumbnailSize = computeScaledOutputSize(thumbnailScale);
}

// A missing output target gives a default-constructed size. When the engine refuses the
// calculation, the reason is logged and the size is returned as the call left it, so the caller
// gets no separate error.
Orv::Size GeneralProcessingEngine::computeScaledOutputSize(unsigned scaleLevel) const
{
    Orv::Size size;
    const Orv::Target* output = getTarget(ProcessingTarget::Output);
    if (!output)
        return size;
    if (!output->ComputeScaledOutputSize(scaleLevel, size))
        logTargetEngineStatus(*output, scaleLevel, "ComputeScaledOutputSize");
    return size;
}

// The value comes from the geometry target as it was at the last successful fetch, not from the
// output target's current parameters.
Orv::Size GeneralProcessingEngine::getFullOutputSize()
{
    return coordinateConverter->getOutputSize();
}

// Keeps one reference to the colour space in use. The new one is retained before the old one is
// released, so setting the same object twice cannot drop its last reference in between. Null is
// accepted and makes later result renders fall back to sRGB, unless float output is forced.
void GeneralProcessingEngine::setOutputColorSpace(Orv::ColorSpace* colorSpace)
{
    outputColorProfile.setColorSpace(colorSpace);
    if (colorSpace)
        colorSpace->Retain();
    if (outputColorSpace)
        outputColorSpace->Release();
    outputColorSpace = colorSpace;
}

// ---- Parameter preparation ---------------------------------------------------

void GeneralProcessingEngine::adjustCommonInputParameters(Orv::Dictionary& parameters, bool force32BitFloat,
                                                          bool resultRender)
{
    // The control-point rewriting works on JSON, so the dictionary makes a round trip through it.
    // Any exception on the way leaves the parameters as they came in, and the steps after this
    // block run either way.
    try {
        Json document = ValueToJson(Orv::Value(parameters));
        document = plugin::common::groupCpsInDictionary(document, pluginName);
        document = plugin::common::adjustLuminosityMaskElements(document);
        // Read from the original dictionary while the version key is still there; it is removed
        // further down. Anything other than exactly "V2" counts as the older form.
        const bool isV2 = parameters.GetValueForKey("LocalParamsAPIVersion").AsString() == "V2";
        document = plugin::common::resolveLocalAdjustmentIndices(document, pluginName, isV2);
        bool isDictionary = false;
        // The dump is compact and leaves non-ASCII text unescaped. Text that is not valid UTF-8
        // makes the JSON library throw here, which the catch below turns into "keep the
        // parameters".
        Orv::Dictionary prepared = ValueFromJson(document.dump(-1, ' ', false)).AsDictionary(&isDictionary);
        // The flag is tested before the move, so a result that is not a dictionary cannot wipe out
        // the caller's parameters.
        if (isDictionary)
            parameters = std::move(prepared);
        else
            VUZ_ERROR("Control-point conversions gave no dictionary; parameters kept as given");
    } catch (const std::exception& error) {
        VUZ_ERROR("Control-point conversions failed, parameters kept as given: {}", error.what());
    }

    // Set after the round trip, since that may replace the whole dictionary. The rotation is taken
    // from the container each time and overrides a value that came with the request.
    parameters.SetValueForKey("OutputRotation", Orv::Value(imageContainer->getInputRotation()));
    parameters.SetValueForKey("ColorPipeline", Orv::Value("Classic"));

    // The order of the branches decides the profile. Forced float output wins even when a colour
    // space is set. A result render without a colour space gets sRGB, and one with an exportable
    // colour space names the written profile file. Previews, where resultRender is false, take the
    // display profile instead.
    if (force32BitFloat) {
        parameters.SetValueForKey("OutputICCForce32float", Orv::Value(true));
        parameters.SetValueForKey("OutputICCProfile", Orv::Value("VelProPhotoGamma10RGB"));
    } else if (resultRender && !outputColorSpace) {
        // A photograph without a colour profile of its own is the ordinary case.
        VUZ_INFO("No color profile provided! Use sRGB.");
        parameters.SetValueForKey("OutputICCProfile", Orv::Value("sRGB"));
    } else if (resultRender && outputColorSpace->IsValidForExportingData()) {
        const auto& path = outputColorProfile.path();
        if (path.empty()) {
            // Naming a file that does not exist would fail the whole render.
            VUZ_ERROR("The output color profile could not be written! Use sRGB.");
            parameters.SetValueForKey("OutputICCProfile", Orv::Value("sRGB"));
        } else {
            parameters.SetValueForKey("OutputICCProfile", Orv::Value("Custom"));
            parameters.SetValueForKey("OutputICCProfilePath", Orv::Value(path.string()));
        }
    } else if (!resultRender) {
        addDisplayProfile(parameters);
    }

    parameters.RemoveValueForKey("UIParams");
    // The noise-reduction corrections carry their on-switch, which the engine
    // takes as a request to measure the noise of every render. Only the noise
    // estimate reads that figure, and it asks for it itself.
    parameters.RemoveValueForKey(kNoiseMeasurementKey);

    // This is a snapshot of the keys: removals below do not change what has() answers, so later
    // conditions still see the dictionary as it was at this point.
    const std::vector<std::string> keys = parameters.GetKeys();
    const auto has = [&keys](const char* key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    // The engine should get one set of local adjustments. With the version "V2", LocalParametersV2
    // stays and LocalParameters goes; with any other version it is the reverse, and the version
    // key itself is removed. Without a version key, two sets are reduced to the older one, while a
    // single set stays whatever its form.
    if (has("LocalParamsAPIVersion")) {
        if (parameters.GetValueForKey("LocalParamsAPIVersion").AsString() == "V2")
            parameters.RemoveValueForKey("LocalParameters");
        else
            parameters.RemoveValueForKey("LocalParametersV2");
        parameters.RemoveValueForKey("LocalParamsAPIVersion");
    } else if (has("LocalParametersV2") && has("LocalParameters")) {
        VUZ_WARN("Unexpected combination - missing API_VERSION_KEY, but exisintg two LocalParams dictionaries {}",
                 parameters.StringRepr());
        parameters.RemoveValueForKey("LocalParametersV2");
    }

    // Runs last and in place, so it sees the one set of local parameters that the steps above have
    // left.
    Orv::ConvertFromZozuraLumoLegacyParameters(parameters);
}

// ---- Input renders ------------------------------------------------------------

void GeneralProcessingEngine::processInputImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress)
{
    // With nothing to render, the remembered request is dropped and the progress completed, so a
    // caller waiting on it is not left hanging.
    if (!getTarget(ProcessingTarget::Input)) {
        previewRequests.forget(ProcessingTarget::Input);
        if (progress)
            progress->Complete();
        return;
    }
    // Held until the whole series is queued. Two requests at the same time could otherwise mix
    // their tasks, and the remembered request might not belong to the final task queued last.
    const std::lock_guard oneStep(previewSeriesMutex);
    parameters = preparedInputParameters(std::move(parameters));
    const Dispatcher series = previewSeries(ImageType::Input);
    // The low-scale previews share one half of the progress and the final render takes the other,
    // so together they fill it.
    scheduleLowScaleTargets<GeneralProcessingTask>(series, 0, TaskPriority::LowScaleInputImage,
                                                   std::make_shared<RelativeProgress>(progress, 0.5), parameters,
                                                   this, imageContainer.get(), coordinateConverter);
    const IRunnable::Params params =
        createTaskParams(0, TaskPriority::InputImage, ProcessingTarget::Input, ImageType::Input);
    auto final = std::make_unique<GeneralProcessingTask>(params, std::make_shared<RelativeProgress>(progress, 0.5),
                                                          Orv::Dictionary(parameters), this, imageContainer.get(),
                                                          coordinateConverter);
    // The request is recorded before the task is queued, because the task is handed over on the
    // next line. The prepared parameters are recorded, which is the form previewShowsAlready
    // compares.
    final->answersPreviewRequest(previewRequests.asked(ProcessingTarget::Input, params, parameters));
    series(std::move(final));
}

void GeneralProcessingEngine::processFullScaleInputImage(Orv::Dictionary parameters,
                                                         std::shared_ptr<Orv::Progress> progress)
{
    if (!getTarget(ProcessingTarget::Input)) {
        if (progress)
            progress->Complete();
        return;
    }
    adjustCommonInputParameters(parameters, false, false);
    // The level is capped at 1: a full scale level of 3 gives 1, and 0 stays 0.
    IRunnable::Params params = createTaskParams(fullScaleLevel() != 0 ? 1 : 0, TaskPriority::FullScaleInputImage,
                                                ProcessingTarget::Input, ImageType::FullScaleInput);
    // Replaces the area from createTaskParams with an empty one, so this render is not tied to the
    // part the preview shows.
    params.area = Orv::Rect();
    dispatch(std::make_unique<GeneralProcessingTask>(params, progress, Orv::Dictionary(parameters), this,
                                                     imageContainer.get(), coordinateConverter));
}

void GeneralProcessingEngine::updateInputImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress)
{
    if (!getTarget(ProcessingTarget::Input)) {
        if (progress)
            progress->Complete();
        return;
    }
    // Both calls rewrite what they get, so each receives a dictionary of its own. The caller's
    // progress follows the preview alone; the full-scale render reports to nobody.
    processInputImage(Orv::Dictionary(parameters, true), progress);
    processFullScaleInputImage(Orv::Dictionary(parameters, true), nullptr);
}

// Renders again with the parameters the input target already holds, for changes that come from
// outside the corrections, such as a new display profile.
void GeneralProcessingEngine::refreshInputImage(std::shared_ptr<Orv::Progress> progress)
{
    if (getTarget(ProcessingTarget::Input))
        updateInputImage(targetParameters(ProcessingTarget::Input), std::move(progress));
}

// ---- Output renders -----------------------------------------------------------

std::uint64_t GeneralProcessingEngine::processOutputImage(std::int32_t requestedLowScale, Orv::Dictionary parameters,
                                                 const Orv::Dictionary& options,
                                                 std::shared_ptr<Orv::Progress> progress)
{
    // Corrections change before the first image arrives (the reset as an
    // image starts loading): with no image there is nothing to render.
    if (!getTarget(ProcessingTarget::Output)) {
        // Forgetting the request keeps previewShowsAlready from matching something that was never
        // rendered. The return value 0 stands for "no final render".
        previewRequests.forget(ProcessingTarget::Output);
        if (progress)
            progress->Complete();
        return 0;
    }
    const std::lock_guard oneStep(previewSeriesMutex);
    parameters = preparedOutputParameters(std::move(parameters));
    const Dispatcher series = previewSeries(ImageType::Output);
    // With a requested level of 0 the quick previews take half of the progress and the final
    // render the rest. With a level of 2 there is no final render, so they take it whole.
    scheduleLowScaleTargets<GeneralProcessingTask>(
        series, requestedLowScale, TaskPriority::LowScaleOutput,
        std::make_shared<RelativeProgress>(progress, requestedLowScale > 0 ? 1.0 : 0.5), parameters, this,
        imageContainer.get(), coordinateConverter);
    std::uint64_t finalRender = 0;
    if (requestedLowScale < 1) {
        const IRunnable::Params params = createFinalOutputParams();
        // The number in extra identifies this final render to the caller. When a low scale was
        // requested it stays 0, because no final task is queued.
        finalRender = params.extra;
        auto final = std::make_unique<GeneralProcessingTask>(params, std::make_shared<RelativeProgress>(progress, 0.5),
                                                              Orv::Dictionary(parameters), this,
                                                              imageContainer.get(), coordinateConverter);
        final->answersPreviewRequest(previewRequests.asked(ProcessingTarget::Output, params, parameters));
        series(std::move(final));
    } else {
        // Its quick previews drop the final one that a request before them left.
        previewRequests.forget(ProcessingTarget::Output);
    }
    // The histogram gets the prepared parameters, so it measures with the same corrections and
    // input coordinates as the render just queued.
    requestHistogramUpdate(parameters);
    // Kept for requestCpColorUpdate, which runs once the output render is ready and cannot get
    // these options from the target. Empty options do not overwrite the ones stored earlier.
    if (isLocalAdjustmentApplication() && !options.Empty() &&
        hasNonEmptyArray(parameters, "RasterizationMaskArray"))
        colorFetchOptions = Orv::Dictionary(options, true);
    return finalRender;
}

// Uses the same kinds of preparation as the preview but leaves the remembered preview request
// alone, since this render does not answer it. The display profile is added inside
// adjustCommonInputParameters, because resultRender is false.
void GeneralProcessingEngine::processFullScaleOutputImage(Orv::Dictionary parameters,
                                                          std::shared_ptr<Orv::Progress> progress)
{
    if (!getTarget(ProcessingTarget::Output)) {
        if (progress)
            progress->Complete();
        return;
    }
    adjustCommonInputParameters(parameters, false, false);
    addPreviewSessionKey(parameters);
    coordinateConverter->convertToInputCoordinates(parameters);
    addClipping(parameters);
    IRunnable::Params params = createTaskParams(fullScaleLevel() != 0 ? 1 : 0, TaskPriority::FullScaleOutputImage,
                                                ProcessingTarget::Output, ImageType::FullScaleOutput);
    params.area = Orv::Rect();
    dispatch(std::make_unique<GeneralProcessingTask>(params, progress, Orv::Dictionary(parameters), this,
                                                     imageContainer.get(), coordinateConverter));
}

// The target's parameters are read once, before anything is queued, so the preview and the
// full-scale render start from the same corrections.
void GeneralProcessingEngine::rerenderOutputImage()
{
    if (!getTarget(ProcessingTarget::Output))
        return;
    const Orv::Dictionary current = targetParameters(ProcessingTarget::Output);
    processOutputImage(0, Orv::Dictionary(current, true), Orv::Dictionary(), std::make_shared<Orv::Progress>());
    processFullScaleOutputImage(Orv::Dictionary(current, true), nullptr);
}

// Tells whether a request would repeat the last remembered preview, without queuing anything. Only
// the output and input previews are remembered, so other targets answer false at once.
bool GeneralProcessingEngine::previewShowsAlready(ProcessingTarget target, const Orv::Dictionary& parameters)
{
    if (target != ProcessingTarget::Output && target != ProcessingTarget::Input)
        return false;
    if (!getTarget(target))
        return false;
    const bool output = target == ProcessingTarget::Output;
    // Preparation changes the dictionary, so it works on a copy and the caller's parameters stay
    // as given.
    Orv::Dictionary copy(parameters, true);
    const Orv::Dictionary prepared =
        output ? preparedOutputParameters(std::move(copy)) : preparedInputParameters(std::move(copy));
    // The scale, priority, target and type follow those of a final preview, so that a difference
    // in the comparison comes from the request or the view and not from how it was asked.
    const IRunnable::Params params =
        output ? createTaskParams(0, TaskPriority::OutputImage, target, ImageType::Output)
               : createTaskParams(0, TaskPriority::InputImage, target, ImageType::Input);
    return previewRequests.matches(target, params, prepared);
}

// ---- Loupe and navigator ------------------------------------------------------

void GeneralProcessingEngine::processSubImage(bool halfResolution, std::shared_ptr<Orv::Progress> progress)
{
    // Half resolution means level 1, otherwise level 0. The same parameters serve both crops.
    IRunnable::Params params = createSubImageParams(halfResolution ? 1 : 0);
    if (getTarget(ProcessingTarget::Output)) {
        params.target = ProcessingTarget::Output;
        // The loupe is told to expect a crop only if the queue took the task; otherwise it would
        // wait for one that does not come.
        if (dispatch(std::make_unique<SimplifiedProcessingTask>(params, progress, this, imageContainer.get())))
            subImageController->cropOnItsWay(ISubImageController::OutputCrop);
    }
    if (getTarget(ProcessingTarget::Input)) {
        // Only type, target and priority change for the input crop. Scale and area are kept, so
        // both sides of the loupe show the same spot.
        params.type = ImageType::LoupeInput;
        params.target = ProcessingTarget::Input;
        params.priority = TaskPriority::SubImageInput;
        if (dispatch(std::make_unique<SimplifiedProcessingTask>(params, progress, this, imageContainer.get())))
            subImageController->cropOnItsWay(ISubImageController::InputCrop);
    }
}

void GeneralProcessingEngine::onNavigatorImageRequested(const std::shared_ptr<Orv::Progress>& progress)
{
    // A hidden navigator needs no picture, and connectSignals relies on this test when it asks
    // once without knowing whether the navigator is visible.
    if (!navigatorController->isNavigatorVisible())
        return;
    const IRunnable::Params params = createNavigatorParams(thumbnailScale);
    if (getTarget(ProcessingTarget::Output))
        dispatch(std::make_unique<SimplifiedProcessingTask>(params, progress, this, imageContainer.get()));
}

// ---- Result -----------------------------------------------------------------

void GeneralProcessingEngine::prepareResultImage(std::shared_ptr<Orv::Progress> progress,
                                                 const Orv::Dictionary& parameters, std::int32_t sampleType)
{
    // The task is addressed to the input target, but the output target has to exist as well, so
    // one missing target is enough to give up.
    if (!getTarget(ProcessingTarget::Output) || !getTarget(ProcessingTarget::Input)) {
        VUZ_ERROR("Failed to calculate result image as either input or output targets where null");
        if (progress)
            progress->Complete();
        return;
    }
    Orv::Dictionary prepared(parameters, true);
    // The last argument selects the export profile instead of the display profile, and the float
    // flag follows the sample type the container asks for.
    adjustCommonInputParameters(prepared, wantsFloatOutput(), true);
    coordinateConverter->convertToInputCoordinates(prepared);
    IRunnable::Params params;
    params.type = ImageType::Result;
    params.target = ProcessingTarget::Input;
    params.priority = TaskPriority::ResultImage;
    addPreviewSessionKey(prepared);
    dispatch(std::make_unique<ResultProcessingTask>(params, std::move(prepared), progress, this,
                                                    imageContainer.get(), sampleType));
}

// Shares task type and priority with the ordinary result; the batch id in customID is what tells
// the two apart.
void GeneralProcessingEngine::saveBatchImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress)
{
    IRunnable::Params params;
    params.type = ImageType::Result;
    params.target = ProcessingTarget::Input;
    params.customID = ResultProcessingTask::kBatchImageId;
    params.priority = TaskPriority::ResultImage;
    addPreviewSessionKey(parameters);
    adjustCommonInputParameters(parameters, wantsFloatOutput(), true);
    dispatch(std::make_unique<ResultProcessingTask>(params, std::move(parameters), progress, this,
                                                    imageContainer.get(), 0));
}

// ---- Requests ----------------------------------------------------------------

void GeneralProcessingEngine::requestHistogramUpdate(const Orv::Dictionary& parameters)
{
    // A disabled histogram gets no task. processOutputImage calls this after each series, so the
    // check saves a measurement per render.
    if (!histogramController || !histogramController->isEnabled()) {
        VUZ_DEBUG("Histogram update requested in disabled state. Skipping");
        return;
    }
    IRunnable::Params params;
    params.type = ImageType::Histogram;
    params.target = ProcessingTarget::Output;
    // The histogram is measured at the current zoom level rather than at full size.
    params.scale = zoomController->getScaleLevel();
    params.priority = TaskPriority::Histogram;
    // This histogram also answers a request the engine did not hear.
    (void)histogramController->takeUnheardRequest();
    dispatch(std::make_unique<HistogramProcessingTask>(params, Orv::Dictionary(parameters, true), this,
                                                       imageContainer.get(), histogramController));
}

void GeneralProcessingEngine::requestColorAtPoint(Orv::VecBase2D_T<std::int32_t> point, float radius,
                                                  ProcessingTarget target, ColorCallback callback)
{
    // The cast cuts towards zero, so the side is one plus the whole part of twice the radius:
    // radius 0 gives 1, radius 1.3 gives 1 + 2 = 3, and radius 2 gives 5.
    const std::int32_t side = 1 - static_cast<std::int32_t>(radius * -2.0f);
    IRunnable::Params params;
    params.target = target;
    params.area = Orv::Rect(point.x, point.y, side, side);
    params.priority = TaskPriority::Default;
    dispatch(std::make_unique<GetColorTask>(params, this, std::move(callback)));
}

void GeneralProcessingEngine::requestGrayLevelAtPoint(Orv::VecBase2D_T<std::int32_t> point, std::uint32_t radius,
                                                      ProcessingTarget target, GrayLevelCallback callback)
{
    // The centre pixel plus the radius on both sides: radius 3 gives 7, and radius 0 a single
    // pixel.
    const auto side = static_cast<std::int32_t>(2 * radius + 1);
    IRunnable::Params params;
    params.target = target;
    params.area = Orv::Rect(point.x, point.y, side, side);
    params.priority = TaskPriority::Default;
    IContext* gui = context;
    // The target is looked up when the task runs, not when it is queued, so a reset in between is
    // noticed. The answer is empty if there is no target by then. The callback is passed through
    // the GUI context instead of being called from the task.
    auto call = [this, gui, callback, params] {
        std::optional<float> level;
        if (Orv::Target* found = getTarget(static_cast<std::int32_t>(params.target)))
            level = getGrayLevelFromTarget(found, params.area);
        gui->invokeAsync([callback, level] { callback(level); });
    };
    // A call the queue drops (replaced, stopped, refused) still gets its one answer.
    auto unanswered = [gui, callback] { gui->invokeAsync([callback] { callback(std::nullopt); }); };
    dispatch(std::make_unique<TargetCallTask>(params, std::move(call), std::move(unanswered)));
}

void GeneralProcessingEngine::requestPointFromGrayLevel(float grayLevel, Orv::VecBase2D_T<float> point,
                                                        float radius, ProcessingTarget target, PointCallback callback,
                                                        const std::string& customId)
{
    IRunnable::Params params;
    params.target = target;
    params.customID = customId;
    params.priority = TaskPriority::Default;
    IContext* gui = context;
    // Works like the grey-level read above, in the other direction: it searches from the given
    // point within the radius for the grey level. Without a target the answer is an empty
    // optional.
    auto call = [this, gui, callback, params, grayLevel, point, radius] {
        std::optional<Orv::VecBase2D_T<float>> found;
        if (Orv::Target* searched = getTarget(static_cast<std::int32_t>(params.target)))
            found = getPointFromGrayLevel(searched, grayLevel, point, radius);
        gui->invokeAsync([callback, found] { callback(found); });
    };
    // Captures the GUI context and the callback but not this engine, so the empty answer does not
    // depend on the engine's state.
    auto unanswered = [gui, callback] { gui->invokeAsync([callback] { callback(std::nullopt); }); };
    dispatch(std::make_unique<TargetCallTask>(params, std::move(call), std::move(unanswered)));
}

void GeneralProcessingEngine::requestQuellEstimation(EstimationCallback callback, Orv::Dictionary parameters)
{
    // adjustCommonInputParameters would take this key out again, so it must not be called on these
    // parameters after this line.
    parameters.SetValueForKey(kNoiseMeasurementKey, Orv::Value(true));
    IRunnable::Params params;
    params.target = ProcessingTarget::Temporary;
    params.scaledSize = thumbnailSize;
    params.priority = kQuellEstimationPriority;
    dispatch(std::make_unique<QuellEstimationTask>(params, std::move(parameters), std::make_shared<Orv::Progress>(),
                                                   this, std::move(callback)));
}

void GeneralProcessingEngine::processTemporaryImage(const std::string& customId, const Orv::Dictionary& parameters,
                                                    std::uint64_t sequenceNumber)
{
    IRunnable::Params params;
    params.type = ImageType::Temporary;
    params.target = ProcessingTarget::Temporary;
    // Level and size were computed together in resetEngineTargets and have to be passed on as a
    // pair.
    params.scale = thumbnailScale;
    params.scaledSize = thumbnailSize;
    params.customID = customId;
    params.priority = TaskPriority::Thumbnail;
    // The caller's number travels with the task, so a result can be matched to its request when
    // several are under way.
    params.extra = sequenceNumber;
    auto progress = std::make_shared<Orv::Progress>();
    Orv::Dictionary prepared(parameters, true);
    adjustCommonInputParameters(prepared, false, false);
    coordinateConverter->convertToInputCoordinates(prepared);
    dispatch(std::make_unique<TemporaryImageProcessingTask>(params, std::move(prepared), progress, this));
}

void GeneralProcessingEngine::requestCpColorUpdate()
{
    if (!isLocalAdjustmentApplication())
        return;
    if (!getTarget(ProcessingTarget::Output))
        return;
    const Orv::Dictionary current = targetParameters(ProcessingTarget::Output);
    const bool masked = hasNonEmptyArray(current, "RasterizationMaskArray");
    // With rasterized masks the colours are fetched from the temporary target with the options
    // stored by processOutputImage. Otherwise the output target and its current parameters are
    // enough.
    if (masked) {
        // Options are stored only by an output request that brought some along, so a masked image
        // can get here before there are any.
        if (colorFetchOptions.Empty()) {
            VUZ_ERROR("Cannot calculate color from empty options");
            return;
        }
        adjustCommonInputParameters(colorFetchOptions, false, false);
        coordinateConverter->convertToInputCoordinates(colorFetchOptions);
        addDisplayProfile(colorFetchOptions);
    }
    IRunnable::Params params;
    params.type = ImageType::CPColors;
    params.target = masked ? ProcessingTarget::Temporary : ProcessingTarget::Output;
    params.priority = TaskPriority::CPColors;
    dispatch(std::make_unique<FetchCpColorsTask>(params, Orv::Dictionary(masked ? colorFetchOptions : current, true),
                                                 this, coordinateConverter));
}

// ---- Signal reactions --------------------------------------------------------

void GeneralProcessingEngine::connectSignals()
{
    // One profile change renders both pictures again, since both are shown through the display
    // profile. The captured engine pointer is the reason these connections must be cut before the
    // engine goes.
    if (colorProfileManager) {
        connections.push_back(colorProfileManager->changed.connect([this] { rerenderOutputImage(); }));
        connections.push_back(colorProfileManager->changed.connect([this] { refreshInputImage(nullptr); }));
    }
    // Clipping colours are added to output parameters only, so the input image needs no new render
    // here.
    if (clippingColorsManager)
        connections.push_back(clippingColorsManager->changed.connect([this] { rerenderOutputImage(); }));
    listenToLoupe([this](bool halfResolution, const std::shared_ptr<Orv::Progress>& progress) {
        processSubImage(halfResolution, progress);
    });
    connections.push_back(navigatorController->navigatorImageRequested.connect(
        [this](std::shared_ptr<Orv::Progress> progress) { onNavigatorImageRequested(progress); }));
    // The overview asked for while the engine did not listen (the image was
    // loading, a remembered zoom showed the navigator from the start).
    onNavigatorImageRequested(std::make_shared<Orv::Progress>());
    if (histogramController) {
        // Measures with the parameters the output target holds now. It serves both the signal and
        // the request that may have been missed, and does nothing before the targets exist.
        const auto measure = [this] {
            if (getTarget(ProcessingTarget::Output))
                requestHistogramUpdate(targetParameters(ProcessingTarget::Output));
        };
        connections.push_back(histogramController->updateRequested.connect(measure));
        // Asked for while the engine did not listen (an image was loading)
        // and after that image's render had looked whether one was wanted.
        if (histogramController->takeUnheardRequest())
            measure();
    }
    // The colours at the control points depend on the finished render, so they are requested when
    // an output result arrives. Results of other types are ignored, which also keeps the colour
    // task from triggering itself.
    connections.push_back(resultReady.connect([this](const ProcessingResults& results) {
        if (results.type == ImageType::Output)
            requestCpColorUpdate();
    }));
}

} // namespace vel::plugin::logic
