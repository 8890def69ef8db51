/*
 * Sends debugger text and warnings to a hook that the program has set, or to stderr when none is
 * set. One mutex guards both hooks, and setting an empty hook brings stderr back.
 */
#include "os/Desktop.h"

#include <cstdio>
#include <mutex>

namespace os {
namespace {

struct Hooks {
    std::mutex mutex;
    DebuggerOutputHook debugger;
    MessageBoxHook messageBox;
};

Hooks& hooks()
{
    static Hooks h;
    return h;
}

} // namespace

// The hook runs under the lock, so it must not call this function or a hook setter: the mutex is
// not recursive.
void debuggerOutput(std::string_view utf8Text)
{
    auto& h = hooks();
    std::lock_guard lock(h.mutex);
    if (h.debugger) {
        h.debugger(utf8Text);
        return;
    }
    std::fwrite(utf8Text.data(), 1, utf8Text.size(), stderr);
}

void setDebuggerOutputHook(DebuggerOutputHook hook)
{
    auto& h = hooks();
    std::lock_guard lock(h.mutex);
    h.debugger = std::move(hook);
}

void showWarningMessage(std::string_view caption, std::string_view text)
{
    MessageBoxHook hook;
    {
        auto& h = hooks();
        std::lock_guard lock(h.mutex);
        // Copied so that a box can stay open without holding the lock.
        hook = h.messageBox;
    }
    if (hook) {
        hook(caption, text);
        return;
    }
    std::fprintf(stderr, "[warning] %.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
}

void setMessageBoxHook(MessageBoxHook hook)
{
    auto& h = hooks();
    std::lock_guard lock(h.mutex);
    h.messageBox = std::move(hook);
}

} // namespace os
