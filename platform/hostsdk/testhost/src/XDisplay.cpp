/*
 * Drives an X server over one xcb connection, so that a caller can make windows, find them by
 * title or size, read and change their place, paint a picture into them and send them clicks. The
 * constructor opens the connection and picks the root window, and the other methods work from
 * those two. If connecting fails the connection stays null, and the public window operations then
 * do nothing or return 0, false or an empty Rect. Window id 0 means "no window" throughout, so a
 * failed search can be passed straight on. Several methods end by waiting for the reply to a cheap
 * focus query, which proves the server has handled the requests sent before it.
 */
#include "testhost/XDisplay.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace testhost {

XDisplay::XDisplay(const std::string& name)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(name.empty() ? nullptr : name.c_str(), &screenNumber);
    // xcb_connect hands back an object even on failure, so the error has to be asked for, and the
    // failed object still has to be disconnected to free it.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The display name may select a screen, as ":0.1" selects screen 1. The loop steps that many
    // times through the setup's list; screen 0 takes no step.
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
    // The 0 is only_if_exists being off: an unknown name is created rather than refused. Each call
    // waits for a reply from the server.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const std::uint32_t value = reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

// Writes one 32-bit value and does not flush; the callers do that or wait for a reply. They must
// also have checked the connection, since atom() uses it unguarded.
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
    // A background of its own, which the server draws: without one the window
    // would keep the pixels of whatever was over it.
    const std::uint32_t values[] = {kWindowBackground, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    // The values must stand in the order of their mask bits, background pixel before event mask,
    // or the server would read one as the other.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 800, 600, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::uint32_t(title.size()), title.data());
    setCardinal(window, "_NET_WM_PID", "CARDINAL", std::uint32_t(owner));
    // Mapped only after title and process id are set, so a client that notices the window appear
    // can already read both.
    xcb_map_window(m_connection, window);
    // A round trip: the window exists for everybody once this returns.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return window;
}

// Writes the active-window property on the root directly instead of asking a window manager to
// change the focus. The input focus itself is not touched.
void XDisplay::activate(std::uint32_t window)
{
    if (!m_connection)
        return;
    setCardinal(m_root, "_NET_ACTIVE_WINDOW", "WINDOW", window);
    xcb_flush(m_connection);
}

// Changes only the WM_STATE property (3 iconic, 1 normal, then no icon window). The window is not
// unmapped here.
void XDisplay::setIconic(std::uint32_t window, bool iconic)
{
    if (!m_connection)
        return;
    const std::uint32_t state[] = {iconic ? 3u : 1u, XCB_NONE};
    const xcb_atom_t wmState = atom("WM_STATE");
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, state);
    xcb_flush(m_connection);
}

namespace {

// The top-level windows of the screen, bottom first.
std::vector<xcb_window_t> topLevels(xcb_connection_t* connection, xcb_window_t root)
{
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &std::free);
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

// The limit of 256 counts 4-byte units, so at most 1024 bytes of title are read and a longer one
// cannot match in full. The text carries no terminating null, hence the explicit length. A window
// without the property gives an empty title.
std::string titleOf(xcb_connection_t* connection, xcb_window_t window)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> name(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                               nullptr),
        &std::free);
    if (!name)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(name.get())),
            std::size_t(xcb_get_property_value_length(name.get()))};
}

} // namespace

// The search runs from the bottom of the stack, so of several windows with the same title the
// lowest wins.
std::uint32_t XDisplay::findWindow(const std::string& title)
{
    if (!m_connection)
        return 0;
    for (const xcb_window_t window : topLevels(m_connection, m_root))
        if (titleOf(m_connection, window) == title)
            return window;
    return 0;
}

std::uint32_t XDisplay::findViewableWindow(const std::string& title)
{
    if (!m_connection)
        return 0;
    // The title is compared first, so the extra round trip of isViewable is spent only on matching
    // windows. An unmapped namesake is passed over.
    for (const xcb_window_t window : topLevels(m_connection, m_root))
        if (titleOf(m_connection, window) == title && isViewable(window))
            return window;
    return 0;
}

std::uint32_t XDisplay::findViewableWindow(int width, int height)
{
    if (!m_connection)
        return 0;
    for (const xcb_window_t window : topLevels(m_connection, m_root)) {
        const Rect place = geometry(window);
        if (place.width == width && place.height == height && isViewable(window))
            return window;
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
    // Viewable means that the window and its ancestors are mapped; it may still be covered by
    // others. A window destroyed in the meantime gives no reply and counts as not viewable.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

XDisplay::Rect XDisplay::geometry(std::uint32_t window)
{
    if (!m_connection || window == 0)
        return {};
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr), &std::free);
    // The geometry reply's own position is relative to the parent, which may be a window manager's
    // frame. Translating the window's corner to the root gives the screen position: at 5,20 inside
    // a borderless frame at 100,100 it is 105,120.
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0),
                                        nullptr),
        &std::free);
    if (!size || !place)
        return {};
    return {place->dst_x, place->dst_y, size->width, size->height};
}

