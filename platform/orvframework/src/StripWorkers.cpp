/*
 * Hands out item indexes in order to helper threads and to the thread that takes the results. One
 * mutex guards the shared state and one condition variable announces each change to it. Taking an
 * item moves the window on; a failure or Stop() ends the handing out.
 */
#include "StripWorkers.h"

#include <algorithm>
#include <new>

namespace Orv::detail {

StripWorkers::StripWorkers(unsigned helpers, std::uint32_t count, std::uint32_t window, Make make)
    : m_count(count), m_window(std::max<std::uint32_t>(window, 1)), m_make(std::move(make)), m_made(count, 0)
{
    m_helpers.reserve(helpers);
    try {
        for (unsigned i = 0; i < helpers; ++i)
            m_helpers.emplace_back([this] { HelperLoop(); });
    } catch (const std::system_error&) {
        // Fewer helpers than asked for: the others and the calling thread do their share.
    }
}

StripWorkers::~StripWorkers()
{
    Stop();
}

void StripWorkers::MakeUnlocked(std::uint32_t index, std::unique_lock<std::mutex>& lock)
{
    // Entered and left with the lock held; only the making itself runs without it.
    lock.unlock();
    std::string reason;
    bool ok = false;
    try {
        ok = m_make(index, reason);
    } catch (const std::bad_alloc&) {
        reason = "no memory";
    }
    lock.lock();
    if (ok) {
        m_made[index] = 1;
    } else if (!m_stopped) {
        // Only the first failure is kept; one that comes after a stop is not recorded.
        m_failure = reason.empty() ? "failed" : reason;
        m_stopped = true;
    }
    m_changed.notify_all();
}

void StripWorkers::HelperLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // With a window of 4 and item 2 held, items up to 5 may start; item 6 would reuse the
        // buffers of item 2.
        m_changed.wait(lock, [&] { return m_stopped || m_next >= m_count || m_next < m_taken + m_window; });
        if (m_stopped || m_next >= m_count)
            return;
        // The index is claimed before the lock is released, so no two threads make the same item.
        MakeUnlocked(m_next++, lock);
    }
}

bool StripWorkers::Take(std::uint32_t index)
{
    std::unique_lock lock(m_mutex);
    m_taken = index;
    m_changed.notify_all();
    if (!m_stopped && m_next == index && index < m_count)
        MakeUnlocked(m_next++, lock);
    m_changed.wait(lock, [&] { return m_stopped || m_made[index]; });
    // An item finished before the stop is still delivered.
    return m_made[index] != 0;
}

void StripWorkers::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
    // Joined without the lock, which helpers need in order to finish. The joinable test lets the
    // destructor run after an explicit Stop().
    for (std::thread& helper : m_helpers)
        if (helper.joinable())
            helper.join();
}

std::string StripWorkers::Failure() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

} // namespace Orv::detail
