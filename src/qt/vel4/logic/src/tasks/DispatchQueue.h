#pragma once

#include "tasks/IRunnable.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace vel::plugin::logic {

// Running tasks of these priorities give way to any newer task.
extern const std::set<TaskPriority> kAlwaysInterruptiblePriorities;
// How many interruptions in a row a running task of a priority is made to
// accept (see dispatch); all bits set means no limit.
extern const std::map<TaskPriority, std::uint64_t> kInterruptionLimits;

// Runs the render tasks of one engine, one at a time, on a worker thread of
// its own. Requests arrive faster than renders finish, so the queue throws
// work away: one pending task per priority (and kind), the newer replacing
// the older and taking over its callers, the most urgent first, and a
// running preview cancelled by a newer, more urgent one of its family.
class DispatchQueue {
public:
    DispatchQueue();
    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    // Picks out pending tasks that a newer request has made useless.
    using Supersedes = std::function<bool(const IRunnable&)>;

    // Always takes the task over; false (and the task destroyed) when the
    // task is empty or the queue has stopped. With `supersedes`, every
    // pending task it picks is dropped before it runs and the task takes
    // over its callers, as it does from a pending task it replaces.
    bool dispatch(std::unique_ptr<IRunnable>&& task, const Supersedes& supersedes = {});
    // Drops every pending task (cancelling its progress), lets the running
    // one finish and joins the worker. Idempotent; not from the worker.
    void stopQueue();

private:
    using Compare = std::function<bool(const std::unique_ptr<IRunnable>&, const std::unique_ptr<IRunnable>&)>;

    void dispatchThreadHandler();
    bool shouldInterruptRunningTask(const IRunnable& task) const;

    std::thread thread;
    std::set<std::unique_ptr<IRunnable>, Compare> pending;
    std::unique_ptr<IRunnable> running;
    std::map<TaskPriority, std::uint64_t> interruptionCounters;
    std::mutex mutex;
    std::condition_variable condition;
    std::atomic<bool> stopped{false};
};

} // namespace vel::plugin::logic
