#pragma once

#include <chrono>
#include <string>

// The engine side of the test surface (orvengine/Testing.h).
namespace Orv::engine {

// True (and one injected failure used up) when a test asked the operation to
// fail; throws std::runtime_error when a test asked it to throw.
bool injectedFailure(const std::string& operation);
void recordCall(const std::string& operation, const std::string& detail);
std::chrono::milliseconds renderDelay();

} // namespace Orv::engine
