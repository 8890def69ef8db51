/*
 * Shows progress in an optional popup and lets another thread wait for its completion.
 * onProgressAdded sets the flag under the mutex and wakes the threads in waitFor.
 */
#include "host/UIProgress.h"

#include "window/ProgressBarPopupController.h"

namespace ui {

UIProgress::UIProgress(const QString& label, std::shared_ptr<window::ProgressBarPopupController> popupController)
    : popup(std::move(popupController))
{
    if (popup)
        popup->setText(label);
}

bool UIProgress::waitFor(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex);
    // The predicate covers completion before the wait and spurious wake-ups; false means the limit
    // ran out.
    return completed.wait_for(lock, limit, [this] { return complete; });
}

void UIProgress::onProgressAdded(double)
{
    const double value = ProgressValue();
    if (popup)
        popup->setProgress(static_cast<float>(value));
    if (vel::plugin::logic::isProgressComplete(value)) {
        std::lock_guard lock(mutex);
        complete = true;
        completed.notify_all();
    }
}

} // namespace ui
