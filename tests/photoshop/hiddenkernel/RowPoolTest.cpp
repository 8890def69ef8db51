#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <samplegen/Render.h>

#include "Bell.h"
#include "FakeHost.h"
#include "MEM.h"
#include "OpponentTransform.h"
#include "RowPool.h"

using namespace KERNEL;

namespace {
std::atomic<int64_t> yields{0};
} // namespace

// Every yield of this process's threads passes here and is counted.
extern "C" int sched_yield() noexcept
{
    yields.fetch_add(1, std::memory_order_relaxed);
    return int(::syscall(SYS_sched_yield));
}

namespace {

using Operation = std::function<void(cRGB32PixelBlock& source, cPixelBlock* dst)>;

// A working-mode block of a generated photograph with a border of 6.
std::unique_ptr<cRGB32PixelBlock> photograph(bool sixteenBit)
{
    samplegen::RenderOptions options;
    options.width = 180;
    options.height = 140;
    options.sampleType = sixteenBit ? samplegen::SampleType::UInt16 : samplegen::SampleType::UInt8;
    options.threads = 1;
    const samplegen::RgbImage image = samplegen::render(options);
    const int bps = sixteenBit ? 2 : 1;
    std::unique_ptr<cPixelBlock> picture(NewPixelBlock(const_cast<std::byte*>(image.data()), 180, 140, bps, 3 * bps,
                                                       6, 1, sixteenBit ? 11 : 3, int(image.rowBytes()), 0, 0));
    auto* block = static_cast<cRGB32PixelBlock*>(picture->ConvertedCopy(kModeRGB32));
    block->Lock();
    return std::unique_ptr<cRGB32PixelBlock>(block);
}

std::vector<int32_t> resultOf(const Operation& operation, bool sixteenBit, int workers)
{
    cRowPool::SetWorkers(workers);
    auto source = photograph(sixteenBit);
    std::unique_ptr<cPixelBlock> dst(source->Clone());
    dst->Lock();
    operation(*source, dst.get());
    cRowPool::SetWorkers(1);
    const auto* samples = reinterpret_cast<const int32_t*>(dst->data);
    return std::vector<int32_t>(samples, samples + dst->rowStride / 4 * dst->StoredHeight());
}

TEST(RowPool, ResultsAreTheSameWithOneWorkerAndWithAll)
{
    hiddenkernel_test::FakeHost memory;
    const int all = std::max(4, int(std::thread::hardware_concurrency()));
    const Extension beyond = MakeExtension(9, 11); // reaches past the block's edges
    const struct {
        const char* name;
        Operation operation;
    } cases[] = {
        {"Gaussian", [&](cRGB32PixelBlock& s, cPixelBlock* d) { s.GaussianBlur(1.3, d, beyond); }},
        {"moving average", [&](cRGB32PixelBlock& s, cPixelBlock* d) { s.BoxBlur(4.5f, d, beyond); }},
        {"moving average, one channel", [](cRGB32PixelBlock& s, cPixelBlock* d) { s.BlurChannel(3.4, 1, d); }},
        // A window one row longer than its half on each side: summed down whole columns.
        {"moving average, one channel, even window",
         [&](cRGB32PixelBlock& s, cPixelBlock* d) { s.BlurChannel(3.6, 2, d, beyond); }},
        {"median", [&](cRGB32PixelBlock& s, cPixelBlock* d) { s.Median(3, 20, 2, 8, d, beyond); }},
        {"rank mask", [](cRGB32PixelBlock& s, cPixelBlock* d) { s.RankMedian(2, 255, 20, 4, -4, 7, d); }},
        {"invert in place", [&](cRGB32PixelBlock& s, cPixelBlock*) { s.Invert(&s, beyond); }},
        {"opponent there and back",
         [](cRGB32PixelBlock& s, cPixelBlock* d) {
             cRGB2LAB().Process(&s, d);
             cLAB2RGB().Process(d, &s);
             s.CopyTo(d);
         }},
        {"to 8 bits and back",
         [](cRGB32PixelBlock& s, cPixelBlock* d) {
             std::unique_ptr<cPixelBlock> rgb(s.ConvertedCopy(kModeRGB));
             rgb->Lock();
             rgb->ConvertInto(d);
         }},
    };
    for (const auto& c : cases)
        for (bool sixteenBit : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (sixteenBit ? ", 16-bit" : ", 8-bit"));
            EXPECT_TRUE(resultOf(c.operation, sixteenBit, 1) == resultOf(c.operation, sixteenBit, all));
        }
}

