#include "velControls/PopupController.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace ui::velControls {

PopupController& PopupController::instance()
{
    static PopupController* const controller = [] {
        auto* made = new PopupController;
        // The first caller may be a pool thread without an event loop; the
        // queue's announcements must reach the GUI thread that shows popups.
        if (const QCoreApplication* application = QCoreApplication::instance())
            made->moveToThread(application->thread());
        return made;
    }();
    return *controller;
}

void PopupController::showPopup(PopupContent* content)
{
    std::unique_ptr<PopupContent> owned(content);
    if (!owned)
        return;
    {
        std::lock_guard lock(mutex);
        for (const auto& queued : queue) {
            if (queued->text() == owned->text())
                return;
        }
        // Contents made on a worker thread are handed to the GUI thread.
        owned->moveToThread(thread());
        queue.push_back(std::move(owned));
    }
    QMetaObject::invokeMethod(this, [this] { Q_EMIT popupQueued(); }, Qt::QueuedConnection);
}

std::unique_ptr<PopupContent> PopupController::takeNext()
{
    std::lock_guard lock(mutex);
    if (queue.empty())
        return nullptr;
    auto next = std::move(queue.front());
    queue.pop_front();
    return next;
}

std::size_t PopupController::pendingCount() const
{
    std::lock_guard lock(mutex);
    return queue.size();
}

} // namespace ui::velControls
