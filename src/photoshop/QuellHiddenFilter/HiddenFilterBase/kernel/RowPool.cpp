#include "RowPool.h"

#include "Bell.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace KERNEL {

namespace {

// A tile's row loop is a few milliseconds of work at most: the hand-over must
// cost microseconds. A loop splits into a few ranges per worker, and the
// ranges into one run of neighbouring ranges per thread taking part. Each
// thread takes the ranges of its own run first, so that the consecutive loops
// of a tile give it the same rows, which its cache still holds, and the
// threads do not all take ranges from one counter; then it takes what is left
// of the others' runs, so that a thread the system has descheduled holds up
// little of the loop.
constexpr int32_t kMinimumRows = 4;
constexpr int32_t kRangesPerWorker = 4;
// Below this many samples a loop costs less than waking a worker for it:
// such a loop stays on its caller.
constexpr int64_t kMinimumLoopWork = 16384;
// A longer loop splits into ranges of at least this many samples, a few
// microseconds each: taking a range costs one atomic operation, so a tile's
// loop of 300 rows of 300 pixels splits into enough ranges for every worker.
constexpr int64_t kMinimumRangeWork = 1024;

// The current loop is announced by a 64-bit ticket: its number (32 bits), its
// number of ranges (16) and how many workers take part (16), the first ones:
// a loop of items whose memory adds up lets only a few run at once, always
// the same, so that the buffers each keeps for its next items stay few. Each
// run of ranges has a 64-bit word of its own: the loop's number (32 bits) and
// the next range of the run to take (32). A
// thread takes a range by raising a run's word only while the number is the
// loop's it saw, so it never takes a range of a later loop for an earlier one;
// a loop stays alive until each of its ranges is finished, so what a taken
// range reads stays valid. A thread counts the ranges it finished once, when
// it finds no more to take.
class cWorkers {
public:
    ~cWorkers() { Resize(1); }

    void Resize(int32_t n)
    {
        n = std::max(n, 1);
        if (n == int32_t(threads_.size()) + 1)
            return;
        stop_.store(true);
        idleBell_.Ring();
        for (std::thread& t : threads_)
            t.join();
        threads_.clear();
        stop_.store(false);
        runs_ = std::make_unique<sRun[]>(size_t(n));
        // A worker waits for the loops after the last one before it was made:
        // one that starts late still takes part in a loop announced meanwhile
        // (a serving caller, which takes no range, would wait for it for ever).
        const uint32_t last = NumberOf(ticket_.load(std::memory_order_acquire));
        for (int32_t i = 0; i < n - 1; ++i)
            threads_.emplace_back([this, i, last] {
#if defined(__linux__)
                // Named, so that profiles and the system's thread lists tell the row workers apart.
                pthread_setname_np(pthread_self(), "vz-rows");
#endif
                Serve(i, last);
            });
    }
    int32_t Count() const { return int32_t(threads_.size()) + 1; }

    // Something waits for the caller: it serves it or, when it joins, looks again.
    void WakeCaller()
    {
        callerBell_.Ring();
    }

    // threads: the most threads that take ranges at once, the caller among
    // them unless it serves (0: all of them).
    void Run(int32_t count, int64_t work, int32_t rangesPerWorker, const std::function<void(int32_t, int32_t)>& body,
             int32_t offset, int32_t frame, bool eachItem = false, const std::function<void()>* serve = nullptr,
             int32_t threads = 0)
    {
        const int64_t byWork = work <= 0 ? int64_t(kMaxRanges) : work < kMinimumLoopWork ? 1 : work / kMinimumRangeWork;
        const int64_t perWorker = rangesPerWorker > 0 ? std::min(rangesPerWorker, kRangesPerWorker) : kRangesPerWorker;
        int32_t ranges = eachItem ? int32_t(std::min<int64_t>(count, kMaxRanges))
                                  : int32_t(std::min<int64_t>({Count() * perWorker, count / kMinimumRows, byWork,
                                                               int64_t(kMaxRanges)}));
        const int32_t helpers =
            std::min(Count() - 1, threads > 0 ? std::max(threads - (serve ? 0 : 1), serve ? 1 : 0) : Count() - 1);
        // A loop inside a loop's body, or one from a second thread, runs on its caller.
        if (ranges <= 1 || helpers == 0 || busy_.exchange(true)) {
            body(0, count);
            return;
        }
        // The ranges cut the frame, of which the loop covers a part: ranges
        // of the size the loop's own would have, as many as that takes. A
        // loop that asks for one range per thread keeps its own, so that each
        // thread takes a part of it.
        if (offset < 0 || frame < int64_t(offset) + count || rangesPerWorker > 0 || eachItem)
            offset = 0, frame = count;
        if (frame > count)
            ranges = int32_t(std::min<int64_t>({int64_t(ranges) * frame / count, frame / kMinimumRows,
                                                int64_t(kMaxRanges)}));
        body_ = &body;
        count_ = count;
        offset_ = offset;
        frame_ = frame;
        failure_ = nullptr;
        finished_.store(0, std::memory_order_relaxed);
        // 0 is no loop's number.
        const uint32_t number = std::max(NumberOf(ticket_.load(std::memory_order_relaxed)) + 1, 1u);
        // The runs are set before the ticket that announces them.
        for (int32_t run = 0, n = RunsOf(ranges); run < n; ++run)
            runs_[size_t(run)].word.store(uint64_t(number) << 32 | uint64_t(RunStart(ranges, run)),
                                          std::memory_order_relaxed);
        ticket_.store(uint64_t(number) << 32 | uint64_t(ranges) << 16 | uint64_t(helpers), std::memory_order_seq_cst);
        // No more workers are woken than there are ranges besides the caller's;
        // when only some take part, every one, since a ring wakes any of the
        // sleepers (those left out sleep again).
        idleBell_.Ring(helpers < Count() - 1 ? Count() - 1 : std::min(helpers, serve ? ranges : ranges - 1));
        if (serve)
            Serve(ranges, *serve);
        else
            Work(number, 0);
        Join(ranges);
        busy_.store(false);
        // A range that threw ends the loop on its caller once no range runs.
        if (failure_)
            std::rethrow_exception(std::exchange(failure_, nullptr));
    }

private:
    static constexpr uint64_t kMaxRanges = 0xffff;

