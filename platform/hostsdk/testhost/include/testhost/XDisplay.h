#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <sys/types.h>

struct xcb_connection_t;

namespace testhost {

// The test host's connection to an X server: its main window, and what a
// window manager would do on a server that has none (the active window,
// a window's iconic state).
class XDisplay {
public:
    // The display's name such as ":1"; empty for $DISPLAY. Unconnected when there is no server.
    explicit XDisplay(const std::string& name = {});
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool connected() const { return m_connection != nullptr; }

    // The main window's background (0xRRGGBB on a true-colour screen).
    static constexpr std::uint32_t kWindowBackground = 0x535353;

    // A mapped top-level window with the title, owned by the process `owner`
    // as the window's _NET_WM_PID says; 0 when there is no server.
    std::uint32_t createWindow(const std::string& title, pid_t owner);
    // Makes the window the active one, as the root window reports it.
    void activate(std::uint32_t window);
    // Sets the window's WM_STATE: iconic (minimized) or normal.
    void setIconic(std::uint32_t window, bool iconic);

    // The first top-level window with that title; 0 when none.
    std::uint32_t findWindow(const std::string& title);
    // The first viewable top-level window of that size, or of that title
    // (which a hidden window may share); 0 when none.
    std::uint32_t findViewableWindow(int width, int height);
    std::uint32_t findViewableWindow(const std::string& title);
    // Whether the window is mapped and shows (its map state is viewable).
    bool isViewable(std::uint32_t window);

    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    // The window's place on the screen and its size; all 0 when it does not exist.
    Rect geometry(std::uint32_t window);
    // Moves and sizes the window, as a window manager would at the user's drag.
    void moveResize(std::uint32_t window, const Rect& place);
    // Shows a picture of 0xRRGGBB pixels (width × height, rows top down)
    // centred in the window on its background, scaled down to fit; the
    // server draws it from then on. Only true-colour screens of 24 bits.
    void showPicture(std::uint32_t window, int width, int height, const std::vector<std::uint32_t>& pixels);
    // A click of the left button at the point of the window, as the X server
    // reports one to the window's owner: a press and a release.
    void click(std::uint32_t window, int x, int y);

private:
    std::uint32_t atom(const char* name);
    void setCardinal(std::uint32_t window, const char* property, const char* type, std::uint32_t value);

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
};

} // namespace testhost
