#include "render/ThreadPool.h"

#include <os/SystemInfo.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace Orv::render {

namespace {
thread_local bool t_insideLoop = false;

struct InsideLoop {
    bool previous;
    InsideLoop() : previous(t_insideLoop) { t_insideLoop = true; }
    ~InsideLoop() { t_insideLoop = previous; }
};
} // namespace

int ThreadPool::defaultConcurrency()
{
    // A run can ask for the threads of another machine, fewer or more than
    // this one has.
    if (const char* asked = std::getenv("ORVENGINE_THREADS")) {
        int threads = 0;
        const char* end = asked + std::strlen(asked);
        if (std::from_chars(asked, end, threads).ptr == end && threads >= 1 && threads <= kMostThreads)
            return threads;
    }
    // The process may be bound to fewer CPUs than the machine has (taskset,
    // cpusets): more threads than those would only take turns.
    return int(os::usableProcessorCount());
}

ThreadPool& ThreadPool::instance()
{
    static ThreadPool pool(unsigned(defaultConcurrency() - 1));
    return pool;
}

ThreadPool::ThreadPool(unsigned threads)
{
    startWorkers(threads);
}

ThreadPool::~ThreadPool()
{
    stopWorkers();
}

void ThreadPool::startWorkers(unsigned count)
{
    m_quit = false;
    m_workers.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        m_workers.emplace_back([this] { workerLoop(); });
}

void ThreadPool::stopWorkers()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (auto& worker : m_workers)
        worker.join();
    m_workers.clear();
}

void ThreadPool::setConcurrency(int threads)
{
    const int wanted = std::clamp(threads > 0 ? threads : defaultConcurrency(), 1, kMostThreads);
    if (wanted == concurrency())
        return;
    stopWorkers();
    startWorkers(unsigned(wanted - 1));
}

bool ThreadPool::runOne(Job& job)
{
    int index = 0;
    {
        // Taking an item and counting it as running is one step, so that a
        // caller never sees the loop drained while an item is about to start.
        std::lock_guard lock(job.mutex);
        if (job.stopped || job.next >= job.count)
            return false;
        index = job.next++;
        ++job.running;
    }
    try {
        InsideLoop inside;
        (*job.body)(index);
    } catch (...) {
        std::lock_guard lock(job.mutex);
        if (!job.error)
            job.error = std::current_exception();
        job.stopped = true;
    }
    {
        std::lock_guard lock(job.mutex);
        --job.running;
        ++job.finished;
    }
    job.done.notify_all();
    return true;
}

void ThreadPool::workerLoop()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            if (m_quit)
                return;
            job = m_jobs.front();
            // A job that has all the workers it may have takes no more.
            if (--job->helpers <= 0)
                m_jobs.pop_front();
        }
        // A worker stays with its job until nothing is left to hand out.
        while (runOne(*job)) {
        }
        std::lock_guard lock(m_mutex);
        if (!m_jobs.empty() && m_jobs.front() == job)
            m_jobs.pop_front();
    }
}

bool ThreadPool::parallelFor(int count, const std::function<void(int)>& body, const Poll& poll, int maxThreads)
{
    if (count <= 0)
        return true;
    const int workers = int(m_workers.size());
    const int helpers = std::min({maxThreads > 0 ? maxThreads - 1 : workers, count - 1, workers});
    if (t_insideLoop || helpers <= 0) {
        for (int i = 0; i < count; ++i) {
            if (poll && !poll(i))
                return false;
            InsideLoop inside;
            body(i);
        }
        return !poll || poll(count);
    }

    // A render cancelled before it starts hands nothing to the workers.
    if (poll && !poll(0))
        return false;

    auto job = std::make_shared<Job>();
    job->body = &body;
    job->count = count;
    job->helpers = helpers;
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(job);
    }
    m_wake.notify_all();

    bool stoppedByPoll = false;
    auto pollNow = [&] {
        if (!poll || stoppedByPoll)
            return;
        int finished = 0;
        {
            std::lock_guard lock(job->mutex);
            finished = job->finished;
        }
        if (!poll(finished)) {
            stoppedByPoll = true;
            std::lock_guard lock(job->mutex);
            job->stopped = true;
        }
    };
    for (;;) {
        pollNow();
        if (!runOne(*job))
            break;
    }
    // Wait for the items the workers still run, polling as they finish.
    for (;;) {
        std::unique_lock lock(job->mutex);
        const bool drained = job->running == 0 && (job->stopped || job->next >= job->count);
        if (drained)
            break;
        job->done.wait_for(lock, std::chrono::milliseconds(2));
        lock.unlock();
        pollNow();
    }
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it)
            if (*it == job) {
                m_jobs.erase(it);
                break;
            }
    }
    if (job->error)
        std::rethrow_exception(job->error);
    if (!stoppedByPoll)
        pollNow();
    return !stoppedByPoll;
}

} // namespace Orv::render
