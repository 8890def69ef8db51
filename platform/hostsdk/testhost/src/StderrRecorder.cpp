#include "StderrRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

// The sanitizers' hook for the moment before they end the process; absent
// from a build without them.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace testhost {

namespace {

// The recorder of the call in progress: a sanitizer that ends the process
// inside a plug-in call has written its report into the capture, which goes
// to the real standard error before the end.
StderrRecorder* active = nullptr;

void passOnBeforeDeath()
{
    if (active)
        active->finish();
}

} // namespace

StderrRecorder::StderrRecorder()
{
    std::fflush(stderr);
    char name[] = "/tmp/vz-stderr-XXXXXX";
    file_ = ::mkstemp(name);
    if (file_ < 0)
        return;
    ::unlink(name);
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(file_, STDERR_FILENO) < 0) {
        ::close(file_);
        file_ = -1;
        return;
    }
    static const bool hooked = [] {
        if (__sanitizer_set_death_callback)
            __sanitizer_set_death_callback(passOnBeforeDeath);
        return true;
    }();
    (void)hooked;
    active = this;
}

StderrRecorder::~StderrRecorder()
{
    finish();
}

std::vector<MessageBox> StderrRecorder::finish()
{
    std::vector<MessageBox> boxes;
    if (file_ < 0)
        return boxes;
    if (active == this)
        active = nullptr;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    std::string captured;
    char buffer[4096];
    ::lseek(file_, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(file_, buffer, sizeof buffer)) > 0;)
        captured.append(buffer, static_cast<std::size_t>(n));
    ::close(file_);
    file_ = -1;
    // What was caught still reaches the real standard error.
    if (!captured.empty())
        (void)!::write(STDERR_FILENO, captured.data(), captured.size());
    const std::string marker = "[warning] ";
    for (std::size_t at = captured.find(marker); at != std::string::npos; at = captured.find(marker, at + 1)) {
        // A box begins a line; the log lines of a child sharing the stream
        // carry the same word further on.
        if (at != 0 && captured[at - 1] != '\n')
            continue;
        const std::size_t start = at + marker.size();
        const std::size_t colon = captured.find(": ", start);
        if (colon == std::string::npos)
            break;
        // The text runs to the line end that closes the box (its own lines are kept together).
        std::size_t end = captured.find("\n[", colon);
        if (end == std::string::npos)
            end = captured.size();
        std::string text = captured.substr(colon + 2, end - colon - 2);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        boxes.push_back({captured.substr(start, colon - start), text});
    }
    return boxes;
}

} // namespace testhost
