// The checks the engine makes for the tests, kept apart from the test surface
// so that the engine's start and end link without the renderer.

#include "engine/TestControl.h"

#include <stdexcept>

namespace Orv::engine {

TestControl& testControl()
{
    static TestControl c;
    return c;
}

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
    TestControl& c = testControl();
    std::unique_lock lock(c.mutex);
    if (takeInjection(c.throws, operation)) {
        lock.unlock();
        throw std::runtime_error(operation + " threw (injected)");
    }
    return takeInjection(c.failures, operation);
}

void recordCall(const std::string& operation, const std::string& detail)
{
    TestControl& c = testControl();
    std::lock_guard lock(c.mutex);
    if (c.recording)
        c.calls.push_back(detail.empty() ? operation : operation + " " + detail);
}

void recordParameters(const std::string& target, const IReadableDictionary& parameters)
{
    TestControl& c = testControl();
    std::lock_guard lock(c.mutex);
    if (c.recording)
        c.parameters[target] = Dictionary(parameters, true);
}

std::chrono::milliseconds renderDelay()
{
    TestControl& c = testControl();
    std::lock_guard lock(c.mutex);
    return c.delay;
}

} // namespace Orv::engine
