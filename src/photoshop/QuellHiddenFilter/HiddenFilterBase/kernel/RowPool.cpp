#include "RowPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace KERNEL {

namespace {

// Ranges smaller than this are not worth a hand-over.
constexpr int32_t kMinimumRange = 8;

class cWorkers {
public:
    ~cWorkers() { Resize(1); }

    void Resize(int32_t n)
    {
        n = std::max(n, 1);
        if (n == int32_t(threads_.size()) + 1)
            return;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
        threads_.clear();
        stop_ = false;
        for (int32_t i = 1; i < n; ++i)
            threads_.emplace_back([this] { Serve(); });
    }
    int32_t Count() const { return int32_t(threads_.size()) + 1; }

    void Run(int32_t count, const std::function<void(int32_t, int32_t)>& body)
    {
        const int32_t ranges = std::min(Count(), std::max(1, count / kMinimumRange));
        if (ranges <= 1) {
            body(0, count);
            return;
        }
        auto job = std::make_shared<sJob>(body, count, ranges);
        {
            std::lock_guard lock(mutex_);
            job_ = job;
            ++generation_;
        }
        wake_.notify_all();
        Work(*job);
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return job->pending == 0; });
        job_.reset();
    }

private:
    // One call of Run: a late worker only ever sees the job it took.
    struct sJob {
        sJob(const std::function<void(int32_t, int32_t)>& b, int32_t c, int32_t r)
            : body(b), count(c), ranges(r), pending(r)
        {
        }
        const std::function<void(int32_t, int32_t)>& body;
        const int32_t count;
        const int32_t ranges;
        std::atomic<int32_t> next{0};
        int32_t pending; // guarded by the pool's mutex
    };

    // Takes ranges of the job until none is left.
    void Work(sJob& job)
    {
        for (;;) {
            const int32_t r = job.next.fetch_add(1);
            if (r >= job.ranges)
                return;
            job.body(int32_t(int64_t(job.count) * r / job.ranges), int32_t(int64_t(job.count) * (r + 1) / job.ranges));
            std::lock_guard lock(mutex_);
            if (--job.pending == 0)
                done_.notify_all();
        }
    }

    void Serve()
    {
        uint64_t seen = 0;
        for (;;) {
            std::shared_ptr<sJob> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || (generation_ != seen && job_); });
                if (stop_)
                    return;
                seen = generation_;
                job = job_;
            }
            Work(*job);
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    bool stop_ = false;
    std::shared_ptr<sJob> job_;
    uint64_t generation_ = 0;
};

cWorkers& workers()
{
    static cWorkers pool;
    return pool;
}

} // namespace

void cRowPool::SetWorkers(int32_t n) { workers().Resize(n); }

int32_t cRowPool::Workers() { return workers().Count(); }

void cRowPool::ForRanges(int32_t count, const std::function<void(int32_t, int32_t)>& body)
{
    if (count <= 0)
        return;
    workers().Run(count, body);
}

void cRowPool::ForLines(int32_t p0, int32_t count, int32_t step, int32_t lo, int32_t hi,
                        const std::function<void(int32_t, int32_t)>& body)
{
    if (count <= 0)
        return;
    if (step != 1 || Workers() == 1) {
        body(0, count);
        return;
    }
    const int32_t lead = std::clamp(lo - p0 + 1, 0, count);
    const int32_t trail = std::clamp(hi - 1 - p0, lead, count);
    body(0, lead);
    ForRanges(trail - lead, [&](int32_t first, int32_t last) { body(lead + first, lead + last); });
    body(trail, count);
}

} // namespace KERNEL
