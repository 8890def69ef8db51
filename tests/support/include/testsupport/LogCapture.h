#pragma once

#include <memory>
#include <spdlog/logger.h>
#include <string>
#include <vector>

namespace testsupport {

struct CapturedLine {
    std::string logger;
    spdlog::level::level_enum level;
    std::string text;
};

// Installs a default logger "app" that records every message, and restores
// the previous default logger on destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<CapturedLine> lines() const;
    // True when a line at the level contains the text.
    bool contains(spdlog::level::level_enum level, const std::string& text) const;
    bool containsText(const std::string& text) const;
    void clear();

private:
    struct Sink;
    std::shared_ptr<Sink> m_sink;
    std::shared_ptr<spdlog::logger> m_previous;
};

} // namespace testsupport
