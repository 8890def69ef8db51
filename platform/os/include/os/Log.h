#pragma once

// Logging of the platform's libraries: every line goes to the process's
// default logger with its source location and "{}" placeholders. A user of
// this header links spdlog itself (a plug-in may take its header-only form).
#include <spdlog/spdlog.h>

// After logging has been shut down there is no default logger; messages of
// late callers (static destructors, threads still ending) are dropped.
#define OS_LOG(level, ...)                                                                         \
    do {                                                                                           \
        if (auto* osLogger_ = spdlog::default_logger_raw())                                        \
            SPDLOG_LOGGER_CALL(osLogger_, level, __VA_ARGS__);                                     \
    } while (false)
#define OS_TRACE(...) OS_LOG(spdlog::level::trace, __VA_ARGS__)
#define OS_DEBUG(...) OS_LOG(spdlog::level::debug, __VA_ARGS__)
#define OS_INFO(...) OS_LOG(spdlog::level::info, __VA_ARGS__)
#define OS_WARN(...) OS_LOG(spdlog::level::warn, __VA_ARGS__)
#define OS_ERROR(...) OS_LOG(spdlog::level::err, __VA_ARGS__)
#define OS_CRITICAL(...) OS_LOG(spdlog::level::critical, __VA_ARGS__)
