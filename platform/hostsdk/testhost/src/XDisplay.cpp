#include "testhost/XDisplay.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace testhost {

XDisplay::XDisplay(const std::string& name)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(name.empty() ? nullptr : name.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    m_connection = connection;
    m_root = screens.data->root;
}

XDisplay::~XDisplay()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::uint32_t XDisplay::atom(const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const std::uint32_t value = reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

void XDisplay::setCardinal(std::uint32_t window, const char* property, const char* type, std::uint32_t value)
{
    xcb_atom_t typeAtom = atom(type);
    if (std::strcmp(type, "CARDINAL") == 0)
        typeAtom = XCB_ATOM_CARDINAL;
    else if (std::strcmp(type, "WINDOW") == 0)
        typeAtom = XCB_ATOM_WINDOW;
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(property), typeAtom, 32, 1, &value);
}

std::uint32_t XDisplay::createWindow(const std::string& title, pid_t owner)
{
    if (!m_connection)
        return 0;
    const xcb_window_t window = xcb_generate_id(m_connection);
    const std::uint32_t values[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 800, 600, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, values);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::uint32_t(title.size()), title.data());
    setCardinal(window, "_NET_WM_PID", "CARDINAL", std::uint32_t(owner));
    xcb_map_window(m_connection, window);
    // A round trip: the window exists for everybody once this returns.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return window;
}

void XDisplay::activate(std::uint32_t window)
{
    if (!m_connection)
        return;
    setCardinal(m_root, "_NET_ACTIVE_WINDOW", "WINDOW", window);
    xcb_flush(m_connection);
}

void XDisplay::setIconic(std::uint32_t window, bool iconic)
{
    if (!m_connection)
        return;
    const std::uint32_t state[] = {iconic ? 3u : 1u, XCB_NONE};
    const xcb_atom_t wmState = atom("WM_STATE");
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, state);
    xcb_flush(m_connection);
}

std::uint32_t XDisplay::findWindow(const std::string& title)
{
    if (!m_connection)
        return 0;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr), &std::free);
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> name(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                   nullptr),
            &std::free);
        if (!name)
            continue;
        const std::string text(static_cast<const char*>(xcb_get_property_value(name.get())),
                               std::size_t(xcb_get_property_value_length(name.get())));
        if (text == title)
            return children[i];
    }
    return 0;
}

bool XDisplay::isViewable(std::uint32_t window)
{
    if (!m_connection || window == 0)
        return false;
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr),
        &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

XDisplay::Rect XDisplay::geometry(std::uint32_t window)
{
    if (!m_connection || window == 0)
        return {};
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr), &std::free);
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0),
                                        nullptr),
        &std::free);
    if (!size || !place)
        return {};
    return {place->dst_x, place->dst_y, size->width, size->height};
}

void XDisplay::click(std::uint32_t window, int x, int y)
{
    if (!m_connection || window == 0)
        return;
    const Rect place = geometry(window);
    for (const std::uint8_t type : {std::uint8_t(XCB_BUTTON_PRESS), std::uint8_t(XCB_BUTTON_RELEASE)}) {
        xcb_button_press_event_t event{};
        event.response_type = type;
        event.detail = 1;
        event.time = XCB_CURRENT_TIME;
        event.root = m_root;
        event.event = window;
        event.child = XCB_NONE;
        event.root_x = std::int16_t(place.x + x);
        event.root_y = std::int16_t(place.y + y);
        event.event_x = std::int16_t(x);
        event.event_y = std::int16_t(y);
        event.state = type == XCB_BUTTON_RELEASE ? std::uint16_t(XCB_BUTTON_MASK_1) : std::uint16_t(0);
        event.same_screen = 1;
        // No event mask: the event goes to the client that made the window.
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

} // namespace testhost
