/*
 * Starts and ends the engine, whose state is one atomic flag. Initialize records the call, tells
 * the observer of the framework first and of the engine second, and sets the flag between the two;
 * a failure injected through the test control returns before the flag is set.
 */
#include "orvengine/Engine.h"

#include "engine/EngineLog.h"
#include "engine/TestControl.h"

#include <atomic>
#include <stdexcept>

namespace Orv {

namespace {
std::atomic<bool> g_initialized{false};
}

Engine::InitializationStatus Engine::Initialize(const Configuration& configuration, IEngineObserver* observer)
{
    engine::recordCall("Initialize", "");
    if (engine::injectedFailure("Initialize")) {
        ORVENGINE_LOG(engine::kLogError, "Engine initialization failed (injected)");
        return kInitializationFailed;
    }
    if (observer)
        observer->notifyFrameworkInitializationComplete();
    // The framework is up, but the engine itself fails.
    if (engine::injectedFailure("InitializeEngine")) {
        ORVENGINE_LOG(engine::kLogError, "Engine initialization failed after the framework (injected)");
        return kInitializationFailed;
    }
    g_initialized = true;
    if (observer)
        observer->notifyEngineInitializationComplete();
    ORVENGINE_LOG(engine::kLogInfo, "Engine initialized, configuration version %d", configuration.version);
    // Every render runs on the processor: when acceleration was asked for,
    // say that it is not there.
    return configuration.gpuOff ? kInitializationSucceeded : kInitializationProcessorOnly;
}

bool Engine::Finalize()
{
    engine::recordCall("Finalize", "");
    // Both failures throw before the flag is cleared, so the engine still counts as initialized
    // afterwards.
    if (engine::injectedFailure("Finalize"))
        throw std::runtime_error("engine finalization failed");
    if (engine::injectedFailure("FinalizeWithoutText"))
        throw std::runtime_error("");
    // Clears the flag and returns its former value in one step, so a second call returns false.
    return g_initialized.exchange(false);
}

bool Engine::IsInitialized()
{
    return g_initialized;
}

} // namespace Orv
