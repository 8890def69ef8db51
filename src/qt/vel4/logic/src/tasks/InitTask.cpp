/*
 * Runs the engine initialisation and turns its outcome into two futures. The task hands itself to
 * Initialize as the observer; the notifications settle the promises, and fail settles what is
 * still open. One atomic flag per promise lets the first settlement win, whichever path gets there
 * first.
 */
#include "tasks/InitTask.h"

#include "IContext.h"

#include "vuz/Log.h"

#include <stdexcept>

namespace vel::plugin::logic {

InitTask::InitTask(const std::shared_ptr<Orv::Engine::Configuration>& engineConfiguration, IContext* guiContext)
    : IRunnable(initParams(), nullptr), context(guiContext), configuration(engineConfiguration)
{
}

InitTask::~InitTask() = default;

// Static because it is called for the base class initialiser, before the members of this class
// exist.
IRunnable::Params InitTask::initParams()
{
    Params params;
    params.priority = static_cast<TaskPriority>(65535); // before any render
    return params;
}

// A promise hands out its future once; a second call throws std::future_error.
std::future<void> InitTask::getFrameworkFuture()
{
    return frameworkPromise.get_future();
}

std::future<void> InitTask::getEngineFuture()
{
    return enginePromise.get_future();
}

void InitTask::print(std::ostream&) const {}

void InitTask::run()
{
    VUZ_INFO("Orv Engine Initialization started");
    const Orv::Engine::Configuration fallback;
    const auto status = Orv::Engine::Initialize(configuration ? *configuration : fallback, this);
    VUZ_INFO("Orv Engine Initialization finished");
    switch (status) {
    case Orv::Engine::kInitializationFailed:
        fail();
        break;
    case Orv::Engine::kInitializationProcessorOnly:
        VUZ_WARN("Orv Engine uses CPU");
        break;
    default:
        break;
    }
}

void InitTask::fail()
{
    VUZ_ERROR("Failed to initialize Orv Engine");
    // The engine future says only that initialisation has ended, not that it succeeded, so it gets
    // a plain value here too.
    fulfilEngine();
    const std::runtime_error error("Failed to initialize Orv Engine");
    if (!frameworkInitialized.load()) {
        failFramework(std::make_exception_ptr(error));
    } else if (!failureRaised.exchange(true)) {
        // Nobody waits for the framework any more: the failure is raised on
        // the GUI thread, whose context ends the application with it.
        context->invokeAsync([error] { throw error; });
    }
}

void InitTask::notifyFrameworkInitializationComplete()
{
    VUZ_INFO("Framework Initialization Complete");
    // Set before the promise is fulfilled: once a waiter has gone on, a later fail must take the
    // GUI thread path, since the promise can no longer carry the error.
    frameworkInitialized = true;
    fulfilFramework();
}

void InitTask::notifyEngineInitializationComplete()
{
    VUZ_INFO("Engine Initialization Complete");
    fulfilEngine();
}

void InitTask::fulfilFramework()
{
    if (!frameworkSettled.exchange(true))
        frameworkPromise.set_value();
}

void InitTask::failFramework(std::exception_ptr error)
{
    if (!frameworkSettled.exchange(true))
        frameworkPromise.set_exception(std::move(error));
}

void InitTask::fulfilEngine()
{
    if (!engineSettled.exchange(true))
        enginePromise.set_value();
}

} // namespace vel::plugin::logic
