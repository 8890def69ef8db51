#pragma once

#include <orv/Value.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The engine side of the test surface (orvengine/Testing.h).
namespace Orv::engine {

// True (and one injected failure used up) when a test asked the operation to
// fail; throws std::runtime_error when a test asked it to throw.
bool injectedFailure(const std::string& operation);
void recordCall(const std::string& operation, const std::string& detail);
void recordParameters(const std::string& target, const IReadableDictionary& parameters);
std::chrono::milliseconds renderDelay();

// What the tests asked for, shared by the engine's checks above and the test
// surface that sets it.
struct TestControl {
    std::mutex mutex;
    std::map<std::string, int> failures;
    std::map<std::string, int> throws;
    std::chrono::milliseconds delay{0};
    bool recording = false;
    std::vector<std::string> calls;
    std::map<std::string, Dictionary> parameters;
};
TestControl& testControl();

} // namespace Orv::engine
