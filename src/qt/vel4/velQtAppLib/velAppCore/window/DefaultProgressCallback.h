#pragma once

#include "common/DeleteQueued.h"

#include <QTimer>
#include <memory>
#include <mutex>

namespace ui::window {

class ProgressBarPopupController;

// The progress callback of a render: shows the non-modal progress bar only
// when the render has not completed within a second, and hides it when it
// completes. Copies share one state. Built on the thread whose event loop
// runs its timer (the GUI thread); called from any thread.
class DefaultProgressCallback {
public:
    static constexpr int kShowDelayMs = 1000;

    // Without a popup the callback does nothing.
    explicit DefaultProgressCallback(const std::shared_ptr<ProgressBarPopupController>& popup);

    // Only the completed fraction counts, and only once it is 1 (within 1e-6).
    void operator()(double added, double fraction) const;

private:
    struct Impl {
        explicit Impl(std::shared_ptr<ProgressBarPopupController> popup);
        ~Impl();
        std::shared_ptr<ProgressBarPopupController> popup;
        // Null once the bar was shown or the render completed.
        ui::common::UniqueDeleteQueued<QTimer> timer;
        std::mutex mutex;
    };

    static void onTimeout(const std::weak_ptr<Impl>& state);

    std::shared_ptr<Impl> impl;
};

} // namespace ui::window
