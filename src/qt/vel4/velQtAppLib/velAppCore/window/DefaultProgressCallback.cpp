/*
 * Lets a one-shot timer and the completion of a render compete under one mutex. The timer pointer
 * records the outcome: whichever side finds it set clears it, so a completion that comes first
 * prevents the bar, and a later one hides it.
 */
#include "window/DefaultProgressCallback.h"

#include "window/ProgressBarPopupController.h"

#include <cmath>

namespace ui::window {

DefaultProgressCallback::Impl::Impl(std::shared_ptr<ProgressBarPopupController> popup_)
    : popup(std::move(popup_)), timer(ui::common::makeUniqueDeleteQueued<QTimer>())
{
}

DefaultProgressCallback::Impl::~Impl()
{
    // The bar may have been shown by a render that never reported completion.
    if (popup && !timer)
        popup->hideUnlessModal();
}

DefaultProgressCallback::DefaultProgressCallback(const std::shared_ptr<ProgressBarPopupController>& popup)
{
    if (!popup)
        return;
    impl = std::make_shared<Impl>(popup);
    QTimer* const timer = impl->timer.get();
    // The connection belongs to the timer, which Impl owns; a shared pointer captured here would
    // make the state keep itself alive.
    const std::weak_ptr<Impl> state = impl;
    QObject::connect(
        timer, &QTimer::timeout, timer, [state] { onTimeout(state); }, Qt::DirectConnection);
    timer->setSingleShot(true);
    timer->start(kShowDelayMs);
}

void DefaultProgressCallback::onTimeout(const std::weak_ptr<Impl>& weak)
{
    const std::shared_ptr<Impl> state = weak.lock();
    if (!state)
        return;
    std::lock_guard lock(state->mutex);
    if (!state->timer)
        return;
    state->popup->showNonModal(true);
    state->timer.reset();
}

void DefaultProgressCallback::operator()(double, double fraction) const
{
    if (std::abs(fraction - 1.0) >= 1e-6 || !impl)
        return;
    std::lock_guard lock(impl->mutex);
    if (impl->timer) {
        // Completed in time: the bar is never shown.
        impl->timer.reset();
        return;
    }
    // A repeated completion report also ends here, since the first has cleared the timer.
    impl->popup->hideUnlessModal();
}

} // namespace ui::window