    static uint32_t NumberOf(uint64_t ticket) { return uint32_t(ticket >> 32); }

    // The runs of a loop of `ranges` ranges: one per thread taking part.
    int32_t RunsOf(int32_t ranges) const { return std::min(Count(), ranges); }
    int32_t RunStart(int32_t ranges, int32_t run) const
    {
        return int32_t(int64_t(ranges) * run / RunsOf(ranges));
    }

    // Takes ranges of loop `number` until none is left: those of run `self`
    // first (the caller's is run 0, worker i's run i + 1), then those left of
    // the runs after it.
    void Work(uint32_t number, int32_t self)
    {
        const uint64_t ticket = ticket_.load(std::memory_order_acquire);
        if (NumberOf(ticket) != number || self > int32_t(ticket & 0xffff))
            return;
        const int32_t ranges = int32_t(ticket >> 16 & 0xffff), runs = RunsOf(ranges);
        int32_t done = 0;
        for (int32_t k = 0; k < runs; ++k) {
            const int32_t run = (self + k) % runs;
            const uint64_t last = uint64_t(RunStart(ranges, run + 1));
            std::atomic<uint64_t>& word = runs_[size_t(run)].word;
            uint64_t seen = word.load(std::memory_order_acquire);
            while (NumberOf(seen) == number && (seen & 0xffffffff) < last) {
                if (!word.compare_exchange_weak(seen, seen + 1, std::memory_order_acq_rel, std::memory_order_acquire))
                    continue;
                const int64_t next = int64_t(seen & 0xffffffff), frame = frame_, offset = offset_;
                const int32_t first = int32_t(std::clamp<int64_t>(frame * next / ranges - offset, 0, count_));
                const int32_t last = int32_t(std::clamp<int64_t>(frame * (next + 1) / ranges - offset, 0, count_));
                try {
                    if (first < last)
                        (*body_)(first, last);
                } catch (...) {
                    std::lock_guard lock(mutex_);
                    if (!failure_)
                        failure_ = std::current_exception();
                }
                ++done;
                seen = word.load(std::memory_order_acquire);
            }
        }
        // The last range finished wakes the caller, if it sleeps.
        if (done > 0 && finished_.fetch_add(done, std::memory_order_seq_cst) + done == ranges)
            callerBell_.Ring();
    }

    // Serves until all `ranges` ranges of the current loop are finished:
    // serve runs at the start, each time the caller is woken and at the end.
    void Serve(int32_t ranges, const std::function<void()>& serve)
    {
        for (;;) {
            const uint32_t seen = callerBell_.Seen();
            serve();
            if (Finished(ranges))
                return;
            AwaitOn(callerBell_, [&] { return callerBell_.Seen() != seen; });
        }
    }

    bool Finished(int32_t ranges) const
    {
        return finished_.load(std::memory_order_seq_cst) == ranges;
    }

    // Waits until all `ranges` ranges of the current loop are finished.
    void Join(int32_t ranges)
    {
        AwaitOn(callerBell_, [&] { return Finished(ranges); });
    }

