#pragma once

#include <orv/Logging.h>

// The engine logs through the framework's logging callback, under its own
// category, so the program routes it like the framework's own lines.
namespace Orv::engine {
inline constexpr const char* kLogCategory = "OrvEngine";
enum LogLevel : int { kLogDebug = 1, kLogInfo = 2, kLogWarning = 3, kLogError = 4 };
} // namespace Orv::engine

#define ORVENGINE_LOG(level, ...) ::Orv::Log(::Orv::engine::kLogCategory, level, __VA_ARGS__)
