#include "orv/RowsReady.h"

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
    }
    m_changed.notify_all();
}

bool RowsReady::WaitFor(std::int32_t rows) const
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_rows >= rows || m_failed; });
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

} // namespace Orv
