#pragma once

#include <QRect>
#include <QWindow>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct xcb_connection_t;

// The palette's own connection to the X server of $DISPLAY, for what Qt does
// not offer: other programs' windows, their owners and the active window.
// Used on the GUI thread only. Without a display every query answers "none"
// and every request does nothing.
class X11Connection {
public:
    static X11Connection& instance();

    bool connected() const { return m_connection != nullptr; }
    xcb_connection_t* raw() const { return m_connection; }
    std::uint32_t root() const { return m_root; }
    std::uint32_t atom(const char* name);

    // Whether the id names a window of the server.
    bool windowExists(WId window);
    // The window's area on the screen: its geometry translated to the root
    // window's coordinates (device pixels); none when it does not exist.
    std::optional<QRect> windowFrame(WId window);
    // The process that owns the window (its _NET_WM_PID); 0 when unknown.
    std::uint32_t windowPid(WId window);
    // The window the window manager reports active; 0 when none.
    WId activeWindow();
    // 1 normal, 3 iconic, 0 when the window carries no WM_STATE.
    std::uint32_t windowState(WId window);
    // Asks the window manager to bring the window to the foreground.
    void setForegroundWindow(WId window);
    // Whether a compositing manager draws the screen, which shows the
    // transparent parts of windows as what lies behind them.
    bool compositing();

private:
    X11Connection();
    ~X11Connection();

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    int m_screen = 0;
    std::map<std::string, std::uint32_t> m_atoms;
};