    // The next loop's number after `seen`, or 0 when the pool stops.
    uint32_t Await(uint32_t seen)
    {
        uint32_t number = seen;
        const auto announced = [&] {
            number = NumberOf(ticket_.load(std::memory_order_seq_cst));
            return stop_.load(std::memory_order_seq_cst) || number != seen;
        };
        AwaitOn(idleBell_, announced);
        return stop_.load() ? 0 : number;
    }

    void Serve(int32_t index, uint32_t seen)
    {
        while (const uint32_t number = Await(seen)) {
            Work(number, index + 1);
            seen = number;
        }
    }

    std::vector<std::thread> threads_;
    // One run of ranges per thread, on a line of its own.
    struct alignas(64) sRun {
        std::atomic<uint64_t> word{0};
    };

    std::unique_ptr<sRun[]> runs_;   // one per thread, the caller's first
    std::mutex mutex_;               // guards a range's exception
    std::atomic<bool> stop_{false};
    std::atomic<bool> busy_{false};
    // The ticket that idle workers watch and the count that the caller
    // watches lie on lines of their own.
    alignas(64) std::atomic<uint64_t> ticket_{0};
    alignas(64) std::atomic<int32_t> finished_{0};
    // Where the caller sleeps until the last range is finished or, serving,
    // until a call waits for it; and where idle workers sleep until a loop
    // is announced, as many of them woken as it has ranges for.
    cBell callerBell_;
    alignas(64) cBell idleBell_;
    // The current loop's; written before its ticket is published.
    const std::function<void(int32_t, int32_t)>* body_ = nullptr;
    int32_t count_ = 0;
    int32_t offset_ = 0; // where the loop's first item lies in the frame
    int32_t frame_ = 0;  // the lines the ranges cut
    std::exception_ptr failure_; // guarded by the mutex while the loop runs
};

cWorkers& workers()
{
    static cWorkers pool;
    return pool;
}

// The frame of this thread's loops that name none (frame 0: none).
thread_local int32_t frameOffset = 0;
thread_local int32_t frameSize = 0;

} // namespace

void cRowPool::SetWorkers(int32_t n) { workers().Resize(n); }

int32_t cRowPool::Workers() { return workers().Count(); }

void cRowPool::ForRanges(int32_t count, const std::function<void(int32_t, int32_t)>& body, int64_t samplesPerItem,
                         int32_t rangesPerWorker, int32_t offset, int32_t frame)
{
    if (count <= 0)
        return;
    if (frame <= 0 && frameSize > 0)
        offset = frameOffset, frame = frameSize;
    workers().Run(count, samplesPerItem > 0 ? samplesPerItem * count : 0, rangesPerWorker, body, offset,
                  frame > 0 ? frame : count);
}

void cRowPool::WakeServer()
{
    workers().WakeCaller();
}

void cRowPool::ForEachItem(int32_t count, const std::function<void(int32_t)>& body, const std::function<void()>& serve,
                           int32_t threads)
{
    if (count <= 0)
        return;
    workers().Run(
        count, 0, 0,
        [&](int32_t first, int32_t last) {
            for (int32_t i = first; i < last; ++i)
                body(i);
        },
        0, count, true, serve ? &serve : nullptr, threads);
}

cRowFrame::cRowFrame(int32_t offset, int32_t frame) : offset_(frameOffset), frame_(frameSize)
{
    frameOffset = offset;
    frameSize = frame;
}

cRowFrame::~cRowFrame()
{
    frameOffset = offset_;
    frameSize = frame_;
}

void cRowPool::ForLines(int32_t p0, int32_t count, int32_t step, int32_t lo, int32_t hi,
                        const std::function<void(int32_t, int32_t)>& body, int64_t samplesPerItem,
                        int32_t rangesPerWorker, bool lastWriteWins)
{
    if (count <= 0)
        return;
    if (step != 1 || Workers() == 1) {
        body(0, count);
        return;
    }
    const int32_t lead = std::clamp(lo - p0 + 1, 0, count);
    const int32_t trail = std::clamp(hi - 1 - p0, lead, count);
    // Of an edge group whose positions all write the same pixels of one line
    // only the last write remains: the one position that makes it runs. An
    // edge group runs on the calling thread while the workers wait, tens of
    // rows of a tile at the image's top or bottom.
    if (lastWriteWins && lead > 0)
        body(lead - 1, lead);
    else
        body(0, lead);
    // The block's lines are the frame: every loop over them gives each thread the same band.
    ForRanges(trail - lead, [&](int32_t first, int32_t last) { body(lead + first, lead + last); }, samplesPerItem,
              rangesPerWorker, p0 + lead - lo, hi - lo);
    if (lastWriteWins && trail < count)
        body(count - 1, count);
    else
        body(trail, count);
}

} // namespace KERNEL
