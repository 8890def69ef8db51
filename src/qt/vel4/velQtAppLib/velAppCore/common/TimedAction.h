#pragma once

#include <QTimer>
#include <functional>
#include <memory>

namespace ui::common {

// Runs an action once a fixed time after the last trigger (or after the
// first, when triggers while pending are ignored).
class TimedAction {
public:
    TimedAction(int intervalMs, bool ignoreWhilePending, std::function<void()> action);
    ~TimedAction();
    TimedAction(const TimedAction&) = delete;
    TimedAction& operator=(const TimedAction&) = delete;

    // Callable from any thread: the timer starts on its own thread.
    void trigger();
    // Drops a pending run; callable from any thread like trigger.
    void stop();
    // On the timer's thread: whether a run is pending.
    bool isPending() const;

    bool ignoreWhilePending;

private:
    std::function<void()> action;
    std::unique_ptr<QTimer> timer;
};

} // namespace ui::common
