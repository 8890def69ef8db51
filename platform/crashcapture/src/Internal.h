#pragma once

#include "crashcapture/CrashCapture.h"

namespace crashcapture::detail {

// Chains our Qt message handler in front of the one installed before; once
// per process.
void installQtMessageHandler();

// The reason that the next report names (a fatal message, an uncaught exception).
void setReason(std::string_view reason);

// Sends a diagnostic line to the logger set with setLogger.
void log(Level level, std::string_view text);

} // namespace crashcapture::detail
