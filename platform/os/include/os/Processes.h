#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace os {

struct ProcessEntry {
    pid_t pid = 0;
    std::string exeName; // base name of the executable, not cut short as the kernel's comm is
};

// The processes of the system as procfs lists them, in ascending pid order.
// Processes whose executable cannot be read (other users', kernel threads)
// appear with the name from their command line, or are left out when that is
// empty too.
std::optional<std::vector<ProcessEntry>> listProcesses();

// The full path of the running executable.
std::optional<std::filesystem::path> currentExecutable();

// Whether a process of that id exists.
bool processExists(pid_t pid);

// The full path of a process's executable; absent when it cannot be read
// (the process is gone, or belongs to another user).
std::optional<std::filesystem::path> processExecutable(pid_t pid);

// The parent of a process, 0 when unknown.
pid_t parentProcessId(pid_t pid);

// The user a process runs as (its effective user), absent when it is gone.
std::optional<uid_t> processOwner(pid_t pid);

// Whether the process descends from the ancestor: its child, or a child of
// one of its descendants.
bool descendsFrom(pid_t pid, pid_t ancestor);

// Whether a process whose executable name contains the name runs as the
// current user and descends from this process: one it started, directly or
// through its children, not another user's or another program's. Absent
// when the process list cannot be taken.
std::optional<bool> isOwnProcessRunning(const std::string& name);

} // namespace os
