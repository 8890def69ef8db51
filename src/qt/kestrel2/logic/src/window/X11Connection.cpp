/*
 * Wraps one process-wide xcb connection in small blocking queries: each sends a request, waits for
 * its reply, copies out what it needs and frees the reply. The constructor connects once and
 * leaves the connection null on failure, which the methods test before talking to the server.
 * Properties are read through one helper, with names turned into atoms by a cache. The foreground
 * request is the exception: it waits for no answer and is flushed instead.
 */
#include "window/X11Connection.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The first 32-bit value of a window's property; absent when unset.
bool readCardinal(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                  std::uint32_t& value)
{
    // Offset and length count 32-bit units, so 0 and 1 fetch the first four bytes. The reply is
    // null when the request fails, for instance because the window is gone.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 1), nullptr);
    bool found = false;
    // A property that is unset or of another type yields no value bytes. The output is then left
    // untouched, so callers start it at 0 to mean none.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
        std::memcpy(&value, xcb_get_property_value(reply), 4);
        found = true;
    }
    std::free(reply);
    return found;
}

} // namespace

X11Connection& X11Connection::instance()
{
    static X11Connection connection;
    return connection;
}

X11Connection::X11Connection()
{
    if (!std::getenv("DISPLAY"))
        return;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even on failure, and that object must be released as well.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the screen named by the display: for screen 1 the iterator advances once.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    m_connection = connection;
    m_root = screens.data->root;
    m_screen = screenNumber;
}

X11Connection::~X11Connection()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::uint32_t X11Connection::atom(const char* name)
{
    if (!m_connection)
        return XCB_ATOM_NONE;
    if (const auto known = m_atoms.find(name); known != m_atoms.end())
        return known->second;
    // The 0 asks the server to create the atom if no client has used the name yet.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    // A failed lookup is not cached, so the next call asks again.
    if (value != XCB_ATOM_NONE)
        m_atoms.emplace(name, value);
    return value;
}

bool X11Connection::windowExists(WId window)
{
    // X ids have 32 bits while WId can be wider; without the bound, 0x100000005 would be cut down
    // to window 5.
    if (!m_connection || window == 0 || window > 0xFFFFFFFFu)
        return false;
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, xcb_window_t(window)), nullptr);
    const bool exists = reply != nullptr;
    std::free(reply);
    return exists;
}

std::optional<QRect> X11Connection::windowFrame(WId window)
{
    if (!m_connection || window == 0 || window > 0xFFFFFFFFu)
        return std::nullopt;
    const auto id = xcb_window_t(window);
    // Both requests go out before either reply is awaited, which saves a round trip. The position
    // in the geometry is relative to the parent window, so the window's own origin is translated
    // to the root for the place on screen.
    const xcb_get_geometry_cookie_t size = xcb_get_geometry(m_connection, id);
    const xcb_translate_coordinates_cookie_t place = xcb_translate_coordinates(m_connection, id, m_root, 0, 0);
    xcb_get_geometry_reply_t* sizeReply = xcb_get_geometry_reply(m_connection, size, nullptr);
    xcb_translate_coordinates_reply_t* placeReply = xcb_translate_coordinates_reply(m_connection, place, nullptr);
    std::optional<QRect> frame;
    if (sizeReply && placeReply)
        frame = QRect(placeReply->dst_x, placeReply->dst_y, sizeReply->width, sizeReply->height);
    std::free(sizeReply);
    std::free(placeReply);
    return frame;
}

std::uint32_t X11Connection::windowPid(WId window)
{
    std::uint32_t pid = 0;
    if (m_connection && window != 0 && window <= 0xFFFFFFFFu)
        readCardinal(m_connection, xcb_window_t(window), atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, pid);
    return pid;
}

WId X11Connection::activeWindow()
{
    std::uint32_t window = 0;
    if (m_connection)
        readCardinal(m_connection, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, window);
    return window;
}

std::uint32_t X11Connection::windowState(WId window)
{
    std::uint32_t state = 0;
    if (m_connection && window != 0 && window <= 0xFFFFFFFFu) {
        // This property uses its own name as its type, so the same atom is passed twice. The state
        // is its first value.
        const xcb_atom_t wmState = atom("WM_STATE");
        readCardinal(m_connection, xcb_window_t(window), wmState, wmState, state);
    }
    return state;
}

void X11Connection::setForegroundWindow(WId window)
{
    if (!m_connection || window == 0 || window > 0xFFFFFFFFu)
        return;
    // The request of the window-manager hints: source 2 (a pager) is obeyed
    // without the focus-stealing checks meant for applications.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // Sent to the root with the substructure masks because the window manager listens there; the
    // target window is named inside the message.
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // No reply is awaited here, so without the flush the message could stay in the output buffer.
    xcb_flush(m_connection);
}

bool X11Connection::compositing()
{
    if (!m_connection)
        return false;
    // A compositing manager owns the selection named after the screen.
    const std::string name = "_NET_WM_CM_S" + std::to_string(m_screen);
    // Screen 0 gives _NET_WM_CM_S0. The cache copies the name into its key, so the local string
    // may go away.
    const xcb_atom_t selection = atom(name.c_str());
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}
