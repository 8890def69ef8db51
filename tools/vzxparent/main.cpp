// vzxparent: opens a frameless X window that stands in for an application's
// tool window, prints its id in decimal and keeps it until the process is
// ended. Like the windows of Qt's xcb platform it carries _NET_WM_PID.
//
//   vzxparent [--size=<width>x<height>] [--pid=<process id>]
//
// --pid names another owner; 0 leaves the property out.
#include "XAtom.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    unsigned width = 904;
    unsigned height = 638;
    long owner = ::getpid();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--size=", 0) == 0 && std::sscanf(argv[i] + 7, "%ux%u", &width, &height) == 2 && width > 0
            && height > 0 && width < 65536 && height < 65536)
            continue;
        char* end = nullptr;
        if (argument.rfind("--pid=", 0) == 0 && (owner = std::strtol(argv[i] + 6, &end, 10)) >= 0 && *end == 0)
            continue;
        std::fprintf(stderr, "usage: vzxparent [--size=<width>x<height>] [--pid=<process id>]\n");
        return 2;
    }

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "vzxparent: cannot open the display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    if (owner > 0) {
        const auto pid = static_cast<std::uint32_t>(owner);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, xAtom(connection, "_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
    }
    // No decorations, for a window manager that reads the Motif hints.
    const std::uint32_t hints[] = {2, 0, 0, 0, 0};
    const xcb_atom_t motif = xAtom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, 5, hints);
    const char title[] = "vzxparent";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof title - 1, title);
    xcb_map_window(connection, window);
    xcb_flush(connection);

    std::printf("%u\n", window);
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection))
        std::free(event);
    xcb_disconnect(connection);
    return 0;
}
