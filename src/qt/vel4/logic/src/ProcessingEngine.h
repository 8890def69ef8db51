#pragma once

#include "IProcessingEngine.h"
#include "common/RelativeProgress.h"
#include "tasks/DispatchQueue.h"
#include "tasks/IRunnable.h"

#include "vuz/Log.h"

#include "orvengine/Engine.h"

#include <boost/signals2/connection.hpp>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace vel::plugin::logic {

class IColorProfileManager;
class IContext;
class IImageContainer;
class IZoomController;
class INavigatorController;
class ISubImageController;

// What every engine needs: the GUI-thread context, the image container and
// view controllers, the dispatch queue with its worker thread, the signal
// connections, the initialisation handshake, and the announcement that
// carries a finished task's record to the observers on the GUI thread.
// Engines are made with std::make_shared: announcements hold only a weak
// reference, so no record reaches an engine that is gone.
class ProcessingEngine : public virtual IProcessingEngine, public std::enable_shared_from_this<ProcessingEngine> {
public:
    // Hands a task on to a dispatch queue.
    using Dispatcher = std::function<void(std::unique_ptr<IRunnable>&&)>;

    ~ProcessingEngine() override;

    // Queues the correction engine's initialisation and returns once the
    // image framework is ready (or its initialisation failed).
    void initialize(std::shared_ptr<Orv::Engine::Configuration> configuration);
    void waitForInitialization();
    bool dispatch(std::unique_ptr<IRunnable>&& task, const DispatchQueue::Supersedes& supersedes = {});
    // Called by a finished task, on the worker thread.
    void announceResults(ProcessingResults results);
    IContext* getContext() const { return context; }

    void stop() override;
    std::shared_ptr<IImageContainer> getImageContainer() override { return imageContainer; }
    std::shared_ptr<IZoomController> getZoomController() override { return zoomController; }
    std::shared_ptr<INavigatorController> getNavigatorController() override { return navigatorController; }
    std::shared_ptr<ISubImageController> getSubImageController() override { return subImageController; }

    virtual void connectSignals() = 0;
    virtual void disconnectSignals();
    // After a new input image: a new dispatch queue and new engine objects.
    virtual void resetEngineTargets() = 0;

    IRunnable::Params createTaskParams(std::int32_t lowScaleAddition, TaskPriority priority, ProcessingTarget target,
                                       ImageType type) const;
    IRunnable::Params createSubImageParams(std::uint8_t scale) const;
    IRunnable::Params createNavigatorParams(std::uint32_t scale) const;

    // The progressive low-scale previews of one request: with a requested
    // low scale of 0 or less, up to two previews (coarsest first) sharing the
    // progress; with a positive one, that one preview alone.
    template <typename Task, typename... Args>
    void scheduleLowScaleTargets(const Dispatcher& dispatcher, std::int32_t requestedLowScale,
                                 TaskPriority basePriority, const std::shared_ptr<Orv::Progress>& progress,
                                 const Orv::Dictionary& parameters, const Args&... args);
    // The same, dispatched to this engine's queue.
    template <typename Task, typename... Args>
    void schedule(std::int32_t requestedLowScale, TaskPriority basePriority,
                  const std::shared_ptr<Orv::Progress>& progress, const Orv::Dictionary& parameters,
                  const Args&... args);

protected:
    ProcessingEngine(std::shared_ptr<IImageContainer> imageContainer, std::shared_ptr<IZoomController> zoomController,
                     IColorProfileManager* colorProfileManager,
                     std::shared_ptr<ISubImageController> subImageController,
                     std::shared_ptr<INavigatorController> navigatorController, IContext* context,
                     std::string productName);

    // The parameters of a final output render, numbered as the next one.
    IRunnable::Params createFinalOutputParams();
    // The image container's full-scale level.
    std::int64_t fullScaleLevel() const;
    // min(full-scale level - zoom level, 2): how many coarser preview levels are left.
    std::int32_t lowScaleHeadroom() const;