void XDisplay::moveResize(std::uint32_t window, const Rect& place)
{
    if (!m_connection || window == 0)
        return;
    // Order follows the mask bits: x, y, width, height. A negative position wraps in the unsigned
    // cast, and the server reads it back as signed.
    const std::uint32_t values[] = {std::uint32_t(place.x), std::uint32_t(place.y), std::uint32_t(place.width),
                                    std::uint32_t(place.height)};
    xcb_configure_window(m_connection, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void XDisplay::showPicture(std::uint32_t window, int width, int height, const std::vector<std::uint32_t>& pixels)
{
    // The exact pixel count is what keeps the source index below within the vector.
    if (!m_connection || window == 0 || width <= 0 || height <= 0 ||
        pixels.size() != std::size_t(width) * std::size_t(height))
        return;
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    // The canvas holds four bytes per pixel and is sent as depth 24, so other root depths are left
    // unpainted.
    if (screen->root_depth != 24)
        return;
    const Rect place = geometry(window);
    if (place.width <= 0 || place.height <= 0)
        return;
    // Scaled to fit, never up; each shown pixel takes its nearest source pixel.
    const double scale = std::min({1.0, double(place.width) / width, double(place.height) / height});
    // A 1600x900 picture in an 800x600 window gets scale 0.5 and is shown as 800x450, with left 0
    // and top 75. The minimum of 1 keeps a very thin picture from vanishing.
    const int shownWidth = std::max(1, int(width * scale)), shownHeight = std::max(1, int(height * scale));
    const int left = (place.width - shownWidth) / 2, top = (place.height - shownHeight) / 2;
    std::vector<std::uint32_t> canvas(std::size_t(place.width) * std::size_t(place.height), kWindowBackground);
    for (int y = 0; y < shownHeight; ++y) {
        // The half samples at the pixel's centre: at scale 0.5, row 0 reads source row 1. The
        // clamp holds the last row inside the picture when rounding overshoots.
        const int sourceY = std::min(height - 1, int((y + 0.5) / scale));
        for (int x = 0; x < shownWidth; ++x) {
            const int sourceX = std::min(width - 1, int((x + 0.5) / scale));
            canvas[std::size_t(top + y) * std::size_t(place.width) + std::size_t(left + x)] =
                pixels[std::size_t(sourceY) * std::size_t(width) + std::size_t(sourceX)];
        }
    }

    const xcb_pixmap_t pixmap = xcb_generate_id(m_connection);
    xcb_create_pixmap(m_connection, screen->root_depth, pixmap, window, std::uint16_t(place.width),
                      std::uint16_t(place.height));
    const xcb_gcontext_t context = xcb_generate_id(m_connection);
    xcb_create_gc(m_connection, context, pixmap, 0, nullptr);
    // In bands of rows that each fit one request.
    const std::size_t rowBytes = std::size_t(place.width) * 4;
    // The server states its limit in 4-byte units; 64 bytes are kept back for the request's
    // header. With a limit of 65535 units and a width of 800, a row takes 3200 bytes and a band
    // holds 81 rows, so 600 rows go out in eight bands.
    const std::size_t maximum = std::size_t(xcb_get_maximum_request_length(m_connection)) * 4 - 64;
    const int rowsPerBand = std::max<int>(1, int(maximum / rowBytes));
    for (int y = 0; y < place.height; y += rowsPerBand) {
        const int rows = std::min(rowsPerBand, place.height - y);
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, context, std::uint16_t(place.width),
                      std::uint16_t(rows), 0, std::int16_t(y), 0, 24, std::uint32_t(rowBytes * std::size_t(rows)),
                      reinterpret_cast<const std::uint8_t*>(canvas.data() + std::size_t(y) * std::size_t(place.width)));
    }
    xcb_free_gc(m_connection, context);
    const std::uint32_t values[] = {pixmap};
    // As a background the picture is repainted by the server after an exposure, with no event loop
    // here. It is not rescaled later: a window that grows shows it tiled.
    xcb_change_window_attributes(m_connection, window, XCB_CW_BACK_PIXMAP, values);
    // The window keeps the pixmap as its background.
    xcb_free_pixmap(m_connection, pixmap);
    // A new background does not show by itself; clearing paints it. Zero width and height reach to
    // the window's far edges.
    xcb_clear_area(m_connection, 0, window, 0, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

// x and y are relative to the window; the root coordinates are derived from its place, so 10,20 in
// a window at 100,50 becomes 110,70. The real pointer does not move.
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
        // The state field tells which buttons were down just before the event: none for the press,
        // button 1 for the release.
        event.state = type == XCB_BUTTON_RELEASE ? std::uint16_t(XCB_BUTTON_MASK_1) : std::uint16_t(0);
        event.same_screen = 1;
        // No event mask: the event goes to the client that made the window.
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
    // Once this returns the server has handled both events, but the receiving client may not have
    // acted on them yet.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

} // namespace testhost
