/*
 * Moves termination signals from the handler to the GUI thread through a pipe. The handler writes
 * the signal number as one byte, the notifier sees the pipe turn readable, and onSignal() leaves
 * the event loop with code 0. The pipe is global because a plain signal handler receives no
 * object.
 */
#include "startup/TerminationRequest.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace ui::startup {

namespace {

// Written by the signal handler, read on the GUI thread.
int g_pipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT};

void onTerminationSignal(int signalNumber)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationRequest::TerminationRequest()
{
    // Non-blocking, so the handler cannot stall on a full pipe and the loop in onSignal() stops at
    // an empty one.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning() << "No pipe for termination requests; they end the process at once";
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, &TerminationRequest::onSignal);
    // Handlers are installed last, when the pipe and its reader exist.
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kSignals)
        sigaction(signalNumber, &action, nullptr);
}

TerminationRequest::~TerminationRequest()
{
    if (g_pipe[0] < 0)
        return;
    // The default actions come back before the pipe closes, so no later signal makes the handler
    // write to a closed descriptor.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : kSignals)
        sigaction(signalNumber, &action, nullptr);
    notifier.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationRequest::onSignal()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) {
        qInfo().nospace() << "Termination requested by signal " << static_cast<int>(byte) << ", quitting";
        // Not quit(): it closes the windows first, and the main window asks
        // before it closes with unsaved edits.
        QCoreApplication::exit(0);
    }
}

} // namespace ui::startup
