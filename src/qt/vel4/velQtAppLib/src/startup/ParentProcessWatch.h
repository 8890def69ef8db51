#pragma once

#include <memory>
#include <sys/types.h>

class QObject;

namespace ui::startup {

// Tells, without blocking, whether a process that this one did not start has
// ended. A process descriptor (pidfd) cannot be fooled by a reused id; where
// the kernel has none, the watched process must be our parent and its end
// shows as a change of our parent.
class ParentProcessWatch {
public:
    // Null when the process cannot be watched (no such process, id not positive).
    static std::unique_ptr<ParentProcessWatch> open(pid_t pid);

    ~ParentProcessWatch();
    ParentProcessWatch(const ParentProcessWatch&) = delete;
    ParentProcessWatch& operator=(const ParentProcessWatch&) = delete;

    bool hasEnded() const;

private:
    ParentProcessWatch(pid_t pid, int descriptor) : pid(pid), descriptor(descriptor) {}

    pid_t pid;
    int descriptor; // -1 without a process descriptor
};

// Checks the parent every 100 ms of event-loop time on a timer owned by the
// application object, and leaves the event loop with 0 once it has ended.
// False when the parent cannot be watched; then nothing is started.
bool watchParentProcess(QObject& application, int parentPid);

} // namespace ui::startup
