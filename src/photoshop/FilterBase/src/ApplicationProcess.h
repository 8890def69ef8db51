#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// The application process of one run: a child started here or a running
// process the palette names. Ending the object ends a process that is
// still running and whose end was not seen.
class ApplicationProcess {
public:
    // Starts the executable with its own folder as working folder; the per-run
    // secret goes only into its environment. Throws when it cannot start.
    static ApplicationProcess start(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                                    const std::string& peerSecret);
    // Watches a running process; throws "OpenProcess() failed" with the
    // system error when it cannot be opened.
    static ApplicationProcess attach(pid_t pid);

    ApplicationProcess();
    ApplicationProcess(ApplicationProcess&&) noexcept;
    ApplicationProcess& operator=(ApplicationProcess&&) noexcept;
    ~ApplicationProcess();

    bool valid() const;
    // Blocks until the process has ended. The exit code of a child; none for
    // an attached process, whose code the system keeps for its own parent.
    // Throws "wait error" with the system error when waiting fails.
    std::optional<int> wait();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Whether a process runs one of the applications' registered executables.
bool runsRegisteredApplication(pid_t pid);
