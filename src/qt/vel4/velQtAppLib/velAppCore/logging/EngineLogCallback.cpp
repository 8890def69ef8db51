/*
 * Passes the engine's printf-style messages on to the spdlog logger registered as "Orv".
 * createEngineLogger installs the callback and builds the logger, but messages are dropped until
 * that logger is registered, which applyLogLevelsFromSettings does.
 */
#include "logging/Logging.h"

#include <cstdio>
#include <orv/Logging.h>
#include <spdlog/spdlog.h>

namespace ui::logging {
namespace {

constexpr std::size_t kBufferSize = 2048;

// Levels outside 1 to 4 give false and leave the output unset, so the caller must not read it
// then.
bool levelOfEngineLevel(int engineLevel, spdlog::level::level_enum& level)
{
    switch (engineLevel) {
    case 1: level = spdlog::level::debug; return true;
    case 2: level = spdlog::level::info; return true;
    case 3: level = spdlog::level::warn; return true;
    case 4: level = spdlog::level::err; return true;
    default: return false;
    }
}

} // namespace

void engineLogCallback(const char* category, int level, const char* format, va_list args)
{
    const auto logger = spdlog::get("Orv");
    if (!logger)
        return;
    spdlog::level::level_enum spdLevel;
    if (!levelOfEngineLevel(level, spdLevel))
        return;
    char buffer[kBufferSize] = {};
    // Longer text is cut to 2047 characters and the terminator; a negative result is a formatting
    // error and leaves an empty text.
    if (format && std::vsnprintf(buffer, sizeof buffer, format, args) < 0)
        buffer[0] = '\0';
    logger->log(spdLevel, "<{}> {}", category ? category : "", static_cast<const char*>(buffer));
}

std::shared_ptr<spdlog::logger> createEngineLogger(spdlog::sink_ptr sink)
{
    Orv::SetLoggingToUseCallback(engineLogCallback);
    return std::make_shared<spdlog::logger>("Orv", std::move(sink));
}

} // namespace ui::logging
