#pragma once

#include <IContext.h>

#include <QObject>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>

namespace ui {

// The logic layer's way to the GUI thread: functions are delivered to the
// target object's thread.
class UIContext : public vel::plugin::logic::IContext {
public:
    explicit UIContext(QObject* target);

    // Queues a copy of the function; it never runs inside this call. An
    // exception the function throws is fatal: the application ends in order
    // with its text shown.
    void invokeAsync(const std::function<void()>& function) override;
    // Runs the function on the GUI thread and returns when it has run (at
    // once on the GUI thread). An exception of the function reaches the
    // caller. After shutdown, calls from other threads return at once.
    int invokeSync(const std::function<void()>& function) override;

    // Releases every caller blocked in invokeSync and refuses further
    // synchronous calls from other threads. GUI thread only.
    void shutdown();

private:
    QObject* target;
    std::mutex mutex;
    bool stopped = false;
    std::list<std::shared_ptr<std::promise<void>>> waiters;
};

// Switches Qt Quick to its software renderer when no OpenGL 4.1 core
// context can be created. Call before the first Qt Quick window exists.
void fixOpenGlAbsent();
// The same with the probe given, so that both outcomes can be exercised.
void fixOpenGlAbsent(const std::function<bool()>& canCreateOpenGlContext);

} // namespace ui
