/*
 * Turns X11 property changes on the root window and the host window into two signals: host focus
 * gained or lost. setObservedWindow selects the events, takes the starting values and ties the
 * connection to the event loop. readEvents then drains the connection and passes relevant changes
 * to handlers that compare them with the last value seen. What is new goes through processEvent,
 * which drops it while the observer is disabled or when it comes from another window of the host's
 * process.
 */
#include "window/WindowFocusObserver.h"

#include "window/X11Connection.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDebug>
#include <QSocketNotifier>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <unistd.h>

namespace {

constexpr std::uint32_t kIconicState = 3;

} // namespace

WindowFocusObserver& WindowFocusObserver::instance()
{
    static WindowFocusObserver* observer = [] {
        // Held by a plain pointer and not deleted at exit. The move must happen here, on the
        // creating thread, because a QObject can only be pushed away from the thread it lives on.
        auto* created = new WindowFocusObserver;
        if (QCoreApplication::instance())
            created->moveToThread(QCoreApplication::instance()->thread());
        return created;
    }();
    return *observer;
}

WindowFocusObserver::WindowFocusObserver()
    : m_owner([](WId window) { return X11Connection::instance().windowPid(window); })
{
}

WindowFocusObserver::~WindowFocusObserver() = default;

void WindowFocusObserver::setOwnerResolver(OwnerResolver resolver)
{
    m_owner = std::move(resolver);
}

void WindowFocusObserver::setObservedWindow(WId window)
{
    m_hostWindow = window;
    m_hostPid = m_owner(window);
    X11Connection& x11 = X11Connection::instance();
    if (!x11.connected())
        return; // no window events on this display: nothing ever arrives
    xcb_connection_t* connection = x11.raw();
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // An event mask belongs to one client, so this leaves the host's own selection alone.
    // Selecting before the starting values are read means a change in between still arrives as an
    // event.
    xcb_change_window_attributes(connection, x11.root(), XCB_CW_EVENT_MASK, &mask);
    if (x11.windowExists(window))
        xcb_change_window_attributes(connection, xcb_window_t(window), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    m_lastActive = x11.activeWindow();
    m_lastHostState = x11.windowState(window);
    if (!m_events) {
        m_events = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
        connect(m_events.get(), &QSocketNotifier::activated, this, [this] { readEvents(true); });
        // Waiting for a reply can take events off the socket into the
        // connection's queue, where the socket no longer tells of them.
        if (auto* dispatcher = QAbstractEventDispatcher::instance(thread()))
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { readEvents(false); });
    }
}

void WindowFocusObserver::readEvents(bool fromSocket)
{
    xcb_connection_t* connection = X11Connection::instance().raw();
    const xcb_atom_t activeAtom = X11Connection::instance().atom("_NET_ACTIVE_WINDOW");
    const xcb_atom_t stateAtom = X11Connection::instance().atom("WM_STATE");
    auto next = [&] { return fromSocket ? xcb_poll_for_event(connection) : xcb_poll_for_queued_event(connection); };
    // Handlers query the server, which may queue further events; the loop picks those up too.
    while (xcb_generic_event_t* event = next()) {
        // The top bit marks events sent by another client and is masked off before comparing.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (change->window == X11Connection::instance().root() && change->atom == activeAtom)
                activeWindowChanged();
            else if (change->window == m_hostWindow.load() && change->atom == stateAtom)
                observedWindowStateChanged();
        }
        std::free(event);
    }
}

void WindowFocusObserver::activeWindowChanged()
{
    const WId active = X11Connection::instance().activeWindow();
    // A window manager that sets the same window again is no new event.
    if (active == m_lastActive || active == 0)
        return;
    // Stored before the own-process check, so going from host to palette and back to host counts
    // as a new activation of the host.
    m_lastActive = active;
    if (m_owner(active) == std::uint32_t(::getpid()))
        return; // the palette's own windows
    processEvent(active, kForeground);
}

void WindowFocusObserver::observedWindowStateChanged()
{
    const WId host = m_hostWindow.load();
    const std::uint32_t state = X11Connection::instance().windowState(host);
    if (state == m_lastHostState)
        return;
    // From 1 to 3 is a minimize and from 3 to 1 a restore; from 0 to 1 only the stored state
    // changes.
    const bool wasIconic = m_lastHostState == kIconicState;
    m_lastHostState = state;
    if (state == kIconicState)
        processEvent(host, kMinimizeStart);
    else if (wasIconic)
        processEvent(host, kMinimizeEnd);
}

void WindowFocusObserver::processEvent(WId window, int event)
{
    // Events that arrive while disabled are lost: the handlers have already stored the new values,
    // so enabling replays nothing.
    if (!m_enabled.load())
        return;
    const WId host = m_hostWindow.load();
    const std::uint32_t pid = m_owner(window);
    const std::uint32_t hostPid = m_hostPid.load();
    qDebug().noquote() << QString::asprintf("Processing Windows event:%d wid:%llu (%llu), pid:%u (%u)", event,
                                            static_cast<unsigned long long>(window),
                                            static_cast<unsigned long long>(host), pid, hostPid);
    // An unknown host process (0) disables this filter, so then every window but the host itself
    // counts as another program.
    if (window != host && hostPid != 0 && pid == hostPid)
        return; // a dialog or panel of the host editor
    // A minimize start of the host falls to the else branch although the window matches.
    if ((event == kForeground || event == kMinimizeEnd) && window == host)
        Q_EMIT windowGainedFocus();
    else
        Q_EMIT windowLostFocus();
}
