#pragma once

#include "common/RelativeProgress.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace ui::window {
class ProgressBarPopupController;
}

namespace ui {

// A progress that drives the progress popup while it runs and that another
// thread can wait for, for a limited time. The label reaches the popup with
// the first increment; a named step replaces it.
class UIProgress : public vel::plugin::logic::WaitingProgress {
public:
    UIProgress(const QString& label, std::shared_ptr<window::ProgressBarPopupController> popup);

    // False when the operation did not complete within the limit.
    bool waitFor(std::chrono::milliseconds limit);

    void SetCurrentStep(const std::string& step) override;

protected:
    void onProgressAdded(double amount) override;

private:
    // Written and read only by the thread that reports the progress.
    QString text;
    std::shared_ptr<window::ProgressBarPopupController> popup;
    std::mutex mutex;
    std::condition_variable completed;
    bool complete = false;
};

} // namespace ui
