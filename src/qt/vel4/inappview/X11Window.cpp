/*
 * Asks the X server about a window that another program made. Each query opens its own connection,
 * checks it and the id, waits for the server's replies and disconnects on return, so nothing is
 * cached and two calls can give different answers. Any failure along the way, from an unusable
 * connection to a missing property, comes back as an empty optional.
 */
#include "X11Window.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace inappview {

namespace {

struct Connection {
    Connection() : handle(xcb_connect(nullptr, nullptr)) {}
    // xcb_connect() returns an object even when it fails, and that one must be disconnected as
    // well.
    ~Connection() { xcb_disconnect(handle); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    bool usable() const { return xcb_connection_has_error(handle) == 0; }

    xcb_connection_t* handle;
};

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb allocates replies with malloc() and leaves them to the caller, so they need free() and not
// delete. A failed request gives null, which the callers test.
template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// Window ids are 29-bit numbers; anything larger names no window.
bool fitsAnId(std::uint64_t id)
{
    return id != 0 && id <= 0x1fffffffu;
}

} // namespace

bool xDisplayReachable(std::string& reason)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        reason = "DISPLAY is not set";
        return false;
    }
    // The temporary connection serves only as a probe and closes before the branch is entered.
    if (!Connection().usable()) {
        reason = std::string("the X display \"") + display + "\" cannot be reached";
        return false;
    }
    return true;
}

std::optional<QSize> X11Window::size() const
{
    Connection connection;
    if (!connection.usable() || !fitsAnId(m_id))
        return std::nullopt;
    const auto window = static_cast<xcb_window_t>(m_id);
    // A pixmap has a geometry too; only a window has attributes.
    const auto attributes = owned(xcb_get_window_attributes_reply(
        connection.handle, xcb_get_window_attributes(connection.handle, window), nullptr));
    if (!attributes)
        return std::nullopt;
    const auto geometry =
        owned(xcb_get_geometry_reply(connection.handle, xcb_get_geometry(connection.handle, window), nullptr));
    if (!geometry)
        return std::nullopt;
    return QSize(geometry->width, geometry->height);
}

std::optional<pid_t> X11Window::ownerProcess() const
{
    Connection connection;
    if (!connection.usable() || !fitsAnId(m_id))
        return std::nullopt;
    constexpr const char* kName = "_NET_WM_PID";
    // The 1 means "only if it exists": an atom that nobody has created yet comes back as none, and
    // then no window can carry the property.
    const auto atom = owned(xcb_intern_atom_reply(
        connection.handle, xcb_intern_atom(connection.handle, 1, std::strlen(kName), kName), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return std::nullopt;
    const auto property = owned(xcb_get_property_reply(
        connection.handle,
        xcb_get_property(connection.handle, 0, static_cast<xcb_window_t>(m_id), atom->atom, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // A missing property has format 0, and one of another type returns no value bytes. Only a
    // single 32-bit number, 4 bytes long, is read below.
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 4)
        return std::nullopt;
    const auto pid = *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
    if (pid == 0)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

} // namespace inappview
