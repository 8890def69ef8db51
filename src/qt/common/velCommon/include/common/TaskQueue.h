#pragma once

#include <functional>
#include <memory>

namespace common {

// Runs functions one after another, in the order they were handed in, on a
// worker thread of its own. Slow work of one owner (database statements,
// statistics, background jobs) thus never blocks the GUI thread and never
// runs in parallel with other work of the same owner.
class TaskQueue {
public:
    // Returns once the worker thread runs.
    TaskQueue();
    // Stops the queue first.
    ~TaskQueue();
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    // Hands the function to the worker; dropped once the queue has stopped.
    void enqueue(std::function<void()> function);

    // Runs the function with the owner when the task's turn comes, or not at
    // all when the owner is gone by then; the queue keeps only a weak reference.
    template <typename T, typename F>
    void enqueue(const std::shared_ptr<T>& owner, F function)
    {
        enqueue([weakOwner = std::weak_ptr<T>(owner), function = std::move(function)]() mutable {
            if (auto strongOwner = weakOwner.lock())
                function(strongOwner);
        });
    }

    // Lets the worker finish what was handed in before, then ends the worker
    // thread. A second call does nothing.
    void stopQueue();

    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

} // namespace common
