#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>

namespace harness {

// "<pid>-<start time>" of a running process, the name of the sandbox of the
// ctest run it is; empty when no such process runs.
std::string runId(pid_t process);

// The sandbox of the ctest run that is the given process.
std::filesystem::path runSandbox(pid_t ctest);

// Whether the condition holds before the time is up; it is checked every few
// milliseconds.
bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds limit);

// Two runs of the probe meet in a folder that the runs test gives them
// (VZ_HARNESS_MEETING), each under its role (VZ_HARNESS_ROLE, "first" or
// "second"): each writes <role>.sandbox there, with the folder of its run's
// sandbox, and the runs test writes first.ended once the first run has ended.
inline constexpr const char* kMeetingVariable = "VZ_HARNESS_MEETING";
inline constexpr const char* kRoleVariable = "VZ_HARNESS_ROLE";
inline constexpr const char* kFirstEnded = "first.ended";

} // namespace harness
