#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Orv::render {

// One pool of worker threads, one per usable CPU, shared by every render. A
// parallel loop hands out its items one at a time; the calling thread works
// on them too and is the only thread that reports progress or sees a stop
// request, so a caller's progress object is never touched by a worker. Loops
// started from inside a loop body run inline, on the thread that started them.
class ThreadPool {
public:
    // The pool of the renders: as many threads as the environment variable
    // ORVENGINE_THREADS says (1 to kMostThreads; the calling thread counts),
    // else one per usable CPU.
    static ThreadPool& instance();
    static constexpr int kMostThreads = 256;

    explicit ThreadPool(unsigned threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Workers plus the calling thread.
    int concurrency() const { return static_cast<int>(m_workers.size()) + 1; }
    // Runs the loops on `threads` threads, the calling one included (0: as
    // many as the pool of the renders starts with). Only while no loop runs.
    void setConcurrency(int threads);
    static int defaultConcurrency();

    // Called on the calling thread with the number of finished items; answer
    // false to stop handing out further items.
    using Poll = std::function<bool(int finished)>;

    // Runs body(i) for every i in [0, count), on at most `maxThreads`
    // threads (the calling thread included; 0 for all). Returns false when
    // poll stopped the loop early (items already started still finish). An
    // exception thrown by a body is rethrown here after the loop has drained.
    bool parallelFor(int count, const std::function<void(int)>& body, const Poll& poll = {}, int maxThreads = 0);

private:
    struct Job {
        const std::function<void(int)>* body = nullptr;
        int count = 0;
        std::mutex mutex; // guards every member below
        int next = 0;
        int finished = 0;
        bool stopped = false;
        std::condition_variable done;
        std::exception_ptr error;
        int running = 0; // items taken and not yet finished, under mutex
        int helpers = 0; // workers that may join; guarded by the pool's mutex
    };

    void startWorkers(unsigned count);
    void stopWorkers();
    void workerLoop();
    // Takes and runs one item of the job; false when none is left.
    bool runOne(Job& job);

    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_jobs;
    bool m_quit = false;
};

} // namespace Orv::render
