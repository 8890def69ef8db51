#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testhost {

// A palette process that the test host started: the executable, its one
// argument, and an environment of the host's own beside the test host's.
class PaletteProcess {
public:
    // Starts the program; not running when it could not be started.
    PaletteProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const std::map<std::string, std::string>& environment);
    // Ends a palette that still runs (SIGKILL) and waits for it.
    ~PaletteProcess();
    PaletteProcess(const PaletteProcess&) = delete;
    PaletteProcess& operator=(const PaletteProcess&) = delete;

    pid_t pid() const { return m_pid; }
    bool started() const { return m_pid > 0; }
    // The exit code once it has ended within the time (the signal number
    // plus 128 when a signal ended it); none while it still runs.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running();

private:
    pid_t m_pid = 0;
    std::optional<int> m_exitCode;
};

} // namespace testhost
