/*
 * Merges requests into single timer runs by taking each decision on the thread that owns the
 * timer. The request methods wrap their check and change of the timer in one closure for
 * onTimerThread(), so the argument and the timer need no lock. The timeout then passes the
 * argument stored last to the callback.
 */
#include "filter/DelayedCall.h"

#include <QMetaObject>
#include <utility>

QtDelayTimer::QtDelayTimer()
{
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &DelayTimer::timeout);
}

DelayedCall::DelayedCall(int intervalMs, Callback callback_, std::unique_ptr<DelayTimer> timer)
    : interval(intervalMs), callback(std::move(callback_)),
      m_timer(timer ? std::move(timer) : std::make_unique<QtDelayTimer>())
{
    QObject::connect(
        m_timer.get(), &DelayTimer::timeout, m_timer.get(), [this] { callback(argument); }, Qt::DirectConnection);
}

void DelayedCall::schedule(std::int32_t newArgument)
{
    onTimerThread([this, newArgument] {
        argument = newArgument;
        if (!m_timer->isActive())
            m_timer->start(interval);
    });
}

void DelayedCall::scheduleWithin(int intervalMs, std::int32_t newArgument)
{
    onTimerThread([this, intervalMs, newArgument] {
        // Stored first: a pending run always takes the newest argument.
        argument = newArgument;
        // With 80 ms left, a request for 100 keeps the pending run, while one for 50 restarts the
        // timer at 50.
        if (m_timer->isActive() && m_timer->remainingTime() <= intervalMs)
            return;
        m_timer->start(intervalMs);
    });
}

void DelayedCall::runPendingNow()
{
    onTimerThread([this] {
        if (!m_timer->isActive())
            return;
        // Stopped before the callback runs, so that a request the callback makes itself starts a
        // new run instead of being stopped with the old one.
        m_timer->stop();
        callback(argument);
    });
}

void DelayedCall::cancel()
{
    onTimerThread([this] { m_timer->stop(); });
}

void DelayedCall::onTimerThread(std::function<void()> decision)
{
    // At once on the timer's thread, else queued to it in request order.
    QMetaObject::invokeMethod(m_timer.get(), std::move(decision), Qt::AutoConnection);
}
