/*
 * One thread runs what other threads post, in posting order, until stop. The queue and the stop
 * flag are touched only under the mutex, which is released while a function runs.
 */
#include "TaskLoop.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace vel::photoshop::hdr {

void TaskLoop::post(std::function<void()> function)
{
    {
        std::lock_guard lock(mutex_);
        if (!stopped_) {
            queue_.push_back(std::move(function));
            condition_.notify_all();
            return;
        }
    }
    // Never run: dropped here, outside the lock.
    function = nullptr;
}

void TaskLoop::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopped_) {
            std::deque<std::function<void()>> abandoned;
            abandoned.swap(queue_);
            lock.unlock();
            return; // the abandoned functions go here
        }
        if (queue_.empty()) {
            // The loop tests flag and queue again after waking, so a spurious wake does no harm.
            condition_.wait(lock);
            continue;
        }
        std::function<void()> function = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        try {
            if (!function)
                throw std::bad_function_call();
            function();
        } catch (const std::exception& e) {
            spdlog::error("Exception occured while performing async task: {}", e.what());
        }
        // Destroyed before relocking: a captured object's destructor may itself call post, which
        // would deadlock under the lock.
        function = nullptr;
        lock.lock();
    }
}

void TaskLoop::stop()
{
    std::lock_guard lock(mutex_);
    stopped_ = true;
    condition_.notify_all();
}

} // namespace vel::photoshop::hdr
