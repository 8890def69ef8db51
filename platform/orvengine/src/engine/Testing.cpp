/*
 * Sets the injections, delay and recording switch that the engine's checks read from the one
 * shared TestControl, and hands back what they recorded. Access to that state holds its mutex; the
 * kernel and thread settings go straight to the renderer.
 */
#include "engine/TestControl.h"

#include "orvengine/Testing.h"
#include "render/Kernels.h"
#include "render/ThreadPool.h"

#include <utility>

namespace Orv::testing::engine {

void FailNext(const std::string& operation, int count)
{
    auto& c = Orv::engine::testControl();
    std::lock_guard lock(c.mutex);
    // Replaces any count left over: 2 set over an unused 3 gives two failures, and 0 gives none.
    c.failures[operation] = count;
}

void ThrowNext(const std::string& operation, int count)
{
    auto& c = Orv::engine::testControl();
    std::lock_guard lock(c.mutex);
    // Throws are taken before failures, so an operation with both uses these up first.
    c.throws[operation] = count;
}

void SetRenderDelay(std::chrono::milliseconds delay)
{
    auto& c = Orv::engine::testControl();
    std::lock_guard lock(c.mutex);
    c.delay = delay;
}

void SetCallRecording(bool on)
{
    auto& c = Orv::engine::testControl();
    std::lock_guard lock(c.mutex);
    // Switching off keeps the calls and parameters recorded so far.
    c.recording = on;
}

std::vector<std::string> TakeRecordedCalls()
{
    auto& c = Orv::engine::testControl();
    std::lock_guard lock(c.mutex);
    // Emptied under the same lock, so no call is lost or returned twice.
    return std::exchange(c.calls, {});
}

Orv::Dictionary RecordedParameters(const std::string& targetName)
{
    auto& c = Orv::engine::testControl();
    std::lock_guard lock(c.mutex);
    const auto found = c.parameters.find(targetName);
    return found == c.parameters.end() ? Orv::Dictionary() : Orv::Dictionary(found->second, true);
}

void Reset()
{
    auto& c = Orv::engine::testControl();
    std::lock_guard lock(c.mutex);
    c.failures.clear();
    c.throws.clear();
    c.delay = std::chrono::milliseconds(0);
    c.recording = false;
    c.calls.clear();
    c.parameters.clear();
    Orv::render::setVectorKernels(true);
    Orv::render::ThreadPool::instance().setConcurrency(0);
}

void UseScalarKernels(bool on)
{
    Orv::render::setVectorKernels(!on);
}

void SetRenderThreads(int threads)
{
    Orv::render::ThreadPool::instance().setConcurrency(threads);
}

} // namespace Orv::testing::engine
