/*
 * Runs tasks one after another on a single worker thread and throws away work that newer requests
 * have made stale. dispatch() puts a task into the ordered pending set, may cancel the task now
 * running, and wakes the worker. The worker takes the first pending task out under the mutex, runs
 * it unlocked and turns an escaped exception into a failure. The mutex guards the pending set, the
 * running pointer and the interruption counters. stopQueue() sets the stop flag, drains the set,
 * releases the drained callers and joins the worker.
 */
#include "tasks/DispatchQueue.h"

#include "vuz/Log.h"

#include <chrono>
#include <exception>
#include <limits>
#include <unordered_map>
#include <vector>

namespace vel::plugin::logic {

namespace {
constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
}

const std::set<TaskPriority> kAlwaysInterruptiblePriorities{
    TaskPriority::CPColors,
    TaskPriority::SubImageInput,
    TaskPriority::SubImageOutput,
    TaskPriority::Histogram,
};

const std::map<TaskPriority, std::uint64_t> kInterruptionLimits{
    {TaskPriority::SubImageInput, 3},
    {TaskPriority::SubImageOutput, 3},
    {TaskPriority::CPColors, kNoLimit},
    {TaskPriority::Histogram, kNoLimit},
    {TaskPriority::FullScaleInputImage, kNoLimit},
    {TaskPriority::FullScaleOutputImage, kNoLimit},
    {TaskPriority::InputImage, kNoLimit},
    {TaskPriority::OutputImage, kNoLimit},
    {TaskPriority::LowScaleInputImage, kNoLimit},
    {TaskPriority::LowScaleOutput, kNoLimit},
    {TaskPriority::LowScaleInputImage1, kNoLimit},
    {TaskPriority::LowScaleOutput1, kNoLimit},
    {TaskPriority::LowScaleInputImage2, kNoLimit},
    {TaskPriority::LowScaleOutput2, kNoLimit},
    {TaskPriority::LowScaleInputImage3, kNoLimit},
    {TaskPriority::LowScaleOutput3, kNoLimit},
};

namespace {

// The preview family of a priority: a finer preview of a family gives way to
// a coarser, newer one of the same family.
const std::unordered_map<TaskPriority, TaskPriority>& previewFamilies()
{
    static const std::unordered_map<TaskPriority, TaskPriority> families = [] {
        std::unordered_map<TaskPriority, TaskPriority> map;
        for (TaskPriority member : {TaskPriority::FullScaleOutputImage, TaskPriority::OutputImage,
                                    TaskPriority::LowScaleOutput, TaskPriority::LowScaleOutput1,
                                    TaskPriority::LowScaleOutput2, TaskPriority::LowScaleOutput3})
            map.emplace(member, TaskPriority::OutputImage);
        for (TaskPriority member : {TaskPriority::FullScaleInputImage, TaskPriority::InputImage,
                                    TaskPriority::LowScaleInputImage, TaskPriority::LowScaleInputImage1,
                                    TaskPriority::LowScaleInputImage2, TaskPriority::LowScaleInputImage3})
            map.emplace(member, TaskPriority::InputImage);
        return map;
    }();
    return families;
}

bool isLoupe(TaskPriority priority)
{
    return priority == TaskPriority::SubImageInput || priority == TaskPriority::SubImageOutput;
}

// The request of a task whose run threw ends as a failure, its callers released.
void endAsFailure(IRunnable& task)
{
    // fail() may throw as well. It is caught here so that releaseCallers() below is still reached
    // and the worker loop goes on.
    try {
        task.fail();
    } catch (const std::exception& error) {
        VUZ_ERROR("Task {} could not end its request: {}", task, error.what());
    } catch (...) {
        VUZ_ERROR("Task {} could not end its request", task);
    }
    task.releaseCallers();
}

} // namespace

// The comparator puts a before b when b has the lower priority, so begin() is the most urgent
// task. Two tasks of which neither is lower count as equal and cannot both be pending, which
// dispatch() uses to find the one to replace.
DispatchQueue::DispatchQueue()
    : pending([](const std::unique_ptr<IRunnable>& a, const std::unique_ptr<IRunnable>& b) {
          return b->hasLowerPriorityThan(*a);
      }),
      interruptionCounters(kInterruptionLimits)
{
    // The other counters start at their limits, so the first interruption of such a priority
    // passes without a cancel and sets its counter to 0. The full-scale ones start at 0 and are
    // cancelled from the first time on.
    interruptionCounters[TaskPriority::FullScaleInputImage] = 0;
    interruptionCounters[TaskPriority::FullScaleOutputImage] = 0;
    // Started in the body, not in the initializer list: thread is declared before mutex, condition
    // and stopped, which the worker uses at once.
    thread = std::thread(&DispatchQueue::dispatchThreadHandler, this);
}

DispatchQueue::~DispatchQueue()
{
    stopQueue();
}

bool DispatchQueue::dispatch(std::unique_ptr<IRunnable>&& task, const Supersedes& supersedes)
{
    std::unique_ptr<IRunnable> owned = std::move(task);
    if (!owned)
        return false;
    {
        std::unique_lock lock(mutex);
        // Read under the lock: a stop that began after an unlocked read would
        // already have cleared the queue, and the task would stay behind.
        if (stopped.load()) {
            lock.unlock();
            owned->releaseCallers();
            return false;
        }
        VUZ_DEBUG("Adding (size:{}) {}", pending.size(), *owned);
        if (running) {
            VUZ_DEBUG("while running: {}", *running);
            if (shouldInterruptRunningTask(*owned)) {
                const TaskPriority runningPriority = running->priority();
                const auto limit = kInterruptionLimits.find(runningPriority);
                auto& counter = interruptionCounters[runningPriority];
                // With a limit of 3 and the counter at 0, three interruptions cancel and bring the
                // counter to 3; the fourth leaves the running task alone and starts again from 0.
                // The count belongs to the priority, so it runs on across different tasks.
                if (limit != kInterruptionLimits.end() && counter == limit->second) {
                    counter = 0;
                } else {
                    // cancel() may hand back a fresh copy of the task, which is queued unless an
                    // equal task is pending already. It goes in before the steps below, so they
                    // can still drop it or replace it with the new task.
                    if (auto replacement = running->cancel(); replacement && !pending.contains(replacement))
                        pending.insert(std::move(replacement));
                    ++counter;
                }
            }
        }
        if (supersedes) {
            for (auto item = pending.begin(); item != pending.end();) {
                if (!supersedes(**item)) {
                    ++item;
                    continue;
                }
                VUZ_DEBUG("dropped as superseded: {}", **item);
                owned->merge(**item);
                item = pending.erase(item);
            }
        }
        // A set refuses an equal element, so the older task has to leave before the insert, or the
        // new one would not be queued.
        if (auto equivalent = pending.find(owned); equivalent != pending.end()) {
            owned->merge(**equivalent);
            pending.erase(equivalent);
        }
        pending.insert(std::move(owned));
        if (auto* logger = spdlog::default_logger_raw(); logger && logger->should_log(spdlog::level::trace)) {
            std::size_t position = 0;
            for (const auto& item : pending)
                VUZ_TRACE("Item#{}: {}", ++position, *item);
        }
    }
    condition.notify_all();
    return true;
}

bool DispatchQueue::shouldInterruptRunningTask(const IRunnable& task) const
{
    const TaskPriority incoming = task.priority();
    if (isLoupe(incoming)) {
        // Stays true for an empty set, so a loupe request with nothing else waiting never
        // interrupts. With a histogram pending, it goes on to the tests below.
        bool onlyLoupeWork = true;
        for (const auto& item : pending)
            onlyLoupeWork = onlyLoupeWork && isLoupe(item->priority());
        if (onlyLoupeWork)
            return false;
    }
    const TaskPriority current = running->priority();
    if (kAlwaysInterruptiblePriorities.contains(current))
        return true;
    const auto& families = previewFamilies();
    const auto currentFamily = families.find(current);
    const auto incomingFamily = families.find(incoming);
    // The comparison is strict: a preview does not interrupt one of its own priority, and within a
    // family the higher number wins.
    return currentFamily != families.end() && incomingFamily != families.end() &&
           currentFamily->second == incomingFamily->second && toNumber(current) < toNumber(incoming);
}

void DispatchQueue::dispatchThreadHandler()
{
    std::unique_lock lock(mutex);
    VUZ_DEBUG("started");
    for (;;) {
        condition.wait(lock, [this] { return !pending.empty() || stopped.load(); });
        if (!stopped.load() && !pending.empty()) {
            // Set elements are const, so the node is extracted to move the pointer out. running is
            // set before unlocking, so dispatch() finds the task either pending or running, with
            // no gap between.
            running = std::move(pending.extract(pending.begin()).value());
            lock.unlock();
            const auto start = std::chrono::steady_clock::now();
            try {
                running->run();
            } catch (const std::exception& error) {
                // An exception that still escapes a task must neither end the
                // worker (and with it the program) nor leave its requester waiting.
                VUZ_ERROR("Task {} ended with an exception: {}", *running, error.what());
                endAsFailure(*running);
            } catch (...) {
                VUZ_ERROR("Task {} ended with an unknown exception", *running);
                endAsFailure(*running);
            }
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            VUZ_DEBUG("Task finished execution {}, took {}s", *running, static_cast<float>(elapsed.count()) * 0.001f);
            // Locked again before the reset, since dispatch() uses running under the mutex and
            // could otherwise touch a destroyed task.
            lock.lock();
            running.reset();
        }
        if (stopped.load()) {
            VUZ_DEBUG("finished");
            return;
        }
    }
}

void DispatchQueue::stopQueue()
{
    VUZ_TRACE("Queue checking to stop");
    if (stopped.exchange(true))
        return;
    std::vector<std::unique_ptr<IRunnable>> dropped;
    {
        // Taken after the flag is set: the worker is then either already waiting or will see the
        // flag, so the notification below cannot fall between its test and its sleep.
        std::lock_guard lock(mutex);
        if (running)
            VUZ_DEBUG("current task (NOT interrupted): {}", *running);
        while (!pending.empty())
            dropped.push_back(std::move(pending.extract(pending.begin()).value()));
    }
    condition.notify_all();
    // Outside the lock: a released caller may go on at once on this thread
    // and ask for more (an opening's renders end, the image is announced
    // prepared, the loupe asks for its crops), which is refused.
    for (const auto& item : dropped) {
        item->cancel();
        item->releaseCallers();
        VUZ_DEBUG("interrupted task from queue {}", *item);
    }
    dropped.clear();
    VUZ_TRACE("Queue stopped");
    thread.join();
    VUZ_TRACE("Queue thread joined");
}

} // namespace vel::plugin::logic
