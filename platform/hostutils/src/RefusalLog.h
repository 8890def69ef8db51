#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string_view>

namespace orv::vel4::rpc {

// The warning lines for calls refused for a missing or wrong secret. A flood
// of such calls must not fill the log: at most one line per interval, which
// also counts the refusals left out since the line before; the count still
// left out at the end is logged on destruction.
class RefusalLog {
public:
    explicit RefusalLog(std::chrono::milliseconds interval = std::chrono::seconds(1));
    ~RefusalLog();
    RefusalLog(const RefusalLog&) = delete;
    RefusalLog& operator=(const RefusalLog&) = delete;

    void refused(std::string_view call);

private:
    const std::chrono::milliseconds m_interval;
    std::mutex m_mutex;
    bool m_logged = false;
    std::chrono::steady_clock::time_point m_lastLine;
    std::uint64_t m_omitted = 0;
};

} // namespace orv::vel4::rpc
