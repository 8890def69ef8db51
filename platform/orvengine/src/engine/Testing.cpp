#include "engine/TestControl.h"

#include "orvengine/Testing.h"
#include "render/Kernels.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Orv::engine {

namespace {
struct Control {
    std::mutex mutex;
    std::map<std::string, int> failures;
    std::map<std::string, int> throws;
    std::chrono::milliseconds delay{0};
    bool recording = false;
    std::vector<std::string> calls;
};

Control& control()
{
    static Control c;
    return c;
}
} // namespace

namespace {

// True (and one use taken) when the operation has injections left in the map.
bool takeInjection(std::map<std::string, int>& injections, const std::string& operation)
{
    auto it = injections.find(operation);
    if (it == injections.end() || it->second <= 0)
        return false;
    if (--it->second == 0)
        injections.erase(it);
    return true;
}

} // namespace

bool injectedFailure(const std::string& operation)
{
    Control& c = control();
    std::unique_lock lock(c.mutex);
    if (takeInjection(c.throws, operation)) {
        lock.unlock();
        throw std::runtime_error(operation + " threw (injected)");
    }
    return takeInjection(c.failures, operation);
}

void recordCall(const std::string& operation, const std::string& detail)
{
    Control& c = control();
    std::lock_guard lock(c.mutex);
    if (c.recording)
        c.calls.push_back(detail.empty() ? operation : operation + " " + detail);
}

std::chrono::milliseconds renderDelay()
{
    Control& c = control();
    std::lock_guard lock(c.mutex);
    return c.delay;
}

} // namespace Orv::engine

namespace Orv::testing::engine {

void FailNext(const std::string& operation, int count)
{
    auto& c = Orv::engine::control();
    std::lock_guard lock(c.mutex);
    c.failures[operation] = count;
}

void ThrowNext(const std::string& operation, int count)
{
    auto& c = Orv::engine::control();
    std::lock_guard lock(c.mutex);
    c.throws[operation] = count;
}

void SetRenderDelay(std::chrono::milliseconds delay)
{
    auto& c = Orv::engine::control();
    std::lock_guard lock(c.mutex);
    c.delay = delay;
}

void SetCallRecording(bool on)
{
    auto& c = Orv::engine::control();
    std::lock_guard lock(c.mutex);
    c.recording = on;
}

std::vector<std::string> TakeRecordedCalls()
{
    auto& c = Orv::engine::control();
    std::lock_guard lock(c.mutex);
    return std::exchange(c.calls, {});
}

void Reset()
{
    auto& c = Orv::engine::control();
    std::lock_guard lock(c.mutex);
    c.failures.clear();
    c.throws.clear();
    c.delay = std::chrono::milliseconds(0);
    c.recording = false;
    c.calls.clear();
    Orv::render::setVectorKernels(true);
}

void UseScalarKernels(bool on)
{
    Orv::render::setVectorKernels(!on);
}

} // namespace Orv::testing::engine
