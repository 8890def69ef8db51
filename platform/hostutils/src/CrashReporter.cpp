#include "hostutils/CrashReporter.h"

#include "UtilsLog.h"

#include <os/LogFiles.h>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/null_sink.h>

#include <cctype>
#include <mutex>

namespace vel::photoshop {
namespace {

std::mutex sinkMutex;
std::shared_ptr<spdlog::sinks::sink> processSink;

std::shared_ptr<spdlog::logger>& logger()
{
    static auto instance = std::make_shared<spdlog::logger>("PhotoshopUtilsVel7",
                                                            std::make_shared<spdlog::sinks::null_sink_mt>());
    return instance;
}

} // namespace

spdlog::logger& utilsLog()
{
    return *logger();
}

void attachUtilsLogSink(std::shared_ptr<spdlog::sinks::sink> sink)
{
    auto& log = logger();
    log->sinks().clear();
    log->sinks().push_back(std::move(sink));
    log->set_level(spdlog::level::trace);
}

int logHostResult(int result, const std::string& callText)
{
    if (result == 0) {
        utilsLog().trace("done {}", callText);
        return result;
    }
    std::string code;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<unsigned char>(static_cast<unsigned>(result) >> shift);
        code += std::isprint(c) ? static_cast<char>(c) : '?';
    }
    utilsLog().warn("error {} '{}' on {}", result, code, callText);
    return result;
}

std::shared_ptr<spdlog::sinks::sink> ensureCrashReporterInit(const std::string& pluginFilePath)
{
    std::lock_guard lock(sinkMutex);
    if (processSink)
        return processSink;
    try {
        // One file per host process for every plug-in; the crash capture reads it.
        const auto location = os::chooseLogFileLocation(os::timestampedFileName("PhotoshopUtilsVel7.log"));
        if (!location.found)
            return nullptr;
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(location.filePath.string());
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%n] [%l] [%t] %v");
        processSink = sink;
        attachUtilsLogSink(sink);
        utilsLog().info("crash reporter sink for {}", pluginFilePath);
        return processSink;
    } catch (const std::exception& e) {
        return nullptr;
    }
}

} // namespace vel::photoshop
