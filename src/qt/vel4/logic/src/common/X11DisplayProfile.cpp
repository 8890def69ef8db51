/*
 * Finds the monitor that shows most of a window and hands out the path of a file with the ICC
 * profile that the X server publishes for it. profileForWindow opens a connection, picks the
 * monitor by overlapping areas, reads the matching property of the root window and passes the
 * bytes to storeProfile. The only state kept between lookups is the last stored profile, as file
 * and bytes, which lets an unchanged profile keep its path. A step that fails ends the lookup with
 * an outcome, either no screen or no profile.
 */
#include "common/X11DisplayProfile.h"

#include "vuz/Log.h"
#include "vuz/Utf8.h"

#include "orv/ColorSpace.h"

#include <xcb/xcb.h>
#include <xcb/xinerama.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vel::plugin::logic {

namespace {

// Far above any real profile; keeps a bogus property from being read whole.
constexpr std::uint32_t kMaxProfileBytes = 64u * 1024u * 1024u;

// xcb allocates its replies with malloc and leaves them to the caller, so they need free, not
// delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// X sends positions and sizes in 16 bits; 64-bit fields let the sums and areas below be formed
// without overflow.
struct Rect {
    std::int64_t x = 0, y = 0, width = 0, height = 0;
};

std::int64_t overlap(const Rect& a, const Rect& b)
{
    // A window at x 1800, 400 wide, on a monitor from 0 to 1920 gives min(2200, 1920) - max(1800,
    // 0) = 120. The result is negative when the two lie apart.
    const std::int64_t w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const std::int64_t h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Both sides are tested, since two negative ones would multiply to a positive area.
    return (w > 0 && h > 0) ? w * h : 0;
}

// The monitors of the root window: Xinerama's list when it is active, else
// the whole screen as one.
std::vector<Rect> monitors(xcb_connection_t* connection, const xcb_get_geometry_reply_t& rootGeometry)
{
    // This answer belongs to the connection's cache and must not be freed, hence the bare pointer
    // instead of a Reply.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xinerama_id);
    if (extension && extension->present) {
        Reply<xcb_xinerama_is_active_reply_t> active(
            xcb_xinerama_is_active_reply(connection, xcb_xinerama_is_active(connection), nullptr));
        if (active && active->state) {
            Reply<xcb_xinerama_query_screens_reply_t> screens(
                xcb_xinerama_query_screens_reply(connection, xcb_xinerama_query_screens(connection), nullptr));
            if (screens) {
                std::vector<Rect> result;
                // Points into the reply, so the values are copied out while screens still holds
                // it.
                const xcb_xinerama_screen_info_t* info = xcb_xinerama_query_screens_screen_info(screens.get());
                const int count = xcb_xinerama_query_screens_screen_info_length(screens.get());
                for (int i = 0; i < count; ++i)
                    result.push_back({info[i].x_org, info[i].y_org, info[i].width, info[i].height});
                return result;
            }
        }
    }
    return {Rect{0, 0, rootGeometry.width, rootGeometry.height}};
}

// The monitor that shows most of the window, as the window's root and index.
struct WindowMonitor {
    xcb_window_t root = XCB_WINDOW_NONE;
    std::size_t index = 0;
};

std::optional<WindowMonitor> monitorOfWindow(xcb_connection_t* connection, xcb_window_t window)
{
    // Only the size is used from this reply: its position is relative to the parent window, which
    // need not be the root.
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry)
        return std::nullopt;
    const xcb_window_t root = geometry->root;
    // Maps the window's own corner (0, 0) to root coordinates, the ones in which the monitors are
    // given.
    Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    Reply<xcb_get_geometry_reply_t> rootGeometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root), nullptr));
    if (!origin || !rootGeometry)
        return std::nullopt;

    const Rect windowRect{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
    const std::vector<Rect> candidates = monitors(connection, *rootGeometry);
    std::optional<WindowMonitor> best;
    // Starting at 0 with a strict comparison, a window outside all monitors yields no result, and
    // on a tie the lower index wins. A 400 x 300 window at x 1800 covers 120 * 300 = 36000 of a
    // first monitor 1920 wide and 280 * 300 = 84000 of one to its right, so index 1 is chosen.
    std::int64_t bestArea = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const std::int64_t area = overlap(windowRect, candidates[i]);
        if (area > bestArea) {
            bestArea = area;
            best = WindowMonitor{root, i};
        }
    }
    return best;
}

