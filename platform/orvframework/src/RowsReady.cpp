/*
 * Keeps the fillers of image rows and their reader in step, in both directions. Publish() raises
 * the count of final rows that WaitFor() waits on; Take() raises the count the reader is done
 * with, which lets fillers in WaitTaken() go on. Both counts only grow, and Fail() releases both
 * sides.
 */
#include "orv/RowsReady.h"

#include <algorithm>

namespace Orv {

void RowsReady::Publish(std::int32_t rows)
{
    {
        std::lock_guard lock(m_mutex);
        if (rows <= m_rows)
            return;
        m_rows = rows;
    }
    m_changed.notify_all();
}

void RowsReady::Fail()
{
    {
        std::lock_guard lock(m_mutex);
        m_failed = true;
        WakeWaiters();
    }
    m_changed.notify_all();
}

bool RowsReady::WaitFor(std::int32_t rows) const
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_rows >= rows || m_failed; });
    // Rows published before a failure still count: with 64 ready, asking for 64 succeeds and 65
    // does not.
    return m_rows >= rows;
}

std::int32_t RowsReady::Ready() const
{
    std::lock_guard lock(m_mutex);
    return m_rows;
}

bool RowsReady::Failed() const
{
    std::lock_guard lock(m_mutex);
    return m_failed;
}

void RowsReady::ExpectReader()
{
    std::lock_guard lock(m_mutex);
    m_reader = true;
}

void RowsReady::ReadAhead(std::int32_t rows)
{
    std::lock_guard lock(m_mutex);
    m_ahead = std::max(rows, 0);
    WakeWaiters();
}

void RowsReady::Take(std::int32_t rows)
{
    std::lock_guard lock(m_mutex);
    if (rows <= m_taken)
        return;
    m_taken = rows;
    // Only the fillers that now have their rows wake, not every one waiting.
    for (Waiter* waiter : m_waiters)
        if (waiter->rows <= std::int64_t{m_taken} + m_ahead)
            waiter->taken.notify_one();
}

void RowsReady::Leave()
{
    std::lock_guard lock(m_mutex);
    m_reader = false;
    WakeWaiters();
}

std::int32_t RowsReady::TakenOrNone() const
{
    // A reader that left after taking 50 rows still gives 50; -1 means none is expected and none
    // took any.
    return m_reader || m_taken > 0 ? m_taken : -1;
}

// Callers hold m_mutex: a listed waiter cannot leave WaitTaken() and die while it is being
// notified.
void RowsReady::WakeWaiters() const
{
    for (Waiter* waiter : m_waiters)
        waiter->taken.notify_one();
}

std::int32_t RowsReady::Taken() const
{
    std::lock_guard lock(m_mutex);
    return TakenOrNone();
}

std::int32_t RowsReady::WaitTaken(std::int32_t rows) const
{
    std::unique_lock lock(m_mutex);
    // With 100 taken and 40 ahead, a filler asking for 140 passes and one asking for 141 waits.
    // The sum is 64-bit because a large read-ahead could overflow 32 bits.
    const auto room = [&] { return !m_reader || std::int64_t{m_taken} + m_ahead >= rows || m_failed; };
    if (!room()) {
        Waiter waiter{rows, {}};
        m_waiters.push_back(&waiter);
        waiter.taken.wait(lock, room);
        std::erase(m_waiters, &waiter);
    }
    return TakenOrNone();
}

} // namespace Orv
