#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace inappview_test {

// A client of the tests' X server that looks at windows and plays the user:
// screenshots read back from the screen and real input through XTEST.
class XDisplay {
public:
    explicit XDisplay(const std::string& display);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool usable() const;
    // The window's rectangle on the screen; empty when it is gone.
    QRect geometry(std::uint32_t window) const;
    std::vector<std::uint32_t> children(std::uint32_t window) const;
    // What the screen shows of the rectangle.
    QImage screenshot(const QRect& rect) const;

    // A click of the left button at a point of the screen.
    void click(const QPoint& point);
    // Gives the window the keyboard focus, then presses and releases the key
    // (an X key code).
    void key(std::uint32_t focus, std::uint8_t keycode);

private:
    void fake(std::uint8_t type, std::uint8_t detail, const QPoint& point = {});

    xcb_connection_t* m_connection;
    std::uint32_t m_root = 0;
};

// The key codes of the server's default keyboard map.
constexpr std::uint8_t kEscape = 9;
constexpr std::uint8_t kReturn = 36;
constexpr std::uint8_t kDown = 116;

} // namespace inappview_test
