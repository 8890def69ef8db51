/*
 * Passes printf-style messages to one process-wide callback, kept in an atomic so that it can be
 * replaced while other threads log.
 */
#include "orv/Logging.h"

#include <atomic>

namespace Orv {
namespace {
std::atomic<LoggingCallback> g_callback{nullptr};
}

void SetLoggingToUseCallback(LoggingCallback callback)
{
    g_callback.store(callback);
}

void Log(const char* category, int level, const char* format, ...)
{
    // Loaded once, so the callback tested is the one called.
    const LoggingCallback callback = g_callback.load();
    if (!callback)
        return;
    va_list args;
    va_start(args, format);
    callback(category, level, format, args);
    va_end(args);
}

} // namespace Orv
