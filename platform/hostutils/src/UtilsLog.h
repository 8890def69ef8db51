#pragma once

#include <spdlog/logger.h>

#include <memory>
#include <string>

namespace vel::photoshop {

// The library's own logger. It writes into the crash-reporter sink once a
// plug-in has asked for it, and nowhere before.
spdlog::logger& utilsLog();
void attachUtilsLogSink(std::shared_ptr<spdlog::sinks::sink> sink);

// Logs a host result of one call ("done" or the error with its code as
// four characters) and returns it.
int logHostResult(int result, const std::string& callText);

} // namespace vel::photoshop
