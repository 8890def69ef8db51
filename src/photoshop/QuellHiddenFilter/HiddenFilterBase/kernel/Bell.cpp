#include "Bell.h"

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace KERNEL {

// A sleeper counts itself before it looks at the word, and a ring changes
// the word before it looks for sleepers: one of the two sees the other.
void cBell::Wait(uint32_t seen)
{
    sleepers_.fetch_add(1, std::memory_order_seq_cst);
    while (word_.load(std::memory_order_seq_cst) == seen) {
#if defined(__linux__)
        // Returns at once when the word has changed meanwhile; a signal
        // also ends it early: the loop looks again.
        ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word_), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
#else
        word_.wait(seen, std::memory_order_seq_cst);
#endif
    }
    sleepers_.fetch_sub(1, std::memory_order_seq_cst);
}

void cBell::Ring(int32_t sleepers)
{
    word_.fetch_add(1, std::memory_order_seq_cst);
    if (sleepers <= 0 || sleepers_.load(std::memory_order_seq_cst) == 0)
        return;
#if defined(__linux__)
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word_), FUTEX_WAKE_PRIVATE, sleepers, nullptr, nullptr, 0);
#else
    if (sleepers == 1)
        word_.notify_one();
    else
        word_.notify_all();
#endif
}

} // namespace KERNEL
