// vzxclose: asks an X window to close, as a window manager does when the
// window's close button is pressed: a WM_PROTOCOLS client message with
// WM_DELETE_WINDOW. The window's program decides what follows.
//
//   vzxclose <window id>
//
// The id is decimal or, with "0x", hexadecimal. Ends with 1 when the display
// cannot be opened or the window does not take WM_DELETE_WINDOW.
#include "XAtom.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Whether the window lists the protocol among its WM_PROTOCOLS.
bool takes(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t protocol)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, protocols, XCB_ATOM_ATOM, 0, 64), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count; ++i)
            found = found || atoms[i] == protocol;
    }
    std::free(reply);
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    char* end = nullptr;
    const unsigned long id = argc == 2 ? std::strtoul(argv[1], &end, 0) : 0;
    if (argc != 2 || !end || *end != 0 || id == 0 || id > UINT32_MAX) {
        std::fprintf(stderr, "usage: vzxclose <window id>\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "vzxclose: cannot open the display\n");
        return 1;
    }
    const auto window = static_cast<xcb_window_t>(id);
    const xcb_atom_t protocols = xAtom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = xAtom(connection, "WM_DELETE_WINDOW");
    if (!takes(connection, window, protocols, deleteWindow)) {
        std::fprintf(stderr, "vzxclose: window %lu does not take WM_DELETE_WINDOW\n", id);
        xcb_disconnect(connection);
        return 1;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = deleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // A round trip: the message is with the server before the program ends.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    return 0;
}