// Every index of a loop once, with loops inside the ranges of another (they
// run on their callers) and with a range that throws: the exception reaches
// the caller once no range runs, and the pool goes on.
TEST(RowPool, CoversEveryIndexOnceAndHandsBackAnException)
{
    cRowPool::SetWorkers(std::max(4, int(std::thread::hardware_concurrency())));
    for (int32_t count : {1, 7, 300, 4001}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int32_t>> seen(size_t(count) * 3);
        cRowPool::ForRanges(count, [&](int32_t first, int32_t last) {
            for (int32_t i = first; i < last; ++i)
                cRowPool::ForRanges(3, [&](int32_t a, int32_t b) {
                    for (int32_t k = a; k < b; ++k)
                        ++seen[size_t(i) * 3 + k];
                });
        });
        for (const auto& n : seen)
            ASSERT_EQ(n.load(), 1);
    }
    const auto failing = [](int32_t first, int32_t last) {
        if (first <= 150 && 150 < last)
            throw std::runtime_error("range 150");
    };
    EXPECT_THROW(cRowPool::ForRanges(300, failing), std::runtime_error);
    std::atomic<int64_t> sum{0};
    cRowPool::ForRanges(1000, [&](int32_t first, int32_t last) {
        for (int32_t i = first; i < last; ++i)
            sum += i;
    });
    EXPECT_EQ(sum.load(), 999 * 1000 / 2);
    cRowPool::SetWorkers(1);
}

// A loop whose ranges would cost less than waking a worker is not split: its
// body runs once, on its caller, over the whole loop (the lines of a block
// keep their edge groups apart).
TEST(RowPool, ALoopTooSmallToSplitStaysOnItsCaller)
{
    cRowPool::SetWorkers(std::max(4, int(std::thread::hardware_concurrency())));
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int32_t> calls{0}, elsewhere{0}, covered{0};
    const auto record = [&](int32_t first, int32_t last) {
        ++calls;
        if (std::this_thread::get_id() != caller)
            ++elsewhere;
        covered += last - first;
    };
    const struct {
        const char* name;
        std::function<void()> loop;
        int32_t count, calls;
    } cases[] = {
        {"300 rows of 8 samples", [&] { cRowPool::ForRanges(300, record, 8); }, 300, 1},
        {"40 rows of 400 samples", [&] { cRowPool::ForRanges(40, record, 400); }, 40, 1},
        {"lines of a block, 200 rows of 80 samples",
         [&] { cRowPool::ForLines(-5, 210, 1, 0, 200, record, 80); }, 210, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0, elsewhere = 0, covered = 0;
        c.loop();
        EXPECT_EQ(calls.load(), c.calls);
        EXPECT_EQ(elsewhere.load(), 0);
        EXPECT_EQ(covered.load(), c.count);
    }
    cRowPool::SetWorkers(1);
}

} // namespace

