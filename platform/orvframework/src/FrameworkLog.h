#pragma once

#include "orv/Logging.h"

// Levels and category of the framework's own log lines (Orv::Log).
namespace Orv::detail {

enum LogLevel : int {
    kLogDebug = 1,
    kLogInfo = 2,
    kLogWarning = 3,
    kLogError = 4,
};

inline constexpr const char* kLogCategory = "OrvFramework";

} // namespace Orv::detail

#define ORV_LOG(level, ...) ::Orv::Log(::Orv::detail::kLogCategory, (level), __VA_ARGS__)
