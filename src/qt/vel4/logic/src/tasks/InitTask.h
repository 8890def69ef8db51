#pragma once

#include "tasks/IRunnable.h"

#include "orv/Observer.h"
#include "orvengine/Engine.h"

#include <atomic>
#include <future>
#include <memory>

namespace vel::plugin::logic {

class IContext;

// Initialises the correction engine on the engine's worker thread and
// reports two milestones through futures: the image framework is ready (the
// processing engine waits for it before its own initialisation returns) and
// the correction engine's initialisation has ended (waited for before the
// processing engine goes away). Each promise is fulfilled exactly once,
// also when the engine fails. A failure that nobody waits for any more is
// raised on the GUI thread: the application cannot render, and its GUI
// context ends it with the error shown.
class InitTask : public Orv::IEngineObserver, public IRunnable {
public:
    InitTask(const std::shared_ptr<Orv::Engine::Configuration>& configuration, IContext* context);
    ~InitTask() override;

    std::future<void> getFrameworkFuture();
    std::future<void> getEngineFuture();

    void run() override;
    void print(std::ostream& stream) const override;
    // The engine's initialisation failed (or threw).
    void fail() override;

    void notifyFrameworkInitializationComplete() override;
    void notifyEngineInitializationComplete() override;

private:
    static Params initParams();
    void fulfilFramework();
    void failFramework(std::exception_ptr error);
    void fulfilEngine();

    IContext* context;
    std::shared_ptr<Orv::Engine::Configuration> configuration;
    std::atomic<bool> frameworkInitialized{false};
    std::promise<void> frameworkPromise;
    std::promise<void> enginePromise;
    // Guards against an engine that reports and then fails, or reports twice.
    std::atomic<bool> frameworkSettled{false};
    std::atomic<bool> engineSettled{false};
    std::atomic<bool> failureRaised{false};
};

} // namespace vel::plugin::logic
