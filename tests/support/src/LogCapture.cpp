/*
 * Replaces spdlog's default logger with one named "app" that stores its lines in memory, and puts
 * the previous logger back at the end. Logging threads append through the sink while the test
 * reads through lines(), both under linesMutex.
 */
#include "testsupport/LogCapture.h"

#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

namespace testsupport {

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<CapturedLine> lines;
    // The base class's own mutex covers only calls that come through the logger; readers of lines
    // need this one.
    mutable std::mutex linesMutex;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override
    {
        std::lock_guard lock(linesMutex);
        // The message only views the caller's text, so name and payload are copied before the call
        // returns.
        lines.push_back({std::string(msg.logger_name.begin(), msg.logger_name.end()), msg.level,
                         std::string(msg.payload.begin(), msg.payload.end())});
    }
    void flush_() override {}
};

LogCapture::LogCapture() : m_sink(std::make_shared<Sink>()), m_previous(spdlog::default_logger())
{
    // Frees the name for the capturing logger; m_previous keeps the dropped one alive.
    if (m_previous && m_previous->name() == "app")
        spdlog::drop("app");
    auto logger = std::make_shared<spdlog::logger>("app", m_sink);
    // A new logger starts at info, which would hide debug and trace lines.
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
}

LogCapture::~LogCapture()
{
    spdlog::drop("app");
    if (m_previous)
        spdlog::set_default_logger(m_previous);
}

std::vector<CapturedLine> LogCapture::lines() const
{
    std::lock_guard lock(m_sink->linesMutex);
    return m_sink->lines;
}

// The level must match exactly: a search for a warning does not find an error. The search runs on
// a copy, so logging goes on meanwhile.
bool LogCapture::contains(spdlog::level::level_enum level, const std::string& text) const
{
    for (const auto& line : lines())
        if (line.level == level && line.text.find(text) != std::string::npos)
            return true;
    return false;
}

bool LogCapture::containsText(const std::string& text) const
{
    for (const auto& line : lines())
        if (line.text.find(text) != std::string::npos)
            return true;
    return false;
}

void LogCapture::clear()
{
    std::lock_guard lock(m_sink->linesMutex);
    m_sink->lines.clear();
}

} // namespace testsupport
