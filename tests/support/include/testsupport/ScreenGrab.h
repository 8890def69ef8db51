#pragma once

// The whole screen of an X display as its server holds it, for the tests
// that look at real windows from outside. Its users link xcb.

#include <QImage>
#include <cstdlib>
#include <string>
#include <xcb/xcb.h>

namespace testsupport {

// Null when the display cannot be read.
inline QImage grabScreen(const std::string& display)
{
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    QImage image;
    if (!xcb_connection_has_error(connection)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const int width = screen->width_in_pixels;
        const int height = screen->height_in_pixels;
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height), ~0u),
            nullptr);
        // Depth 24 comes as 32-bit pixels, blue first: Qt's RGB32 on this machine.
        if (reply && reply->depth == 24 && xcb_get_image_data_length(reply) >= width * height * 4)
            image = QImage(xcb_get_image_data(reply), width, height, width * 4, QImage::Format_RGB32)
                        .convertToFormat(QImage::Format_RGB888);
        std::free(reply);
    }
    xcb_disconnect(connection);
    return image;
}

} // namespace testsupport
