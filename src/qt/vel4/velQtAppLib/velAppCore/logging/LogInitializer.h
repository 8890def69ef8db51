#pragma once

#include <QSettings>
#include <memory>
#include <spdlog/sinks/dist_sink.h>
#include <string>

namespace ui::logging {

// Owns the application's sinks and loggers "app", "qt" and "Orv" for the life
// of the application; made only by createFileLogger.
class LogInitializer {
public:
    ~LogInitializer();
    LogInitializer(const LogInitializer&) = delete;
    LogInitializer& operator=(const LogInitializer&) = delete;

    // The time-stamped file being written; empty without a file.
    std::wstring getLogFileName() const;

    // The object createFileLogger made last, while it lives.
    static std::shared_ptr<LogInitializer> instance();

protected:
    LogInitializer(std::shared_ptr<spdlog::sinks::dist_sink_mt> sink, QSettings& settings,
                   std::wstring logFileName);

private:
    std::shared_ptr<spdlog::sinks::dist_sink_mt> m_sink;
    std::wstring m_logFileName;
};

// Sets up the application's logging to the debugger output and, when it can
// be opened, to a time-stamped file of the path. Never fails.
std::shared_ptr<LogInitializer> createFileLogger(const std::wstring& logFilePath, QSettings& settings);

} // namespace ui::logging
