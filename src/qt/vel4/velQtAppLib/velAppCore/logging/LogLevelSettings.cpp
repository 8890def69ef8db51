/*
 * Registers loggers with spdlog and gives each a level from the settings, or a default when its
 * key is absent.
 */
#include "logging/Logging.h"

#include <spdlog/spdlog.h>
#include <stdexcept>
#include <vuz/logging/Logging.h>

namespace ui::logging {

spdlog::level::level_enum parseLogLevel(const QString& name)
{
    const std::string text = name.toStdString();
    const auto it = vuz::logging::kLevelNames.find(text);
    if (it == vuz::logging::kLevelNames.end())
        throw std::runtime_error("Cannot parse loglevel name '" + text + "'");
    return it->second;
}

void applyLogLevelsFromSettings(QSettings& settings, const std::shared_ptr<spdlog::logger>& logger)
{
    try {
        // Registering comes first: a bad level name then leaves the logger registered at the level
        // it had, and "app" can report even its own failure. A name already registered throws here
        // too.
        spdlog::register_logger(logger);
        auto level = logger->name() == "Orv" ? spdlog::level::info : spdlog::level::debug;
        const QString key = QString::fromStdString(logger->name() + "_loglevel");
        if (settings.contains(key))
            level = parseLogLevel(settings.value(key).toString());
        logger->set_level(level);
    } catch (const std::exception& e) {
        if (const auto app = spdlog::get("app"))
            app->error("Cannot set log level for logger '{}' from settings: {}", logger->name(), e.what());
    }
}

} // namespace ui::logging
