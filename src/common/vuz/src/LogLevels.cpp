#include "vuz/RegistrySettings.h"
#include "vuz/SystemUtils.h"
#include "vuz/logging/Logging.h"

namespace vuz::logging {

const std::map<std::string, spdlog::level::level_enum> kLevelNames{
    {"trace", spdlog::level::trace}, {"debug", spdlog::level::debug},
    {"info", spdlog::level::info},   {"warning", spdlog::level::warn},
    {"error", spdlog::level::err},   {"critical", spdlog::level::critical},
    {"off", spdlog::level::off},
};

const std::string kLogFileLimitMessage = "The log file limit exceeded! Logging is stopped.";

spdlog::level::level_enum levelFromName(const std::string& name, spdlog::level::level_enum fallback)
{
    const auto it = kLevelNames.find(name);
    return it == kLevelNames.end() ? fallback : it->second;
}

spdlog::level::level_enum getConfiguredLogLevel(const std::string& loggerName,
                                                spdlog::level::level_enum defaultLevel)
{
    const vel::photoshop::RegistrySettings settings(kMakerFolder, kProductFolder);
    return levelFromName(settings.readString(loggerName + "_loglevel"), defaultLevel);
}

} // namespace vuz::logging
