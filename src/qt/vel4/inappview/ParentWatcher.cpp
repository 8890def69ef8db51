/*
 * Turns the end of another process into a Qt signal. The constructor finds the window's owner,
 * opens a descriptor for it and starts a thread that blocks in poll() on that descriptor and a
 * stop event. Whichever becomes ready first ends the thread, and only the process descriptor leads
 * to exit(). Destroying the Worker sets the stop event, joins the thread and then closes both
 * descriptors, which the thread may still be polling until the join.
 */
#include "ParentWatcher.h"

#include "StartupError.h"
#include "X11Window.h"

#include <QMetaObject>

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace inappview {

namespace {

int openProcess(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

} // namespace

struct ParentWatcher::Worker {
    ~Worker()
    {
        // Adding 1 to a fresh eventfd's counter cannot fail.
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(stopEvent, &one, sizeof one);
        if (thread.joinable())
            thread.join();
        ::close(stopEvent);
        ::close(process);
    }

    int process = -1;
    int stopEvent = -1;
    std::thread thread;
};

ParentWatcher::ParentWatcher(std::uint64_t window, QObject* parent) : QObject(parent)
{
    const auto owner = X11Window(window).ownerProcess();
    const int process = owner ? openProcess(*owner) : -1;
    if (process < 0)
        throw StartupError(kParentProcessNotOpened, "failed to open parent process");
    const int stopEvent = ::eventfd(0, EFD_CLOEXEC);
    if (stopEvent < 0) {
        ::close(process);
        throw StartupError(kStopEventNotCreated, "failed to create event");
    }
    // From here the Worker owns both descriptors: if starting the thread throws, its destructor
    // still closes them.
    worker = std::make_unique<Worker>();
    worker->process = process;
    worker->stopEvent = stopEvent;
    worker->thread = std::thread([this, process, stopEvent] {
        pollfd waits[2] = {{process, POLLIN, 0}, {stopEvent, POLLIN, 0}};
        int ready;
        do {
            ready = ::poll(waits, 2, -1);
        } while (ready < 0 && errno == EINTR);
        // A stop wins when both descriptors are ready, so no exit() is queued during destruction.
        if (ready <= 0 || waits[1].revents != 0 || (waits[0].revents & POLLIN) == 0)
            return;
        // Queued: runs on the watcher's thread, and not at all once the watcher is gone.
        QMetaObject::invokeMethod(this, [this] { Q_EMIT exit(); }, Qt::QueuedConnection);
    });
}

// The Worker is complete only in this file. As a member it goes before the QObject base, so the
// thread has ended while that base still exists.
ParentWatcher::~ParentWatcher() = default;

} // namespace inappview
