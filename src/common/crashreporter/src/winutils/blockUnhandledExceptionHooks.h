#pragma once

namespace crashreporter {

// Keeps the crash handlers in force: they are installed again, so that a
// handler that someone installed in between is replaced by ours.
void blockUnhandledExceptionHooks();

} // namespace crashreporter
