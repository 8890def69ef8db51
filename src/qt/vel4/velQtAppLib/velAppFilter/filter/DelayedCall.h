#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

// The single-shot timer a delayed call runs on, owned by one thread: a Qt
// timer in the applications; tests that need exact times give their own.
class DelayTimer : public QObject {
    Q_OBJECT

public:
    virtual bool isActive() const = 0;
    // Milliseconds left while active.
    virtual int remainingTime() const = 0;
    // Starts, or restarts an active timer, with the interval.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    void timeout();
};

class QtDelayTimer final : public DelayTimer {
public:
    QtDelayTimer();
    bool isActive() const override { return timer.isActive(); }
    int remainingTime() const override { return timer.remainingTime(); }
    void start(int intervalMs) override { timer.start(intervalMs); }
    void stop() override { timer.stop(); }

private:
    QTimer timer;
};

// Runs one function later on the thread of its timer and coalesces the
// requests made meanwhile; the newest request's argument is the one passed.
// Requests may come from any thread: each is decided on the timer's thread
// as a whole, so the timer is never read or started from another thread.
class DelayedCall {
public:
    using Callback = std::function<void(std::int32_t)>;

    // Without a timer of the caller's own, a Qt timer of the calling thread.
    DelayedCall(int intervalMs, Callback callback, std::unique_ptr<DelayTimer> timer = nullptr);
    DelayedCall(const DelayedCall&) = delete;
    DelayedCall& operator=(const DelayedCall&) = delete;

    // Runs the callback one interval after the first request; requests while
    // it is pending only replace the argument.
    void schedule(std::int32_t argument);
    // Runs the callback within intervalMs at the latest: a pending run that
    // comes sooner stays, a later one is pulled forward.
    void scheduleWithin(int intervalMs, std::int32_t argument);
    // Runs a pending call now, with its argument; nothing when none is pending.
    void runPendingNow();
    void cancel();

    DelayTimer& timer() { return *m_timer; }

private:
    void onTimerThread(std::function<void()> decision);

    const int interval;
    const Callback callback;
    // Read and written on the timer's thread only.
    std::int32_t argument = 0;
    std::unique_ptr<DelayTimer> m_timer;
};
