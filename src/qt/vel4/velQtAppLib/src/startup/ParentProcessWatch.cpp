/*
 * Leaves the event loop once a watched process is gone. open() settles on a process descriptor or
 * a comparison with getppid(), hasEnded() asks by that method, and a timer repeats the question.
 * The timer's handler shares ownership of the watch, so the descriptor stays open as long as that
 * connection exists.
 */
#include "startup/ParentProcessWatch.h"

#include <QCoreApplication>
#include <QTimer>
#include <cerrno>
#include <memory>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ui::startup {

namespace {

constexpr int kWatchIntervalMs = 100;

int openProcessDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    // Reports the same error as a kernel without the call, so open() goes on to its getppid()
    // check.
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

std::unique_ptr<ParentProcessWatch> ParentProcessWatch::open(pid_t pid)
{
    if (pid <= 0)
        return nullptr;
    const int descriptor = openProcessDescriptor(pid);
    if (descriptor >= 0)
        return std::unique_ptr<ParentProcessWatch>(new ParentProcessWatch(pid, descriptor));
    // Without process descriptors only our own parent can be watched safely.
    if ((errno == ENOSYS || errno == EPERM) && getppid() == pid)
        return std::unique_ptr<ParentProcessWatch>(new ParentProcessWatch(pid, -1));
    return nullptr;
}

ParentProcessWatch::~ParentProcessWatch()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

bool ParentProcessWatch::hasEnded() const
{
    // An orphaned process gets a new parent, so a different id means the old one ended.
    if (descriptor < 0)
        return getppid() != pid;
    // A pidfd turns readable when its process terminates; the zero timeout returns at once, with 0
    // while it runs.
    pollfd entry{descriptor, POLLIN, 0};
    const int ready = poll(&entry, 1, 0);
    // A descriptor that can no longer be polled tells nothing more; end with it.
    return ready != 0;
}

bool watchParentProcess(QObject& application, int parentPid)
{
    std::shared_ptr<ParentProcessWatch> watch = ParentProcessWatch::open(static_cast<pid_t>(parentPid));
    if (!watch)
        return false;
    auto* timer = new QTimer(&application);
    timer->setSingleShot(false);
    timer->setInterval(kWatchIntervalMs);
    QObject::connect(timer, &QTimer::timeout, timer, [watch] {
        if (watch->hasEnded())
            QCoreApplication::exit(0);
    });
    timer->start();
    return true;
}

} // namespace ui::startup
