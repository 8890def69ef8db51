/*
 * Connects the image container, zoom, loupe and navigator to the queue that runs the render tasks.
 * Tasks enter through dispatch, with parameters that the create methods build from the current
 * view, and their results come back through announceResults. A load about to start drops the
 * per-image connections, and a finished load resets the engine's targets. initialize has to run
 * before waitForInitialization has anything to wait for.
 */
#include "ProcessingEngine.h"

#include "IContext.h"
#include "IImageContainer.h"
#include "INavigatorController.h"
#include "ISubImageController.h"
#include "IZoomController.h"
#include "tasks/InitTask.h"

#include <algorithm>

namespace vel::plugin::logic {

ProcessingEngine::ProcessingEngine(std::shared_ptr<IImageContainer> container, std::shared_ptr<IZoomController> zoom,
                                   IColorProfileManager* profileManager,
                                   std::shared_ptr<ISubImageController> subImage,
                                   std::shared_ptr<INavigatorController> navigator, IContext* guiContext,
                                   std::string product)
    : context(guiContext),
      imageContainer(std::move(container)),
      zoomController(std::move(zoom)),
      colorProfileManager(profileManager),
      subImageController(std::move(subImage)),
      navigatorController(std::move(navigator)),
      dispatchQueue(std::make_unique<DispatchQueue>()),
      productName(std::move(product))
{
    // Both lambdas hold a bare this, which is why the destructor disconnects them before anything
    // else.
    imageAboutToLoadConnection = imageContainer->imageAboutToLoad.connect([this] { disconnectSignals(); });
    imageLoadedConnection = imageContainer->imageLoaded.connect(
        [this](const std::string&, const IImageContainer::LoadParams&) { resetEngineTargets(); });
}

ProcessingEngine::~ProcessingEngine()
{
    // Nothing may reach this engine from the container while it goes away.
    imageAboutToLoadConnection.disconnect();
    imageLoadedConnection.disconnect();
    // The future is valid only once initialize has run; waiting on an invalid one is undefined.
    if (engineInitialized.valid())
        engineInitialized.wait();
    // Reset by hand, so the queue goes while the engine's other members still exist.
    dispatchQueue.reset();
    VUZ_INFO("ProcessingEngine destroyed");
}

void ProcessingEngine::initialize(std::shared_ptr<Orv::Engine::Configuration> configuration)
{
    auto task = std::make_unique<InitTask>(configuration, context);
    // Both futures must be taken before the task is moved into the queue. Only the framework is
    // waited for here; the engine's own start may go on after the return.
    std::future<void> framework = task->getFrameworkFuture();
    engineInitialized = task->getEngineFuture();
    dispatchQueue->dispatch(std::move(task));
    // Returns on failure too: the error stays in the future, unread.
    framework.wait();
}

void ProcessingEngine::waitForInitialization()
{
    // wait neither consumes the future nor throws its stored error, so this can be called
    // repeatedly.
    if (engineInitialized.valid())
        engineInitialized.wait();
}

bool ProcessingEngine::dispatch(std::unique_ptr<IRunnable>&& task, const DispatchQueue::Supersedes& supersedes)
{
    return dispatchQueue->dispatch(std::move(task), supersedes);
}

void ProcessingEngine::listenToLoupe(const LoupeRender& render)
{
    // Connected before the unheard request is taken, so a request raised from here on arrives
    // through the signal. The connection lasts until the next disconnectSignals.
    connections.push_back(subImageController->rectLoadRequested.connect(render));
    // The request is taken even when the loupe is disabled, and is then dropped without a render.
    if (const std::optional<bool> halfResolution = subImageController->takeUnheardRequest();
        halfResolution && subImageController->isEnabled())
        render(*halfResolution, std::make_shared<Orv::Progress>());
}

void ProcessingEngine::announceResults(ProcessingResults results)
{
    // The container sees a new output no later than the observers do.
    if (results.type == ImageType::Output && results.pixelData && results.pixelData->IsValid())
        imageContainer->setOutputPixelData(results.pixelData);
    // The queued call holds only a weak pointer, so results that arrive after the engine is gone
    // are discarded. This needs the engine to be owned by a shared_ptr; otherwise lock yields
    // nothing and no observer is told.
    std::weak_ptr<ProcessingEngine> self = weak_from_this();
    context->invokeAsync([self, results = std::move(results)] {
        if (auto engine = self.lock())
            engine->resultReady(results);
    });
}

void ProcessingEngine::stop()
{
    if (dispatchQueue)
        dispatchQueue->stopQueue();
}

void ProcessingEngine::disconnectSignals()
{
    // Covers only the connections in this list. The two container connections stay, so the next
    // load is still heard.
    for (auto& connection : connections) {
        if (connection.connected())
            connection.disconnect();
    }
    connections.clear();
}

std::int64_t ProcessingEngine::fullScaleLevel() const
{
    return static_cast<std::int64_t>(imageContainer->getFullScale());
}

// How many levels coarser than the current one a quick preview may go, at most 2. With full scale
// 5, zoom level 1 gives 2 and level 4 gives 1. The signed subtraction turns a zoom level beyond
// full scale into a negative number instead of wrapping.
std::int32_t ProcessingEngine::lowScaleHeadroom() const
{
    const auto scaleLevel = static_cast<std::int64_t>(zoomController->getScaleLevel());
    return static_cast<std::int32_t>(std::min<std::int64_t>(fullScaleLevel() - scaleLevel, 2));
}

IRunnable::Params ProcessingEngine::createTaskParams(std::int32_t lowScaleAddition, TaskPriority priority,
                                                     ProcessingTarget target, ImageType type) const
{
    IRunnable::Params params;
    params.priority = priority;
    params.target = target;
    params.type = type;
    params.scale = zoomController->getScaleLevel();
    params.lowScaleAddition = lowScaleAddition;
    params.maxLowScaleAddition = lowScaleHeadroom();
    // With the navigator hidden the whole image is in view, and the area keeps its default.
    if (navigatorController->isNavigatorVisible())
        params.area = navigatorController->getCurrentImageRect();
    return params;
}

IRunnable::Params ProcessingEngine::createFinalOutputParams()
{
    IRunnable::Params params = createTaskParams(0, TaskPriority::OutputImage, ProcessingTarget::Output, ImageType::Output);
    // Incremented first, so each final output render carries a number different from the one
    // before.
    params.extra = ++finalOutputRenders;
    return params;
}

IRunnable::Params ProcessingEngine::createSubImageParams(std::uint8_t scale) const
{
    IRunnable::Params params;
    const Orv::Rect& rect = subImageController->getRect();
    // The level comes from the caller, not from the zoom, and the loupe's rectangle gives both the
    // area and the output size.
    params.scale = scale;
    params.scaledSize = rect.GetSize();
    params.area = rect;
    params.priority = TaskPriority::SubImageOutput;
    params.type = ImageType::LoupeOutput;
    return params;
}

IRunnable::Params ProcessingEngine::createNavigatorParams(std::uint32_t scale) const
{
    IRunnable::Params params;
    params.target = ProcessingTarget::Output;
    params.type = ImageType::Navigator;
    // Never coarser than the overview's own level, which would leave too few pixels for it: with
    // level 5, a request for 6 becomes 5 and one for 3 stays 3.
    params.scale = std::min(scale, navigatorController->getScaleLevel());
    params.priority = TaskPriority::Navigator;
    return params;
}

} // namespace vel::plugin::logic
