#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace vel::photoshop::hdr {

// Parks the host's thread during a merge run: the protocol server's threads
// post the host operations, the host thread runs them in order. Functions
// still queued at the stop, or posted after it, are destroyed unrun, so
// that whoever waits on them learns it from what they own (a promise).
class TaskLoop {
public:
    void post(std::function<void()> function);
    // Runs queued functions on the calling thread until stop.
    void run();
    void stop();

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    std::deque<std::function<void()>> queue_;
    bool stopped_ = false;
};

} // namespace vel::photoshop::hdr
