#pragma once

// Logging of the common utilities and the logic layer: every line goes to the
// process's default logger with its source location and "{}" placeholders.
#include <spdlog/spdlog.h>

// After logging has been shut down there is no default logger; messages of
// late callers (static destructors, threads still ending) are dropped.
#define VUZ_LOG(level, ...)                                                                        \
    do {                                                                                           \
        if (auto* vuzLogger_ = spdlog::default_logger_raw())                                       \
            SPDLOG_LOGGER_CALL(vuzLogger_, level, __VA_ARGS__);                                    \
    } while (false)
#define VUZ_TRACE(...) VUZ_LOG(spdlog::level::trace, __VA_ARGS__)
#define VUZ_DEBUG(...) VUZ_LOG(spdlog::level::debug, __VA_ARGS__)
#define VUZ_INFO(...) VUZ_LOG(spdlog::level::info, __VA_ARGS__)
#define VUZ_WARN(...) VUZ_LOG(spdlog::level::warn, __VA_ARGS__)
#define VUZ_ERROR(...) VUZ_LOG(spdlog::level::err, __VA_ARGS__)
#define VUZ_CRITICAL(...) VUZ_LOG(spdlog::level::critical, __VA_ARGS__)
