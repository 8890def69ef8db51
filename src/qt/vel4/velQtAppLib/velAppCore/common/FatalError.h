#pragma once

#include <QString>

namespace ui::startup {

// The exit code of an application that ended on a fatal error.
inline constexpr int kFatalErrorExitCode = 1;

// A failure the application cannot run on (an engine that cannot render):
// logs it, shows it to the user and ends the event loop, so that the start-up
// tears everything down in order and the process ends with
// kFatalErrorExitCode. GUI thread only.
void endWithFatalError(const QString& text);

} // namespace ui::startup
