#pragma once

// Logging of the common utilities and the logic layer: every line goes to the
// process's default logger with its source location and "{}" placeholders.
#include <spdlog/spdlog.h>

#define VUZ_LOG(level, ...) SPDLOG_LOGGER_CALL(spdlog::default_logger_raw(), level, __VA_ARGS__)
#define VUZ_TRACE(...) VUZ_LOG(spdlog::level::trace, __VA_ARGS__)
#define VUZ_DEBUG(...) VUZ_LOG(spdlog::level::debug, __VA_ARGS__)
#define VUZ_INFO(...) VUZ_LOG(spdlog::level::info, __VA_ARGS__)
#define VUZ_WARN(...) VUZ_LOG(spdlog::level::warn, __VA_ARGS__)
#define VUZ_ERROR(...) VUZ_LOG(spdlog::level::err, __VA_ARGS__)
#define VUZ_CRITICAL(...) VUZ_LOG(spdlog::level::critical, __VA_ARGS__)
