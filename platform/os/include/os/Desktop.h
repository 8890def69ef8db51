#pragma once

#include <functional>
#include <string>
#include <string_view>

// Desktop services that have no window system behind them in the plain
// libraries: the debugger output and a warning box without owner window.
namespace os {

// Writes one line of text to the debugger output (standard error here).
void debuggerOutput(std::string_view utf8Text);

using DebuggerOutputHook = std::function<void(std::string_view)>;
// Replaces where debugger output goes (tests capture it); an empty hook restores standard error.
void setDebuggerOutputHook(DebuggerOutputHook hook);

// Shows a warning to the user. Without a window system the default writes a
// line to standard error and returns; programs with a user interface install
// their own hook, tests record the call.
void showWarningMessage(std::string_view caption, std::string_view text);

using MessageBoxHook = std::function<void(std::string_view caption, std::string_view text)>;
void setMessageBoxHook(MessageBoxHook hook);

} // namespace os
