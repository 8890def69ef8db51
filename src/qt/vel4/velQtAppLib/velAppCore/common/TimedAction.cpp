/*
 * Wraps a single-shot timer whose timeout calls the action; starts and stops are carried out on
 * the timer's thread.
 */
#include "common/TimedAction.h"

#include <QMetaObject>

namespace ui::common {

TimedAction::TimedAction(int intervalMs, bool ignoreWhilePending_, std::function<void()> action_)
    : ignoreWhilePending(ignoreWhilePending_), action(std::move(action_)), timer(std::make_unique<QTimer>())
{
    timer->setInterval(intervalMs);
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [this] { action(); });
}

TimedAction::~TimedAction() = default;

void TimedAction::trigger()
{
    if (ignoreWhilePending && timer->isActive())
        return;
    // Runs at once on the timer's own thread and is posted from another, which needs an event loop
    // there. Starting an active timer restarts it: with 300 ms, triggers at 0 and 200 ms give one
    // run at about 500 ms.
    QMetaObject::invokeMethod(timer.get(), [timer = timer.get()] { timer->start(); }, Qt::AutoConnection);
}

void TimedAction::stop()
{
    QMetaObject::invokeMethod(timer.get(), [timer = timer.get()] { timer->stop(); }, Qt::AutoConnection);
}

bool TimedAction::isPending() const
{
    return timer->isActive();
}

} // namespace ui::common