// The profile property of the monitor; empty when it has none.
Orv::ByteArray readProfileProperty(xcb_connection_t* connection, const WindowMonitor& monitor)
{
    const std::string name = monitor.index == 0 ? "_ICC_PROFILE" : "_ICC_PROFILE_" + std::to_string(monitor.index);
    // The 1 asks for an existing atom only: a name nobody has published yields no atom instead of
    // creating one on the server.
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return {};
    // The length is counted in units of 4 bytes, hence the division.
    Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, monitor.root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxProfileBytes / 4),
        nullptr));
    // A property that does not exist is answered with format 0, so it ends here as well.
    if (!property || property->format != 8)
        return {};
    // Bytes left over mean the value was cut off at the limit, and part of a profile is of no use.
    if (property->bytes_after > 0) {
        VUZ_DEBUG("Display profile {} is larger than {} bytes; not used", name, kMaxProfileBytes);
        return {};
    }
    return Orv::ByteArray(xcb_get_property_value(property.get()),
                          static_cast<std::size_t>(xcb_get_property_value_length(property.get())));
}

} // namespace

IDisplayProfileSource::Lookup X11DisplayProfileSource::profileForWindow(NativeWindowHandle window)
{
    // X window ids have 32 bits; the cast below would turn a larger handle into the id of some
    // other window.
    if (window == 0 || window > std::numeric_limits<xcb_window_t>::max())
        return {Lookup::Outcome::NoScreen, {}};
    // A connection of its own per lookup: rare calls, and no state to go stale
    // when the display goes away.
    Connection connection(xcb_connect(nullptr, nullptr));
    // xcb_connect returns an object even when it fails, and that has to be disconnected too, which
    // Connection does on return.
    if (xcb_connection_has_error(connection.get())) {
        VUZ_DEBUG("No X display to read the display profile from");
        return {Lookup::Outcome::NoScreen, {}};
    }
    const std::optional<WindowMonitor> monitor = monitorOfWindow(connection.get(), static_cast<xcb_window_t>(window));
    if (!monitor)
        return {Lookup::Outcome::NoScreen, {}};
    const Orv::ByteArray bytes = readProfileProperty(connection.get(), *monitor);
    if (bytes.Empty())
        return {Lookup::Outcome::NoProfile, {}};
    return storeProfile(bytes);
}

IDisplayProfileSource::Lookup X11DisplayProfileSource::storeProfile(const Orv::ByteArray& bytes)
{
    // The same profile again keeps its file, so the path in use stays valid.
    if (profileFile && bytes == profileBytes)
        return {Lookup::Outcome::Found, vuz::fromUtf8(profileFile->path().string())};

    Orv::ColorSpace* space = new Orv::ColorSpace(bytes);
    const bool created = space->IsProfileCreated(); // else the framework has logged why
    auto file = std::make_unique<ColorProfileFile>();
    if (created)
        file->setColorSpace(space);
    // Released only after the file has been given the colour space, and on both paths, whether the
    // profile was created or not.
    space->Release();
    if (!created)
        return {Lookup::Outcome::NoProfile, {}};
    const std::string path = file->path().string();
    // On failure the previous file stays, as the path in use may name it.
    if (path.empty())
        return {Lookup::Outcome::NoProfile, {}};
    // File and bytes change together, because the comparison at the top takes equal bytes to mean
    // that profileFile holds that profile.
    profileFile = std::move(file);
    profileBytes = bytes;
    return {Lookup::Outcome::Found, vuz::fromUtf8(path)};
}

} // namespace vel::plugin::logic
