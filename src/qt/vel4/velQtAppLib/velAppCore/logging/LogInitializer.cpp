#include "logging/LogInitializer.h"

#include "logging/Logging.h"

#include <chrono>
#include <mutex>
#include <spdlog/spdlog.h>
#include <vuz/Log.h>
#include <vuz/logging/DebugOutputSink.h>
#include <vuz/logging/TimestampFileSink.h>

namespace ui::logging {
namespace {

constexpr unsigned kMaxFiles = 5;
constexpr unsigned kMaxFileSize = 209715200;

std::mutex g_instanceMutex;
std::weak_ptr<LogInitializer> g_instance;

} // namespace

// Reaches the protected constructor so that the object can be made shared.
struct LogInitializerFactory : LogInitializer {
    LogInitializerFactory(std::shared_ptr<spdlog::sinks::dist_sink_mt> sink, QSettings& settings,
                          std::wstring logFileName)
        : LogInitializer(std::move(sink), settings, std::move(logFileName))
    {
    }
};

LogInitializer::LogInitializer(std::shared_ptr<spdlog::sinks::dist_sink_mt> sink, QSettings& settings,
                               std::wstring logFileName)
    : m_sink(std::move(sink)), m_logFileName(std::move(logFileName))
{
    auto app = std::make_shared<spdlog::logger>("app", m_sink);
    auto qt = installQtMessageHandler(m_sink);
    auto orv = createEngineLogger(m_sink);
    for (const auto& logger : {app, qt, orv})
        applyLogLevelsFromSettings(settings, logger);
    // The start-up's lines from before the file, at their own levels.
    replayHeldQtMessages();
    spdlog::flush_on(spdlog::level::warn);
    if (auto registered = spdlog::get("app"))
        spdlog::set_default_logger(registered);
}

LogInitializer::~LogInitializer()
{
    VUZ_WARN("About to be destoryed");
    spdlog::drop_all();
    spdlog::shutdown();
}

std::wstring LogInitializer::getLogFileName() const
{
    return m_logFileName;
}

std::shared_ptr<LogInitializer> LogInitializer::instance()
{
    std::lock_guard lock(g_instanceMutex);
    return g_instance.lock();
}

std::shared_ptr<LogInitializer> createFileLogger(const std::wstring& logFilePath, QSettings& settings)
{
    spdlog::flush_every(std::chrono::seconds(1));
    auto debugger = std::make_shared<spdlog::sinks::utf8_msvc_sink_mt>();
    std::vector<spdlog::sink_ptr> sinks{debugger};
    std::wstring logFileName;
    try {
        auto fileSink = std::make_shared<vuz::logging::timestamp_file_sink_mt>(logFilePath, kMaxFiles, kMaxFileSize);
        logFileName = fileSink->filename();
        sinks.push_back(std::move(fileSink));
        // The debugger output is the terminal here: it keeps to warnings and
        // worse, the file has every line.
        debugger->set_level(spdlog::level::warn);
    } catch (const std::exception&) {
        // Without a file the application still logs everything to the debugger output.
    }
    auto fanOut = std::make_shared<spdlog::sinks::dist_sink_mt>(std::move(sinks));
    auto initializer = std::make_shared<LogInitializerFactory>(std::move(fanOut), settings, std::move(logFileName));
    std::lock_guard lock(g_instanceMutex);
    g_instance = initializer;
    return initializer;
}

} // namespace ui::logging
