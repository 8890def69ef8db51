/*
 * Drives a merge agent, made from a series of photographs, an image in memory or a single file,
 * and turns requests for previews, loupe crops, thumbnails and the result into tasks on a queue.
 * The set-up calls create the agent on the calling thread and install it on the GUI thread, where
 * a new agent also brings a new queue. Corrections are remembered in lastCorrections, from which
 * crops and repeated previews are rendered. While the merge page is out of view, preview requests
 * are just recorded, and one render makes up for them when it returns.
 */
#include "HdrProcessingEngine.h"

#include "IColorProfileManager.h"
#include "IContext.h"
#include "IImageContainer.h"
#include "ISubImageController.h"
#include "common/MergeMemory.h"
#include "common/RelativeProgress.h"
#include "tasks/MergeImgTask.h"
#include "tasks/MergeThumbnailTask.h"
#include "tasks/PreProcessedImageTask.h"
#include "tasks/ResultMergeImgTask.h"

#include "vuz/Log.h"

#include <os/SystemInfo.h>

#include <utility>

namespace vel::plugin::logic {

namespace {

// Both the agent's first parameters and the initial lastCorrections, so a render repeated before
// the first correction still has the merge switched on.
Orv::Dictionary mergeActive()
{
    Orv::Dictionary parameters;
    parameters.SetValueForKey("HDRLumoMergeActive", Orv::Value(true));
    return parameters;
}

} // namespace

HdrProcessingEngine::HdrProcessingEngine(std::shared_ptr<IImageContainer> container,
                                         std::shared_ptr<IZoomController> zoom, IColorProfileManager* profiles,
                                         std::shared_ptr<ISubImageController> subImage,
                                         std::shared_ptr<INavigatorController> navigator, IContext* guiContext,
                                         std::string product)
    : ProcessingEngine(std::move(container), std::move(zoom), profiles, std::move(subImage), std::move(navigator),
                       guiContext, std::move(product)),
      mergeImagesData(MergeImagesData::getDefaultExposureValues()),
      lastCorrections(mergeActive())
{
}

HdrProcessingEngine::~HdrProcessingEngine()
{
    VUZ_INFO("stopping HDR processing");
    // The managers and controllers outlive this engine.
    disconnectSignals();
    // Queued tasks carry a raw pointer to this engine, so the queue stops before the agent is
    // destroyed.
    stop();
    VUZ_INFO("reseting HDR agent");
    mergeAgent.reset();
}

void HdrProcessingEngine::replaceDispatchQueue()
{
    // The member points to the new queue before the old one is stopped, so dispatchQueue is not
    // null or stopping while stopQueue runs.
    std::unique_ptr<DispatchQueue> previous = std::exchange(dispatchQueue, std::make_unique<DispatchQueue>());
    previous->stopQueue();
}

// Takes ownership of the agent. The queue is replaced first, so the old queue's tasks are stopped
// before the agent they were queued for is destroyed. False means either a null agent, which
// leaves the engine without one, or refused initial parameters, in which case the agent stays
// installed.
bool HdrProcessingEngine::setMergeAgent(Orv::IMergeAgent* agent)
{
    replaceDispatchQueue();
    mergeAgent.reset(agent);
    if (!mergeAgent) {
        VUZ_ERROR("Null merge agent");
        return false;
    }
    Orv::Dictionary initial = mergeActive();
    if (colorProfileManager)
        colorProfileManager->addToParameters(initial);
    const bool accepted = mergeAgent->SetParameters(initial);
    if (accepted)
        VUZ_INFO("Initial parameters for merge-step were set correctly.");
    if (mergeAgent->IsNonDestructiveImage())
        VUZ_INFO("Non-destructive image was opened in HDR Toning");
    return accepted;
}

MergeImagesData HdrProcessingEngine::setMergeImages(const std::vector<std::string>& paths,
                                                    const std::shared_ptr<Orv::Progress>& progress)
{
    // Called on the user interface's task queue. The connections, the queue
    // and the agent belong to the GUI thread: only the expensive agent
    // creation runs here.
    context->invokeSync([this] {
        // The connections cut here come back through connectSignals, which resetEngineTargets also
        // calls.
        disconnectSignals();
        mergeImagesData = MergeImagesData::getDefaultExposureValues();
    });
    // Refused before any frame is loaded: a series the machine cannot hold
    // would end the application at the merge, not with a message.
    const std::uint64_t needed = vel::plugin::common::estimatedMergeBytes(paths);
    // Zero means the memory size is unknown, and the check is skipped. A need of exactly the
    // available amount passes. The shift by 20 turns bytes into MiB for the log: 16 GiB reads as
    // 16384.
    if (const std::uint64_t available = os::physicalMemoryBytes(); available != 0 && needed > available) {
        VUZ_ERROR("A merge of {} images needs about {} MiB, more than the {} MiB of this machine", paths.size(),
                  needed >> 20, available >> 20);
        if (progress)
            progress->Complete();
        return MergeImagesData::refusedForMemory(needed, available);
    }
    // Owned here until installed: a GUI thread that has shut down installs nothing.
    std::unique_ptr<Orv::IMergeAgent> agent(Orv::IMergeAgent::CreateMergeAgent(paths, progress.get()));

    bool installed = false;
    MergeImagesData answer;
    // Capturing the locals by reference relies on invokeSync returning only after the block has
    // run or been dropped. The agent is released inside the block, so if the block does not run,
    // the unique_ptr still deletes it.
    context->invokeSync([&] {
        installed = setMergeAgent(agent.release());
        // A series opens on its merge page.
        mergePreviewsShown = installed;
        previewsSkipped = false;
        if (installed) {
            // Asked at scale level 0, the same call that getFullOutputSize makes.
            const Orv::Size size = mergeAgent->ComputeScaledOutputSize(false, 0, nullptr);
            const Orv::Dictionary output = mergeAgent->GetOutputParams(0, false);
            VUZ_INFO("MergeAgent output parameters: {}", output.StringRepr());
            mergeImagesData = MergeImagesData::getExposureValues(
                output.GetValueForKey("HDRLumoMergeParams").AsDictionary(), mergeAgent->GetInputWarnings(), size);
        }
        // Copied on the GUI thread, to which the member belongs. After a failed installation these
        // are the default exposure values set at the start.
        answer = mergeImagesData;
    });
    // Without an installed agent no render will follow, so a caller waiting on the progress is
    // released here.
    if (!installed && progress)
        progress->Complete();
    return answer;
}

bool HdrProcessingEngine::setSingleImage(Orv::Image& image)
{
    std::unique_ptr<Orv::IMergeAgent> agent(Orv::IMergeAgent::CreateSingleShotAgent(image));
    bool installed = false;
    context->invokeSync([&] {
        installed = setMergeAgent(agent.release());
        // A single photograph has no merge page, so its previews start hidden and
        // processOutputImage merely records corrections.
        mergePreviewsShown = false;
        previewsSkipped = false;
    });
    return installed;
}

// More than a query: it installs the agent it creates, which replaces the queue and the current
// agent. When no agent can be made from the file, the engine is left with none. True means that
// the new agent accepted its initial parameters.
bool HdrProcessingEngine::isHdrSourceName(const std::string& path)
{
    const std::vector<std::string> sourceNames = {"Orv HDR", "HDRLumo"};
    std::unique_ptr<Orv::IMergeAgent> agent(Orv::IMergeAgent::CreateSingleShotAgent(path, sourceNames, nullptr));
    bool installed = false;
    context->invokeSync([&] {
        installed = setMergeAgent(agent.release());
        mergePreviewsShown = false;
        previewsSkipped = false;
    });
    return installed;
}

void HdrProcessingEngine::requestInputThumbnail(const std::string& id, std::int32_t index, const Orv::Size& size,
                                                std::uint64_t sequenceNumber)
{
    IRunnable::Params params;
    params.type = ImageType::HdrInputImageThumbnail;
    params.scale = 0;
    params.lowScaleAddition = 0;
    params.maxLowScaleAddition = 0;
    params.scaledSize = size;
    params.customID = id;
    params.priority = TaskPriority::InputImageThumbnail;
    // The caller's sequence number travels in the field that, for a final output, holds the number
    // processOutputImage returns.
    params.extra = sequenceNumber;
    dispatch(std::make_unique<MergeThumbnailTask>(params, this, index));
}

void HdrProcessingEngine::setUsePreProcessedImage(bool on)
{
    usePreProcessedImage = on;
}

void HdrProcessingEngine::setMergePreviewsShown(bool shown)
{
    if (shown == mergePreviewsShown)
        return;
    // Set before the render below, which processOutputImage would otherwise skip again. For
    // example, three corrections made while hidden leave the last one in lastCorrections and
    // previewsSkipped set; showing the page then asks for one render, with that last correction.
    mergePreviewsShown = shown;
    if (!shown || !previewsSkipped || !mergeAgent)
        return;
    previewsSkipped = false;
    IProcessingEngine& engine = *this;
    engine.processOutputImage(0, Orv::Dictionary(lastCorrections, true), Orv::Dictionary(),
                              std::make_shared<Orv::Progress>());
}

// Reads the profile of the first input image; null when there is no agent, image or EXIF.
Orv::ColorSpace* HdrProcessingEngine::getInputColorProfile()
{
    if (!mergeAgent)
        return nullptr;
    const Orv::Image* input = mergeAgent->GetInputImage(0);
    if (!input || !input->GetExif())
        return nullptr;
    // Already a new reference, which passes to the caller.
    return input->GetExif()->GetICCProfileCopy();
}

// Returns the number of the final render, or 0 when none is asked for. A requestedLowScale of 2
// queues one low-scale render that has the whole progress, and gives 0. A value of 0 queues a
// low-scale and a final render with half of the progress each, and gives the final one's number.
std::uint64_t HdrProcessingEngine::processOutputImage(std::int32_t requestedLowScale, Orv::Dictionary parameters,
                                             const Orv::Dictionary&, std::shared_ptr<Orv::Progress> progress)
{
    // Corrections change before the photographs are in (the reset as they
    // start loading): with no merge agent there is nothing to render.
    if (!mergeAgent) {
        if (progress)
            progress->Complete();
        return 0;
    }
    // Done before the corrections are stored, so lastCorrections includes the display profile too.
    if (colorProfileManager)
        colorProfileManager->addToParameters(parameters);
    if (!mergePreviewsShown) {
        // Nothing shows them: a single photograph has no merge page, and a
        // series' merge page is out of view once its result is being made.
        // Rendered, they would keep the merge (which the result has taken
        // over) and its pyramid beside the toning side's. The corrections
        // still serve the merged input's renders and the page's return.
        lastCorrections = Orv::Dictionary(parameters, true);
        previewsSkipped = true;
        if (progress)
            progress->Complete();
        return 0;
    }
    const auto lowScaleProgress = std::make_shared<RelativeProgress>(progress, requestedLowScale > 0 ? 1.0 : 0.5);
    if (usePreProcessedImage) {
        ProcessingEngine* receiver = this;
        schedule<PreProcessedImageTask>(requestedLowScale, TaskPriority::LowScaleOutput, lowScaleProgress, parameters,
                                        this, receiver, imageContainer.get(), false,
                                        mergeImagesData.getReferenceIndex());
    } else {
        schedule<MergeImgTask>(requestedLowScale, TaskPriority::LowScaleOutput, lowScaleProgress, parameters, this,
                               imageContainer.get());
    }
    std::uint64_t finalRender = 0;
    if (requestedLowScale < 1) {
        const IRunnable::Params params = createFinalOutputParams();
        finalRender = params.extra;
        dispatchRender(params, std::make_shared<RelativeProgress>(progress, 0.5), parameters);
    }
    // Kept for loupe crops, which take their corrections from here, and for renders repeated after
    // a profile change.
    lastCorrections = Orv::Dictionary(parameters, true);
    return finalRender;
}

void HdrProcessingEngine::processFullScaleOutputImage(Orv::Dictionary, std::shared_ptr<Orv::Progress> progress)
{
    // Nothing to render here, but a caller waiting on the progress is released.
    if (progress)
        progress->Complete();
}

// Queued whether or not the merge previews are shown, since the result is wanted exactly when
// their page goes out of view. The requested sample type is not used here.
void HdrProcessingEngine::prepareResultImage(std::shared_ptr<Orv::Progress> progress,
                                             const Orv::Dictionary& parameters, std::int32_t)
{
    IRunnable::Params params;
    params.type = ImageType::Result;
    params.target = ProcessingTarget::Input;
    params.scale = 0;
    params.lowScaleAddition = 0;
    params.maxLowScaleAddition = 0;
    params.priority = TaskPriority::ResultImage;
    params.extra = 0;
    dispatch(std::make_unique<ResultMergeImgTask>(params, Orv::Dictionary(parameters, true), progress, this,
                                                  imageContainer.get()));
}

Orv::Size HdrProcessingEngine::getFullOutputSize()
{
    if (!mergeAgent)
        return Orv::Size();
    return mergeAgent->ComputeScaledOutputSize(false, 0, nullptr);
}

bool HdrProcessingEngine::dispatchRender(const IRunnable::Params& params,
                                         const std::shared_ptr<Orv::Progress>& progress,
                                         const Orv::Dictionary& corrections)
{
    // The engine is passed twice: as the merge engine and as the receiver, the two roles that
    // processOutputImage also fills with it.
    if (usePreProcessedImage)
        return dispatch(std::make_unique<PreProcessedImageTask>(params, progress, corrections, this, this,
                                                                imageContainer.get(), false,
                                                                mergeImagesData.getReferenceIndex()));
    return dispatch(std::make_unique<MergeImgTask>(params, progress, corrections, this, imageContainer.get()));
}

void HdrProcessingEngine::postMergedImageSize(const Orv::Size& size)
{
    // The block runs later, when the engine may be gone; a weak pointer lets it do nothing then,
    // where a captured this would dangle.
    std::weak_ptr<ProcessingEngine> self = weak_from_this();
    context->invokeAsync([self, size] {
        if (auto engine = self.lock())
            std::static_pointer_cast<HdrProcessingEngine>(engine)->mergedImageSize(size);
    });
}

void HdrProcessingEngine::onDisplayProfileChanged()
{
    if (!mergeAgent)
        return;
    IProcessingEngine& engine = *this;
    // processOutputImage adds the manager's current profile to the stored corrections. With the
    // page hidden, this just marks a preview as skipped, and the new profile shows when the page
    // returns.
    engine.processOutputImage(0, Orv::Dictionary(lastCorrections, true), Orv::Dictionary(),
                              std::make_shared<Orv::Progress>());
}

void HdrProcessingEngine::onSubImageRequested(bool halfResolution, const std::shared_ptr<Orv::Progress>& progress)
{
    if (!mergePreviewsShown) {
        // The merge page's loupe, out of view with its page.
        previewsSkipped = true;
        if (progress)
            progress->Complete();
        return;
    }
    // Half resolution is scale level 1, full resolution level 0.
    IRunnable::Params params = createSubImageParams(halfResolution ? 1 : 0);
    params.target = ProcessingTarget::Output;
    // The loupe is told to expect a crop only if the queue took the task; otherwise it would wait
    // for one that never comes.
    if (dispatchRender(params, progress, lastCorrections))
        subImageController->cropOnItsWay(ISubImageController::OutputCrop);
}

void HdrProcessingEngine::connectSignals()
{
    // The handlers capture this, which is why the destructor disconnects them before anything else
    // is torn down.
    if (colorProfileManager)
        connections.push_back(colorProfileManager->changed.connect([this] { onDisplayProfileChanged(); }));
    listenToLoupe([this](bool halfResolution, const std::shared_ptr<Orv::Progress>& progress) {
        onSubImageRequested(halfResolution, progress);
    });
}

void HdrProcessingEngine::resetEngineTargets()
{
    // The queue is replaced before the signals are connected, so requests they bring go to the new
    // queue.
    replaceDispatchQueue();
    connectSignals();
}

} // namespace vel::plugin::logic