// A loop over part of a block's lines is cut along the block's lines: however
// the part lies among them, with few workers or many, each index once, and
// the lines beyond a block's edges (ForLines' edge groups) in order on the
// caller. A part that does not fit the frame it names is cut as a loop of
// its own.
TEST(RowPool, ALoopOverPartOfABlocksLinesCoversEveryIndexOnce)
{
    const struct {
        const char* name;
        int32_t count, offset, frame, rangesPerWorker;
    } loops[] = {
        {"the whole frame", 300, 0, 300, 0},
        {"the middle of the frame", 240, 30, 300, 0},
        {"the frame's first rows", 60, 0, 300, 0},
        {"the frame's last rows", 61, 239, 300, 0},
        {"a few rows of a large frame", 17, 2000, 4000, 0},
        {"one range per thread", 240, 30, 300, 1},
        {"a part past the frame's end", 200, 150, 300, 0},
        {"a part before the frame", 200, -10, 300, 0},
    };
    const int32_t all = std::max(4, int(std::thread::hardware_concurrency()));
    // The frame named by the loop, or by a frame in scope (under another one that it replaces).
    for (bool scoped : {false, true})
        for (int32_t workers : {2, 3, all})
            for (const auto& loop : loops) {
                SCOPED_TRACE(testing::Message() << loop.name << ", " << workers << " workers"
                                                << (scoped ? ", frame in scope" : ""));
                cRowPool::SetWorkers(workers);
                std::vector<std::atomic<int32_t>> seen(static_cast<size_t>(loop.count));
                const auto body = [&](int32_t first, int32_t last) {
                    ASSERT_LT(first, last);
                    for (int32_t i = first; i < last; ++i)
                        seen[size_t(i)].fetch_add(1, std::memory_order_relaxed);
                };
                if (scoped) {
                    cRowFrame outer(5, 7);
                    cRowFrame frame(loop.offset, loop.frame);
                    cRowPool::ForRanges(loop.count, body, 300, loop.rangesPerWorker);
                } else {
                    cRowPool::ForRanges(loop.count, body, 300, loop.rangesPerWorker, loop.offset, loop.frame);
                }
                int32_t wrong = 0;
                for (const auto& n : seen)
                    wrong += n.load() != 1;
                EXPECT_EQ(wrong, 0);
            }
    // Lines of a block of rows 0..280 from -7 on: the 8 lines at or before 0
    // and the 14 at or after 279 run in order on the caller.
    cRowPool::SetWorkers(all);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int32_t> order;
    std::vector<std::atomic<int32_t>> seen(300);
    std::atomic<int32_t> edgeElsewhere{0};
    cRowPool::ForLines(-7, 300, 1, 0, 280, [&](int32_t first, int32_t last) {
        for (int32_t i = first; i < last; ++i) {
            seen[size_t(i)].fetch_add(1, std::memory_order_relaxed);
            const int32_t position = -7 + i;
            if (position <= 0 || position >= 279) {
                if (std::this_thread::get_id() != caller)
                    ++edgeElsewhere;
                else
                    order.push_back(position);
            }
        }
    }, 300);
    int32_t wrong = 0;
    for (const auto& n : seen)
        wrong += n.load() != 1;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(edgeElsewhere.load(), 0);
    EXPECT_EQ(order.size(), 8u + 14u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));

    // When the last write of a line wins, of each edge group only the
    // position that makes it runs: 0 (the last at or before 0) and 292 (the
    // last of those writing line 279); every line between once.
    const auto lastWriteWins = [&](int32_t workers) {
        cRowPool::SetWorkers(workers);
        std::vector<std::atomic<int32_t>> runs(300);
        cRowPool::ForLines(-7, 300, 1, 0, 280, [&](int32_t first, int32_t last) {
            for (int32_t i = first; i < last; ++i)
                runs[size_t(i)].fetch_add(1, std::memory_order_relaxed);
        }, 300, 0, true);
        std::vector<int32_t> positions;
        for (int32_t i = 0; i < 300; ++i)
            for (int32_t k = 0; k < runs[size_t(i)].load(); ++k)
                positions.push_back(-7 + i);
        return positions;
    };
    std::vector<int32_t> expected;
    for (int32_t p = 0; p < 279; ++p)
        expected.push_back(p);
    expected.push_back(292);
    EXPECT_EQ(lastWriteWins(all), expected);
    // With one worker every position runs, in order.
    EXPECT_EQ(lastWriteWins(1).size(), 300u);
    cRowPool::SetWorkers(1);
}

