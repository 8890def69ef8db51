/*
 * Passes progress and step names on to the popup, if there is one, and wakes the threads blocked
 * in waitFor once the total counts as complete.
 */
#include "window/UIProgress.h"

#include "window/ProgressBarPopupController.h"

#include <QCoreApplication>

namespace ui {

UIProgress::UIProgress(const QString& label, std::shared_ptr<window::ProgressBarPopupController> popupController)
    : text(label), popup(std::move(popupController))
{
}

void UIProgress::SetCurrentStep(const std::string& step)
{
    WaitingProgress::SetCurrentStep(step);
    text = QCoreApplication::translate("QObject", step.c_str());
    if (popup)
        popup->setText(text);
}

bool UIProgress::waitFor(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex);
    return completed.wait_for(lock, limit, [this] { return complete; });
}

void UIProgress::onProgressAdded(double)
{
    const double value = ProgressValue();
    if (popup) {
        popup->setText(text);
        popup->setProgress(static_cast<float>(value));
    }
    if (vel::plugin::logic::isProgressComplete(value)) {
        // Set under the mutex with which waitFor tests the flag, so a completion between its test
        // and its sleep is not missed.
        std::lock_guard lock(mutex);
        complete = true;
        completed.notify_all();
    }
}

} // namespace ui
