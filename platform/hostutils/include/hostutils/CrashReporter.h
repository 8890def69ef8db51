#pragma once

#include "hostutils/UtilsApi.h"

#include <spdlog/sinks/sink.h>

#include <memory>
#include <string>

namespace vel::photoshop {

// The sink the plug-ins' loggers write into (one per process, shared by
// every plug-in); null when it cannot be made. pluginFilePath names the
// calling plug-in's file.
HOSTUTILS_API std::shared_ptr<spdlog::sinks::sink> ensureCrashReporterInit(const std::string& pluginFilePath);

} // namespace vel::photoshop