TEST(RowPool, ATilesLoopGivesEveryWorkerARange)
{
    // 300 rows of 300 pixels, the loops of one tile: cheap per sample, but
    // enough of them for a range on every worker.
    const int32_t workers = std::max(4, int(std::thread::hardware_concurrency()));
    cRowPool::SetWorkers(workers);
    std::atomic<int32_t> calls{0}, covered{0};
    cRowPool::ForRanges(300, [&](int32_t first, int32_t last) {
        ++calls;
        covered += last - first;
    }, 300);
    cRowPool::SetWorkers(1);
    EXPECT_GE(calls.load(), workers);
    EXPECT_EQ(covered.load(), 300);
}

namespace {

// The state letter of one of this process's threads: R running, S asleep.
char threadState(const std::filesystem::path& task)
{
    std::ifstream stat(task / "stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

// Whether at least `count` row workers run in this process and all of them sleep.
bool rowWorkersAsleep(int32_t count)
{
    int32_t workers = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != "vz-rows")
            continue;
        if (threadState(task.path()) != 'S')
            return false;
        ++workers;
    }
    return workers >= count;
}

// Runs a loop and checks that it covered each index exactly once.
void expectEveryIndexOnce(int32_t count, int64_t samplesPerItem)
{
    std::vector<std::atomic<int32_t>> seen(static_cast<size_t>(count));
    cRowPool::ForRanges(count, [&](int32_t first, int32_t last) {
        for (int32_t i = first; i < last; ++i)
            seen[size_t(i)].fetch_add(1, std::memory_order_relaxed);
    }, samplesPerItem);
    int32_t wrong = 0;
    for (const auto& n : seen)
        wrong += n.load() != 1;
    EXPECT_EQ(wrong, 0) << "of " << count << " indices";
}

} // namespace

// The hand-over between loops as a tile's loops see it: loops right after
// each other (the workers still looking for work), and loops after the
// workers went to sleep. No range is lost or run twice, and none of a loop
// that has returned runs later.
TEST(RowPool, LoopsBackToBackAndAfterTheWorkersSleptCoverEveryIndexOnce)
{
    const int32_t workers = std::max(4, int(std::thread::hardware_concurrency()));
    cRowPool::SetWorkers(workers);
    for (int32_t round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        while (!rowWorkersAsleep(workers - 1))
            std::this_thread::yield();
        expectEveryIndexOnce(3000, 300);
        for (int32_t loop = 0; loop < 2000; ++loop)
            expectEveryIndexOnce(40 + loop % 7 * 97, 300);
    }
    cRowPool::SetWorkers(1);
}

// A loop's caller that has gone to sleep while a worker still holds a range
// is woken when that range ends.
TEST(RowPool, ACallerAsleepForItsLastRangeWakesWhenItEnds)
{
    const int32_t workers = std::max(4, int(std::thread::hardware_concurrency()));
    cRowPool::SetWorkers(workers);
    std::atomic<pid_t> callerTask{0};
    std::atomic<bool> held{false}, release{false}, returned{false};
    std::atomic<int32_t> covered{0};
    std::thread caller([&] {
        callerTask = ::gettid();
        const std::thread::id self = std::this_thread::get_id();
        cRowPool::ForRanges(600, [&](int32_t first, int32_t last) {
            covered += last - first;
            // The first range a worker takes stays unfinished until released.
            if (std::this_thread::get_id() != self && !held.exchange(true))
                while (!release.load())
                    std::this_thread::yield();
        }, 600);
        returned = true;
    });
    while (callerTask.load() == 0)
        std::this_thread::yield();
    const std::filesystem::path task = "/proc/self/task/" + std::to_string(callerTask.load());
    // Unless the caller took every range itself, it waits for the held one.
    while (!returned.load() && !(held.load() && threadState(task) == 'S'))
        std::this_thread::yield();
    EXPECT_FALSE(returned.load() && held.load()) << "the loop returned before its last range ended";
    release = true;
    caller.join();
    EXPECT_EQ(covered.load(), 600);
    cRowPool::SetWorkers(1);
}

