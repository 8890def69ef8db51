/*
 * Asks an X server about windows and sends it input through one xcb connection that the object
 * opens and closes itself. The queries send a request and wait for its reply at once, and a failed
 * reply comes back as an empty result rather than an error. Clicks and keys go through fake and
 * end with a round trip, so the server has taken the input before the caller goes on.
 */
#include "XDisplay.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace inappview_test {

namespace {

// The caller has to free an xcb reply; this does it on every return path. A null reply gives an
// empty pointer, which the callers test.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply)
{
    return {reply, &std::free};
}

} // namespace

XDisplay::XDisplay(const std::string& display) : m_connection(xcb_connect(display.c_str(), nullptr))
{
    // A failed connection has no setup data to read, so m_root then stays 0.
    if (usable())
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

XDisplay::~XDisplay()
{
    // xcb_connect returns an object even when it fails, so this is right for an unusable
    // connection too.
    xcb_disconnect(m_connection);
}

bool XDisplay::usable() const
{
    return xcb_connection_has_error(m_connection) == 0;
}

QRect XDisplay::geometry(std::uint32_t window) const
{
    const auto geometry = owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    if (!geometry)
        return {};
    // The geometry reply places a window relative to its parent, so the window's own origin is
    // translated to the root to get screen coordinates.
    const auto place = owned(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!place)
        return {};
    return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
}

std::vector<std::uint32_t> XDisplay::children(std::uint32_t window) const
{
    const auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    // The ids lie inside the reply, so they are copied out before it is freed.
    return {first, first + xcb_query_tree_children_length(tree.get())};
}

QImage XDisplay::screenshot(const QRect& rect) const
{
    const auto image = owned(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, rect.x(), rect.y(), rect.width(), rect.height(),
                      ~0u),
        nullptr));
    // The server's screen is 24 bits deep in 32-bit pixels, blue first.
    if (!image || image->depth != 24
        || xcb_get_image_data_length(image.get()) != rect.width() * rect.height() * 4)
        return {};
    // The length check above makes the copy fit: a row of RGB32 is exactly width times 4 bytes, so
    // 10 by 5 pixels are 200 bytes on both sides.
    QImage shot(rect.size(), QImage::Format_RGB32);
    std::memcpy(shot.bits(), xcb_get_image_data(image.get()), shot.sizeInBytes());
    return shot;
}

void XDisplay::fake(std::uint8_t type, std::uint8_t detail, const QPoint& point)
{
    // Only a motion uses the root and the point; with detail 0 the point is an absolute position
    // on the screen.
    xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? m_root : XCB_NONE,
                        static_cast<std::int16_t>(point.x()), static_cast<std::int16_t>(point.y()), 0);
}

void XDisplay::click(const QPoint& point)
{
    fake(XCB_MOTION_NOTIFY, 0, point);
    fake(XCB_BUTTON_PRESS, 1);
    fake(XCB_BUTTON_RELEASE, 1);
    owned(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); // a round trip
}

void XDisplay::key(std::uint32_t focus, std::uint8_t keycode)
{
    // The focus has to move first, because the server sends key events to the window that holds
    // it.
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, focus, XCB_CURRENT_TIME);
    fake(XCB_KEY_PRESS, keycode);
    fake(XCB_KEY_RELEASE, keycode);
    owned(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

} // namespace inappview_test
