/*
 * Runs tone mapping with a complete merge engine of its own inside. With useMergedInput off, input
 * and loupe requests go to the general engine. With it on, the input side becomes
 * PreProcessedImageTasks on the merge engine's queue, which get this engine as receiver and its
 * image container, while the loupe's output crop is still dispatched on this engine.
 */
#include "ToningProcessingEngine.h"

#include "HdrImageContainer.h"
#include "IColorProfileManager.h"
#include "NavigatorController.h"
#include "SubImageController.h"
#include "ZoomController.h"
#include "tasks/PreProcessedImageTask.h"
#include "tasks/SimplifiedProcessingTask.h"

#include <utility>

namespace vel::plugin::logic {

ToningProcessingEngine::ToningProcessingEngine(
    std::shared_ptr<IImageContainer> container, std::shared_ptr<IZoomController> zoom, IColorProfileManager* profiles,
    std::shared_ptr<ISubImageController> subImage, IClippingColorsManager* clipping,
    std::shared_ptr<INavigatorController> navigator, std::shared_ptr<IHistogramController> histogram,
    IContext* guiContext, std::string product, std::string version)
    : GeneralProcessingEngine(std::move(container), std::move(zoom), profiles, std::move(subImage), clipping,
                              std::move(navigator), std::move(histogram), guiContext, product, std::string())
{
    // The merge side gets its own container and view controllers, so its zoom, loupe and navigator
    // state stay apart from this engine's; the profile manager and the GUI context are shared by
    // both. `product` is copied until its last use below, as a string moved from earlier would
    // have no dependable value.
    auto mergeNavigator = std::make_shared<NavigatorController>();
    auto mergeSubImage = std::make_shared<SubImageController>();
    auto mergeZoom = std::make_shared<ZoomController>();
    auto mergeContainer = std::make_shared<HdrImageContainer>(product, version, guiContext, std::string());
    mergeEngine = std::make_shared<HdrProcessingEngine>(std::move(mergeContainer), std::move(mergeZoom), profiles,
                                                        std::move(mergeSubImage), std::move(mergeNavigator),
                                                        guiContext, std::move(product));
}

ToningProcessingEngine::~ToningProcessingEngine()
{
    // Tasks on the merge queue carry raw pointers to this engine and its image container. The
    // merge engine is therefore stopped here, while both still exist, and not left to the
    // destruction of the members.
    stop();
    static_cast<IProcessingEngine&>(*mergeEngine).stop();
    mergeEngine.reset();
}

void ToningProcessingEngine::setUseMergedInput(bool on)
{
    // Takes effect with the next request; nothing is rendered again here.
    useMergedInput = on;
}

Orv::Dictionary ToningProcessingEngine::mergedParameters() const
{
    Orv::Dictionary parameters(mergeEngine->getLastCorrections(), true);
    // Corrections that are not empty are returned as they are, with no profile added here. Without
    // a profile manager the default holds the merge flag alone.
    if (parameters.Empty()) {
        parameters.SetValueForKey("HDRLumoMergeActive", Orv::Value(true));
        if (colorProfileManager)
            colorProfileManager->addToParameters(parameters);
    }
    return parameters;
}

void ToningProcessingEngine::renderMergedInput(std::shared_ptr<Orv::Progress> progress)
{
    // The merge's own render: what a request of the input would show differs.
    previewRequests.forget(ProcessingTarget::Input);
    // Reference index and parameters are read once, so the low-scale and the full render below
    // show the same merge even if its corrections change in between.
    const std::int32_t reference = mergeEngine->getMergeImagesData().getReferenceIndex();
    const Orv::Dictionary parameters = mergedParameters();
    HdrProcessingEngine* merge = mergeEngine.get();
    ProcessingEngine* receiver = this;
    // Every use of the merge agent runs on the merge engine's queue; the
    // hand-over holds the merge engine.
    const Dispatcher toMergeQueue = [merge = std::weak_ptr<HdrProcessingEngine>(mergeEngine)](
                                        std::unique_ptr<IRunnable>&& task) {
        // A task handed over after the merge engine is gone is dropped.
        if (const auto held = merge.lock())
            held->dispatch(std::move(task));
    };
    scheduleLowScaleTargets<PreProcessedImageTask>(toMergeQueue, 0, TaskPriority::LowScaleInputImage, nullptr,
                                                   parameters, merge, receiver, imageContainer.get(), true, reference);
    const IRunnable::Params params =
        createTaskParams(0, TaskPriority::InputImage, ProcessingTarget::Input, ImageType::Input);
    // The full render alone carries the caller's progress; the low-scale ones before it are given
    // none.
    merge->dispatch(std::make_unique<PreProcessedImageTask>(params, progress, parameters, merge, receiver,
                                                            imageContainer.get(), true, reference));
}

void ToningProcessingEngine::updateInputImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress)
{
    // The parameters passed in are not used for a merged input, which takes the merge engine's own
    // through mergedParameters().
    if (useMergedInput)
        renderMergedInput(std::move(progress));
    else
        GeneralProcessingEngine::updateInputImage(std::move(parameters), std::move(progress));
}

void ToningProcessingEngine::refreshInputImage(std::shared_ptr<Orv::Progress> progress)
{
    if (useMergedInput)
        renderMergedInput(std::move(progress));
    else
        GeneralProcessingEngine::refreshInputImage(std::move(progress));
}

void ToningProcessingEngine::processSubImage(bool halfResolution, std::shared_ptr<Orv::Progress> progress)
{
    if (!useMergedInput) {
        GeneralProcessingEngine::processSubImage(halfResolution, std::move(progress));
        return;
    }
    IRunnable::Params params = createSubImageParams(halfResolution ? 1 : 0);
    params.target = ProcessingTarget::Output;
    // The crop is noted as on its way only if the task was accepted; otherwise the controller
    // would be told of a crop that is not coming.
    if (dispatch(std::make_unique<SimplifiedProcessingTask>(params, progress, this, imageContainer.get())))
        subImageController->cropOnItsWay(ISubImageController::OutputCrop);

    // The same params serve the input crop: scale and target carry over, type and priority change.
    params.type = ImageType::LoupeInput;
    params.priority = TaskPriority::SubImageInput;
    // Gets no progress, so the caller's follows the output crop alone.
    if (mergeEngine->dispatch(std::make_unique<PreProcessedImageTask>(
            params, nullptr, mergedParameters(), mergeEngine.get(), this, imageContainer.get(), true,
            mergeEngine->getMergeImagesData().getReferenceIndex())))
        subImageController->cropOnItsWay(ISubImageController::InputCrop);
}

} // namespace vel::plugin::logic
