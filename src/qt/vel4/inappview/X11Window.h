#pragma once

#include <QSize>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

namespace inappview {

// Whether the X display of DISPLAY takes a connection; why not in reason.
bool xDisplayReachable(std::string& reason);

// What the program needs to know of a foreign window on the X display of
// DISPLAY, asked over a connection of its own: Qt's foreign windows on xcb
// take any number without asking the server.
class X11Window {
public:
    explicit X11Window(std::uint64_t id) : m_id(id) {}

    // Empty when the id names no window on the display (or there is no display).
    std::optional<QSize> size() const;
    // The process that made the window, from its _NET_WM_PID; empty when the
    // window has none.
    std::optional<pid_t> ownerProcess() const;

private:
    std::uint64_t m_id;
};

} // namespace inappview
