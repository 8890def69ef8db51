#pragma once

// The frames a window draws, to time an action to the first frame that
// shows its result.

#include <QObject>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <utility>

namespace benchsupport {

// Counts the window's frames; a frame counts once the condition holds when it is drawn.
class FrameWatch {
public:
    explicit FrameWatch(QQuickWindow* window) : window(window)
    {
        connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            ++frames;
            if (!shown && showing && showing())
                shown = frames;
        });
    }
    ~FrameWatch() { QObject::disconnect(connection); }
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    // Waits for the first frame drawn while the condition holds; its number
    // from now, or −1 when none came within the wait.
    int waitForFrameShowing(std::function<bool()> condition, int milliseconds = 120000)
    {
        const int start = frames;
        shown = 0;
        showing = std::move(condition);
        window->update();
        const bool drawn = QTest::qWaitFor([&] { return shown != 0; }, milliseconds);
        showing = nullptr;
        return drawn ? shown - start : -1;
    }

private:
    QQuickWindow* window;
    QMetaObject::Connection connection;
    std::function<bool()> showing;
    int frames = 0;
    int shown = 0;
};

} // namespace benchsupport
