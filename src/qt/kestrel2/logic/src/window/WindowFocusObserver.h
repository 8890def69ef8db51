#pragma once

#include <QObject>
#include <QWindow>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;

// Follows the host editor's main window: the palette steps aside when
// another program comes to the front or the host is minimized, and comes
// back with the host. Events of the palette's own windows never count.
class WindowFocusObserver : public QObject {
    Q_OBJECT

public:
    // The event numbers of the system's window events.
    static constexpr int kForeground = 3;
    static constexpr int kMinimizeStart = 22;
    static constexpr int kMinimizeEnd = 23;

    using OwnerResolver = std::function<std::uint32_t(WId)>;

    // The one observer of the process, made on first use from any thread;
    // it lives on the application's thread.
    static WindowFocusObserver& instance();

    // Remembers the window and its process and starts watching the system's
    // window events (on the GUI thread).
    void setObservedWindow(WId window);
    void setEnabled(bool enabled) { m_enabled.exchange(enabled); }
    bool isEnabled() const { return m_enabled.load(); }
    // Decides whether an event concerns the host and tells so.
    void processEvent(WId window, int event);

    // Where window owners come from; the X server by default.
    void setOwnerResolver(OwnerResolver resolver);

Q_SIGNALS:
    void windowGainedFocus();
    void windowLostFocus();

private:
    WindowFocusObserver();
    ~WindowFocusObserver() override;
    void readEvents(bool fromSocket);
    void activeWindowChanged();
    void observedWindowStateChanged();

    std::atomic<WId> m_hostWindow{0};
    std::atomic<std::uint32_t> m_hostPid{0};
    std::atomic<bool> m_enabled{false};
    OwnerResolver m_owner;
    std::unique_ptr<QSocketNotifier> m_events;
    WId m_lastActive = 0;
    std::uint32_t m_lastHostState = 0;
};