// Each thread has a run of neighbouring ranges that it takes first. A worker
// that stops in its first range (as one the system has descheduled would)
// leaves the rest of its run, and the runs of workers that never woke, to the
// others: every other index is covered while it still holds its range.
TEST(RowPool, ARangeHeldByOneWorkerLeavesTheRestOfTheLoopToTheOthers)
{
    const int32_t workers = std::max(4, int(std::thread::hardware_concurrency()));
    cRowPool::SetWorkers(workers);
    constexpr int32_t kCount = 600;
    std::atomic<int32_t> covered{0}, heldSize{0};
    std::atomic<bool> held{false}, othersDone{false};
    const std::thread::id caller = std::this_thread::get_id();
    cRowPool::ForRanges(kCount, [&](int32_t first, int32_t last) {
        if (std::this_thread::get_id() != caller && !held.exchange(true)) {
            heldSize = last - first;
            // Held until the other threads have covered every other index;
            // the deadline only keeps a fault from hanging the test.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (covered.load() != kCount - (last - first) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            othersDone = covered.load() == kCount - (last - first);
        }
        covered += last - first;
    }, kCount);
    cRowPool::SetWorkers(1);
    EXPECT_EQ(covered.load(), kCount);
    // On a machine where the caller took every range itself nothing was held.
    if (held.load())
        EXPECT_TRUE(othersDone.load()) << "the rest of the loop waited for the held range of " << heldSize.load();
}

// Items are ranges of their own, every one once; with serve the calling
// thread takes none of them and serves until the last one is done.
TEST(RowPool, EachItemRunsOnceAndACallerThatServesTakesNone)
{
    const int32_t workers = std::max(4, int(std::thread::hardware_concurrency()));
    cRowPool::SetWorkers(workers);
    const std::thread::id caller = std::this_thread::get_id();
    for (bool serving : {false, true}) {
        SCOPED_TRACE(serving ? "serving" : "working");
        std::vector<std::atomic<int32_t>> seen(37);
        std::atomic<int32_t> onCaller{0}, served{0};
        cRowPool::ForEachItem(37, [&](int32_t i) {
            seen[size_t(i)].fetch_add(1);
            onCaller += std::this_thread::get_id() == caller;
        }, serving ? std::function<void()>([&] { ++served; }) : nullptr);
        for (const auto& n : seen)
            EXPECT_EQ(n.load(), 1);
        if (serving) {
            EXPECT_EQ(onCaller.load(), 0);
            EXPECT_GT(served.load(), 0);
        }
    }
    cRowPool::SetWorkers(1);
}

