#pragma once

// Logging of the common utilities and the logic layer: the platform's log
// macros under this layer's names (the default logger, the source location,
// "{}" placeholders, nothing once logging has been shut down).
#include <os/Log.h>

#define VUZ_LOG(level, ...) OS_LOG(level, __VA_ARGS__)
#define VUZ_TRACE(...) OS_TRACE(__VA_ARGS__)
#define VUZ_DEBUG(...) OS_DEBUG(__VA_ARGS__)
#define VUZ_INFO(...) OS_INFO(__VA_ARGS__)
#define VUZ_WARN(...) OS_WARN(__VA_ARGS__)
#define VUZ_ERROR(...) OS_ERROR(__VA_ARGS__)
#define VUZ_CRITICAL(...) OS_CRITICAL(__VA_ARGS__)
