#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <sched.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace KERNEL {

// Where a thread sleeps until another one has something for it: a word that
// a sleeper waits on until it changes, and a ring that changes it and wakes
// the sleeper. It sleeps in the system at once (a futex on Linux), without
// the yields with which the standard library's own wait first spins: a
// waiting thread holds no core that other work could use.
class cBell {
public:
    // The word as it is now: what Wait is then given.
    uint32_t Seen() const { return word_.load(std::memory_order_seq_cst); }
    // Sleeps until the word is no longer `seen` (at once when it is not).
    void Wait(uint32_t seen);
    // Changes the word and wakes its sleepers, or as many of them as asked
    // for (the others sleep on); no call into the system when none sleeps.
    void Ring(int32_t sleepers = INT32_MAX);

private:
    std::atomic<uint32_t> word_{0};
    std::atomic<int32_t> sleepers_{0};
};

// One short pause of a thread that looks for a change: it leaves the core's
// other thread the pipeline, and calls nothing in the system.
inline void Relax()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// How a thread waits for what another one does within microseconds, before
// it sleeps on a bell: it pauses and looks, and every few microseconds offers
// its core to whatever else waits for one (a yield, back at once when
// nothing does), so that on a busy machine the threads that hold the work
// run, and those of other programs. It gives up after kWaitBeforeSleep or
// kMaxYieldsPerWait offers, whichever comes first: waking a sleeping thread
// costs tens of microseconds, and a longer wait is worth a sleep.
inline constexpr auto kWaitBeforeSleep = std::chrono::microseconds(200);
inline constexpr int32_t kMaxYieldsPerWait = 10;

// Waits as above until the condition holds; false when it gave up.
template <class Condition>
bool PauseUntil(const Condition& condition)
{
    constexpr int32_t kPausesPerLook = 64;
    constexpr int32_t kLooksPerYield = 16;
    const auto until = std::chrono::steady_clock::now() + kWaitBeforeSleep;
    for (int32_t looks = 1, yields = 0;; ++looks) {
        for (int32_t pause = 0; pause < kPausesPerLook; ++pause) {
            if (condition())
                return true;
            Relax();
        }
        if (std::chrono::steady_clock::now() > until)
            return condition();
        if (looks % kLooksPerYield == 0) {
            if (yields++ == kMaxYieldsPerWait)
                return condition();
            sched_yield();
        }
    }
}

} // namespace KERNEL
