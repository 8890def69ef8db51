#include "vuz/logging/Logging.h"

#include "vuz/Log.h"
#include "vuz/Utf8.h"
#include "vuz/logging/DebugOutputSink.h"
#include "vuz/logging/TimestampFileSink.h"

#include <chrono>
#include <spdlog/spdlog.h>

namespace vuz::logging {
namespace {

constexpr unsigned kMaxFiles = 5;
constexpr unsigned kMaxFileSize = 104857600;

} // namespace

std::shared_ptr<spdlog::logger> createRotatingLogger(const std::string& name, const std::wstring& filePath,
                                                     unsigned maxFiles, unsigned maxSize)
{
    auto fileSink = std::make_shared<timestamp_file_sink_mt>(filePath, maxFiles, maxSize);
    auto debuggerSink = std::make_shared<spdlog::sinks::utf8_msvc_sink_mt>();
    // The debugger output is the terminal here, the host's own in a plug-in:
    // it keeps to warnings and worse, the file has every line.
    debuggerSink->set_level(spdlog::level::warn);
    auto logger = std::make_shared<spdlog::logger>(name, spdlog::sinks_init_list{fileSink, debuggerSink});
    spdlog::register_logger(logger);
    return logger;
}

std::wstring initLogging(const std::wstring& fileName, const std::string& loggerName,
                         spdlog::level::level_enum defaultLevel)
{
    if (spdlog::get(loggerName)) {
        VUZ_DEBUG("Logger '{}' already registered", loggerName);
        return {};
    }

    const LogFileLocation location = chooseLogFileLocation(fileName);
    if (!location.found) {
        VUZ_ERROR("Cannot create any folder for logger '{}'", loggerName);
        return {};
    }

    spdlog::flush_every(std::chrono::seconds(1));
    try {
        auto logger = createRotatingLogger(loggerName, fromUtf8(location.filePath.generic_string()), kMaxFiles,
                                           kMaxFileSize);
        const auto level = getConfiguredLogLevel(loggerName, defaultLevel);
        logger->set_level(level);
        logger->flush_on(spdlog::level::warn);
        spdlog::set_default_logger(logger);
        VUZ_INFO("Logger '{}' registered in folder '{}' with {} level. Last failed create directory erc {}",
                 loggerName, location.filePath.string(), spdlog::level::to_short_c_str(level),
                 location.lastCreateError.value());

        const auto fileSink = std::dynamic_pointer_cast<timestamp_file_sink_mt>(logger->sinks().front());
        if (!fileSink)
            throw spdlog::spdlog_ex("failed to get log filename");
        return fileSink->filename();
    } catch (const std::exception& e) {
        VUZ_ERROR("Cannot create logger '{}': {}", loggerName, e.what());
        return {};
    }
}

} // namespace vuz::logging
