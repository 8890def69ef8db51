/*
 * Limits how often refused calls are logged and counts those in between under a mutex, so that
 * several handler threads can report at once.
 */
#include "RefusalLog.h"

#include <os/Log.h>

namespace orv::vel4::rpc {

RefusalLog::RefusalLog(std::chrono::milliseconds interval) : m_interval(interval) {}

RefusalLog::~RefusalLog()
{
    if (m_omitted > 0)
        OS_WARN("Refused {} more calls from peers without the run's secret", m_omitted);
}

void RefusalLog::refused(std::string_view call)
{
    std::lock_guard lock(m_mutex);
    const auto now = std::chrono::steady_clock::now();
    // With an interval of 1000 ms, refusals at 0, 200, 900 and 1200 ms give a line at 0 and one at
    // 1200 that mentions 2 more. m_logged lets the first refusal through, when m_lastLine holds no
    // real time yet.
    if (m_logged && now - m_lastLine < m_interval) {
        ++m_omitted;
        return;
    }
    if (m_omitted > 0)
        OS_WARN("Refused {} from a peer without the run's secret ({} more refused since the last line)", call,
                m_omitted);
    else
        OS_WARN("Refused {} from a peer without the run's secret", call);
    m_logged = true;
    m_lastLine = now;
    m_omitted = 0;
}

} // namespace orv::vel4::rpc
