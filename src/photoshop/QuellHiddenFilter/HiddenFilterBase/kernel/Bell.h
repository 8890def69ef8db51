#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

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

// How long a thread looks for what another one does within microseconds (a
// loop's next ranges, a memory call's answer) before it sleeps on a bell:
// waking a sleeping thread costs tens of microseconds. It only pauses while
// it looks, never yields: a yield calls into the system each time and, on a
// machine whose cores are all busy, hands the core to other work for a whole
// time slice while the thread it waits for may already be done.
inline constexpr auto kWaitBeforeSleep = std::chrono::microseconds(200);

// Looks as above until the condition holds; false when it gave up.
template <class Condition>
bool PauseUntil(const Condition& condition)
{
    constexpr int32_t kPausesPerLook = 64;
    const auto until = std::chrono::steady_clock::now() + kWaitBeforeSleep;
    for (;;) {
        for (int32_t pause = 0; pause < kPausesPerLook; ++pause) {
            if (condition())
                return true;
            Relax();
        }
        if (std::chrono::steady_clock::now() > until)
            return condition();
    }
}

// Returns once the condition holds, which a thread makes hold before it rings
// the bell: looks a short while, then sleeps until rung and looks again.
template <class Condition>
void AwaitOn(cBell& bell, const Condition& condition)
{
    if (PauseUntil(condition))
        return;
    for (;;) {
        const uint32_t seen = bell.Seen();
        if (condition())
            return;
        bell.Wait(seen);
    }
}

} // namespace KERNEL
