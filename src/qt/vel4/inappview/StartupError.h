#pragma once

#include <stdexcept>
#include <string>

namespace inappview {

// The exit codes of the start-up failures; every one ends the program before
// it shows a window.
enum ExitCode {
    kParentWindowNotSet = 1,
    kParentWindowFormatInvalid = 2,
    kParentWindowInvalid = 3,
    kParentProcessNotOpened = 4,
    kStopEventNotCreated = 5,
    kViewNotLoaded = 6,
    kNoXDisplay = 7,
};

// A start-up failure: its text goes to the log, its code ends the process.
class StartupError : public std::runtime_error {
public:
    StartupError(ExitCode code, const std::string& text) : std::runtime_error(text), m_code(code) {}
    ExitCode code() const { return m_code; }

private:
    ExitCode m_code;
};

} // namespace inappview