    IContext* context;
    std::future<void> engineInitialized;
    std::shared_ptr<IImageContainer> imageContainer;
    std::shared_ptr<IZoomController> zoomController;
    IColorProfileManager* colorProfileManager;
    std::shared_ptr<ISubImageController> subImageController;
    std::shared_ptr<INavigatorController> navigatorController;
    std::unique_ptr<DispatchQueue> dispatchQueue;
    std::string productName;
    std::vector<boost::signals2::connection> connections;

    // Renders the loupe's load requests by `render`, the one made while no
    // engine listened (an image loading) at once when the loupe is shown.
    using LoupeRender = std::function<void(bool halfResolution, const std::shared_ptr<Orv::Progress>& progress)>;
    void listenToLoupe(const LoupeRender& render);

private:
    std::atomic<std::uint64_t> finalOutputRenders{0};
    // The image container's load signals; not part of connections, they end with the engine.
    boost::signals2::scoped_connection imageAboutToLoadConnection;
    boost::signals2::scoped_connection imageLoadedConnection;
};

template <typename Task, typename... Args>
void ProcessingEngine::scheduleLowScaleTargets(const Dispatcher& dispatcher, std::int32_t requestedLowScale,
                                               TaskPriority basePriority,
                                               const std::shared_ptr<Orv::Progress>& progress,
                                               const Orv::Dictionary& parameters, const Args&... args)
{
    const bool input = basePriority == TaskPriority::LowScaleInputImage ||
                       basePriority == TaskPriority::LowScaleInputImage1 ||
                       basePriority == TaskPriority::LowScaleInputImage2 ||
                       basePriority == TaskPriority::LowScaleInputImage3;
    const ImageType type = input ? ImageType::Input : ImageType::Output;
    const ProcessingTarget target = input ? ProcessingTarget::Input : ProcessingTarget::Output;
    const auto levelPriority = [basePriority](std::int32_t level) {
        return static_cast<TaskPriority>(toNumber(basePriority) + 10 * level);
    };

    if (requestedLowScale <= 0) {
        const std::int32_t headroom = lowScaleHeadroom();
        if (headroom <= 0) {
            VUZ_DEBUG("Already full resolution");
            if (progress)
                progress->Complete();
            return;
        }
        const double shares = static_cast<double>((1 << headroom) - 1);
        for (std::int32_t level = headroom; level >= 1; --level) {
            VUZ_DEBUG("Request render with priority {}", levelPriority(level));
            const IRunnable::Params params = createTaskParams(level, levelPriority(level), target, type);
            auto share = std::make_shared<RelativeProgress>(progress, static_cast<double>(1 << (level - 1)) / shares);
            dispatcher(std::make_unique<Task>(params, share, Orv::Dictionary(parameters), args...));
        }
        return;
    }

    const std::int64_t fullScale = fullScaleLevel();
    std::int32_t addition = requestedLowScale;
    if (fullScale < requestedLowScale) {
        VUZ_WARN("Reducing requested lowScale from {} to max {}", requestedLowScale, fullScale);
        addition = static_cast<std::int32_t>(fullScale);
    }
    const IRunnable::Params params = createTaskParams(addition, basePriority, target, type);
    dispatcher(std::make_unique<Task>(params, progress, Orv::Dictionary(parameters), args...));
}

template <typename Task, typename... Args>
void ProcessingEngine::schedule(std::int32_t requestedLowScale, TaskPriority basePriority,
                                const std::shared_ptr<Orv::Progress>& progress, const Orv::Dictionary& parameters,
                                const Args&... args)
{
    // Reads the queue member at each call: a queue replaced by a new image gets the later tasks.
    const Dispatcher toOwnQueue = [this](std::unique_ptr<IRunnable>&& task) { dispatch(std::move(task)); };
    scheduleLowScaleTargets<Task>(toOwnQueue, requestedLowScale, basePriority, progress, parameters, args...);
}

} // namespace vel::plugin::logic
