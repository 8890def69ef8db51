#pragma once

#include "velControls/PopupContent.h"

#include <QObject>
#include <deque>
#include <memory>
#include <mutex>

namespace ui::velControls {

// The process-wide queue of popups waiting to be shown; any thread may add one.
class PopupController : public QObject {
    Q_OBJECT

public:
    static PopupController& instance();

    // Takes ownership; a content whose text is already queued is dropped.
    void showPopup(PopupContent* content);
    // The next content to show, or null; the caller owns it.
    std::unique_ptr<PopupContent> takeNext();
    std::size_t pendingCount() const;

Q_SIGNALS:
    void popupQueued();

private:
    PopupController() = default;

    mutable std::mutex mutex;
    std::deque<std::unique_ptr<PopupContent>> queue;
};

} // namespace ui::velControls
