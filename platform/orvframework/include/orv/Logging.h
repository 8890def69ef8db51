#pragma once

#include <cstdarg>

// The image framework's logging: its messages go to one callback that the
// program installs.
namespace Orv {

// Levels 1 to 4: debug, info, warning, error.
using LoggingCallback = void (*)(const char* category, int level, const char* format, va_list args);

// Installs the callback (nullptr removes it). Thread-safe.
void SetLoggingToUseCallback(LoggingCallback callback);

// Sends one message to the installed callback; without one it is dropped.
void Log(const char* category, int level, const char* format, ...) __attribute__((format(printf, 3, 4)));

} // namespace Orv