// At most the threads asked for take items, always the same ones (so that
// the buffers each keeps for its next items stay with few), each item once;
// with the caller serving or among them. The first items wait until as many
// run at once as may, so that the others would take some if they could.
TEST(RowPool, NoMoreThreadsTakeItemsThanAskedFor)
{
    cRowPool::SetWorkers(std::max(6, int(std::thread::hardware_concurrency())));
    const struct {
        const char* name;
        int32_t threads;
        bool serving;
    } cases[] = {
        {"three, the caller serving", 3, true},
        {"three, the caller among them", 3, false},
        {"one, the caller serving", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::mutex mutex;
        std::set<std::thread::id> takers;
        for (int32_t round = 0; round < 5; ++round) {
            std::vector<std::atomic<int32_t>> seen(40);
            std::atomic<int32_t> running{0}, most{0};
            std::atomic<bool> met{false};
            // Only there to keep a fault from hanging the test.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            const auto item = [&](int32_t i) {
                {
                    const std::lock_guard lock(mutex);
                    takers.insert(std::this_thread::get_id());
                }
                const int32_t now = ++running;
                for (int32_t m = most.load(); now > m && !most.compare_exchange_weak(m, now);) {
                }
                if (now >= c.threads)
                    met = true;
                while (!met.load() && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::yield();
                seen[size_t(i)].fetch_add(1);
                --running;
            };
            cRowPool::ForEachItem(int32_t(seen.size()), item, c.serving ? std::function<void()>([] {}) : nullptr,
                                  c.threads);
            EXPECT_TRUE(met.load());
            EXPECT_EQ(most.load(), c.threads);
            for (const auto& n : seen)
                EXPECT_EQ(n.load(), 1);
        }
        EXPECT_EQ(int32_t(takers.size()), c.threads);
        EXPECT_EQ(takers.count(std::this_thread::get_id()), c.serving ? 0u : 1u);
    }
    cRowPool::SetWorkers(1);
}

// A serving caller takes no item, so a worker that starts only after the
// loop was announced must still take part: each round starts a new worker
// and hands it such a loop at once.
TEST(RowPool, AWorkerStartedJustBeforeAServingLoopTakesPartInIt)
{
    for (int round = 0; round < 200; ++round) {
        cRowPool::SetWorkers(1);
        cRowPool::SetWorkers(2);
        std::atomic<int32_t> done{0};
        cRowPool::ForEachItem(3, [&](int32_t) { ++done; }, [] {});
        ASSERT_EQ(done.load(), 3);
    }
    cRowPool::SetWorkers(1);
}

// Tiles side by side: the workers' memory calls reach the host on its own
// thread; the buffers a worker frees serve its next blocks of the size, the
// others go back to the host when a tile is done, and every one when the
// relay goes. A refused allocation throws on the worker and reaches the caller.
TEST(MemoryRelay, WorkersMemoryReachesTheHostOnItsThreadAndGoesBack)
{
    hiddenkernel_test::FakeHost host;
    const int32_t workers = std::max(4, int(std::thread::hardware_concurrency()));
    cRowPool::SetWorkers(workers);
    constexpr int32_t kTiles = 60;
    int allocationsAfterFirstRound = 0;
    {
        cMemoryRelay relay;
        for (int32_t round = 0; round < 2; ++round) {
            relay.Begin();
            cRowPool::ForEachItem(kTiles, [&](int32_t tile) {
                // A tile's blocks: two sizes, the second larger on odd tiles.
                for (uint32_t size : {4096u, tile % 2 ? 9000u : 8000u}) {
                    cMEM memory(size);
                    auto* p = static_cast<uint8_t*>(memory.Lock());
                    ASSERT_NE(p, nullptr);
                    std::memset(p, tile, size);
                }
                cMemoryRelay::TileDone();
            }, [&] { relay.Serve(); });
            relay.End();
            if (round == 0)
                allocationsAfterFirstRound = host.allocations;
        }
        EXPECT_EQ(host.callsElsewhere.load(), 0);
        // A thread allocates anew only for a size it holds no spare for.
        EXPECT_LE(host.allocations, 4 * (workers - 1) + 2 * kTiles / 2);
        EXPECT_LT(host.allocations - allocationsAfterFirstRound, kTiles);
        EXPECT_FALSE(host.live.empty());
        EXPECT_LE(int(host.live.size()), 2 * (workers - 1));
        // The threads that kept the spares end before the relay, which still gives them back.
        cRowPool::SetWorkers(1);
    }
    EXPECT_TRUE(host.live.empty());
    cRowPool::SetWorkers(workers);

    host.failAllocationAt = 1;
    {
        cMemoryRelay relay;
        relay.Begin();
        EXPECT_EQ(hiddenkernel_test::MemoryFailure([&] {
                      cRowPool::ForEachItem(8, [&](int32_t) { cMEM memory(100); }, [&] { relay.Serve(); });
                  }),
                  "could not allocate mem handle");
        relay.End();
    }
    EXPECT_EQ(host.callsElsewhere.load(), 0);
    EXPECT_TRUE(host.live.empty());
    cRowPool::SetWorkers(1);
}

namespace {

// The kernel's host that counts the memory calls it carries out.
class CountingHost : public hiddenkernel_test::FakeHost {
public:
    tBuffer AllocateBuffer(int32_t size) override { return ++calls, FakeHost::AllocateBuffer(size); }
    void FreeBuffer(tBuffer buffer) override { ++calls, FakeHost::FreeBuffer(buffer); }
    void* LockBuffer(tBuffer buffer) override { return ++calls, ++locks, FakeHost::LockBuffer(buffer); }
    void UnlockBuffer(tBuffer buffer) override { ++calls, FakeHost::UnlockBuffer(buffer); }
    int calls = 0, locks = 0;
};

// Until the row workers all sleep; the waiting thread sleeps too, so that
// it yields nothing itself.
void awaitWorkersAsleep(int32_t count)
{
    while (!rowWorkersAsleep(count))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

// A thread that waits for another pauses a short while and then sleeps
// until it is woken: it never yields, which calls into the system each time
// and, on a machine whose cores are busy, hands its core to other work while
// the thread it waits for is done. So wait idle workers between loops, a
// caller for the last ranges, the workers of tiles side by side for their
// memory calls, and the host's thread that serves those calls. The serving
// thread serves once when the tiles start, once for each call it is woken
// for and once when they end, not over and over.
TEST(RowPool, WaitingThreadsNeverYieldAndSleepUntilWoken)
{
    CountingHost host;
    const int32_t workers = std::max(4, int(std::thread::hardware_concurrency()));
    cRowPool::SetWorkers(workers);
    awaitWorkersAsleep(workers - 1);
    // Loops each after the workers went to sleep: each thread waits once a
    // loop, the caller for the last ranges, a worker for the next loop.
    yields = 0;
    for (int32_t loop = 0; loop < 50; ++loop) {
        expectEveryIndexOnce(3000, 300);
        awaitWorkersAsleep(workers - 1);
    }
    EXPECT_EQ(yields.load(), 0) << "between loops";

    yields = 0;
    int32_t served = 0;
    {
        cMemoryRelay relay;
        relay.Begin();
        cRowPool::ForEachItem(
            4 * workers,
            [&](int32_t tile) {
                for (uint32_t size : {4096u, 8000u + uint32_t(tile % 3) * 1000u}) {
                    cMEM memory(size);
                    ASSERT_NE(memory.Lock(), nullptr);
                }
                cMemoryRelay::TileDone();
            },
            [&] {
                ++served;
                relay.Serve();
            });
        relay.End();
    }
    awaitWorkersAsleep(workers - 1);
    cRowPool::SetWorkers(1);
    EXPECT_EQ(host.callsElsewhere.load(), 0);
    EXPECT_GT(host.calls, 0);
    EXPECT_LE(served, host.calls + 2) << "the host's thread served while nothing waited";
    EXPECT_EQ(yields.load(), 0) << "tiles side by side";
}

// A worker of tiles side by side locks and unlocks its blocks over and over;
// each of its buffers is locked on the host once, from its first lock until
// it goes back to the host (a spare given back, a block freed on the host's
// thread, the relay's end), and unlocked then: the host sees balanced locks,
// none left when the relay goes, and every lock's address stays the block's.
TEST(MemoryRelay, AWorkersBuffersStayLockedOnTheHostUntilTheyGoBack)
{
    CountingHost host;
    const int32_t workers = std::max(4, int(std::thread::hardware_concurrency()));
    cRowPool::SetWorkers(workers);
    constexpr int32_t kTiles = 40, kUses = 5;
    std::vector<std::unique_ptr<cMEM>> kept(kTiles);
    std::atomic<int32_t> moved{0};
    {
        cMemoryRelay relay;
        relay.Begin();
        cRowPool::ForEachItem(
            kTiles,
            [&](int32_t tile) {
                // Sizes that change from tile to tile: some spares go back to the host as the tiles end.
                for (uint32_t size : {4096u, 6000u + uint32_t(tile % 4) * 1000u}) {
                    auto memory = std::make_unique<cMEM>(size);
                    auto* first = static_cast<uint8_t*>(memory->Lock());
                    ASSERT_NE(first, nullptr);
                    for (int32_t use = 1; use < kUses; ++use) {
                        memory->Unlock();
                        auto* p = static_cast<uint8_t*>(memory->Lock());
                        ASSERT_EQ(p, first);
                        std::memset(p, tile, size);
                    }
                    memory->Unlock();
                    // Now and then a block outlives its tile and goes on the host's thread.
                    if (size == 4096u && tile % 5 == 0)
                        kept[size_t(tile)] = std::move(memory), ++moved;
                }
                cMemoryRelay::TileDone();
            },
            [&] { relay.Serve(); });
        relay.End();
        EXPECT_LE(host.locks, host.allocations) << "a worker's buffer was locked on the host more than once";
        // On the host's thread a kept block locks without a call and unlocks on the host at once.
        for (auto& memory : kept)
            if (memory) {
                const int before = host.calls;
                auto* p = static_cast<uint8_t*>(memory->Lock());
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(host.calls, before);
                memory->Unlock();
                EXPECT_EQ(host.calls, before + 1);
                memory.reset();
            }
        EXPECT_EQ(moved.load(), kTiles / 5);
        cRowPool::SetWorkers(1);
    }
    EXPECT_EQ(host.callsElsewhere.load(), 0);
    EXPECT_EQ(host.lockedNow, 0);
    EXPECT_TRUE(host.live.empty());
}

namespace {

// The state of the bell test's threads, named so that it finds them.
bool bellWaitersAsleep(int32_t count)
{
    int32_t asleep = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == "vz-bell-test" && threadState(task.path()) == 'S')
            ++asleep;
    }
    return asleep >= count;
}

} // namespace

// Many threads wait on one bell, round after round, each round's change made
// before the ring: rung for all of them, every waiter wakes; rung for as many
// as there is work for, the work is all taken. Rounds follow at once (the
// waiters still looking) and, now and then, after every waiter has gone to
// sleep. A lost wake-up leaves a round unfinished, which a watchdog's
// deadline (only there to keep a fault from hanging the test) reports.
TEST(Bell, WakesEveryWaiterAndLosesNoWakeUp)
{
    const int32_t waiters = std::max(8, 2 * int(std::thread::hardware_concurrency()));
    constexpr int32_t kRounds = 600, kAsleepEvery = 50;
    for (bool everyWaiter : {true, false}) {
        SCOPED_TRACE(everyWaiter ? "rung for every waiter" : "rung for as many as there is work for");
        cBell bell, doneBell;
        std::atomic<int32_t> round{0}, work{0}, done{0};
        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
        for (int32_t i = 0; i < waiters; ++i)
            threads.emplace_back([&] {
                pthread_setname_np(pthread_self(), "vz-bell-test");
                for (int32_t seen = 0;;) {
                    if (everyWaiter) {
                        AwaitOn(bell, [&] { return stop.load() || round.load() != seen; });
                        if (stop.load())
                            return;
                        seen = round.load();
                        done.fetch_add(1);
                    } else {
                        int32_t left = 0;
                        AwaitOn(bell, [&] { return stop.load() || (left = work.load()) > 0; });
                        if (stop.load())
                            return;
                        if (!work.compare_exchange_strong(left, left - 1))
                            continue;
                        done.fetch_add(1);
                    }
                    doneBell.Ring();
                }
            });
        // A lost wake-up of the round's caller itself: the watchdog rings it.
        std::atomic<bool> lost{false}, finished{false};
        std::thread watchdog([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (!finished.load() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            lost = !finished.load();
            doneBell.Ring();
        });
        std::string failure;
        for (int32_t r = 1; r <= kRounds && failure.empty(); ++r) {
            if (r % kAsleepEvery == 0)
                while (!bellWaitersAsleep(waiters) && !lost.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            done = 0;
            // The work of a round: one item to a few for each waiter.
            const int32_t items = everyWaiter ? waiters : 1 + r % (2 * waiters);
            if (everyWaiter) {
                round = r;
                bell.Ring();
            } else {
                work = items;
                bell.Ring(items);
            }
            AwaitOn(doneBell, [&] { return done.load() == items || lost.load(); });
            if (done.load() != items)
                failure = "round " + std::to_string(r) + ": " + std::to_string(done.load()) + " of " +
                          std::to_string(items) + " done";
        }
        finished = true;
        watchdog.join();
        stop = true;
        bell.Ring();
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(failure, "");
    }
}
