#include "velControls/PopupController.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QThread>
#include <memory>
#include <utility>

namespace ui::velControls {

PopupController& PopupController::instance()
{
    // Never destroyed; contents still queued when the application ends are
    // deleted unanswered.
    static PopupController* const controller = [] {
        auto* made = new PopupController;
        // The first caller may be a pool thread without an event loop; the
        // queue belongs to the GUI thread that shows popups.
        if (const QCoreApplication* application = QCoreApplication::instance()) {
            made->moveToThread(application->thread());
            qAddPostRoutine(&PopupController::discardQueued);
        }
        return made;
    }();
    return *controller;
}

void PopupController::discardQueued()
{
    PopupController& popups = instance();
    std::deque<PopupContent*> left;
    {
        QWriteLocker locker(&popups.lock);
        left.swap(popups.queue);
        popups.queuedIds.clear();
        popups.visible = false;
    }
    for (PopupContent* content : left)
        delete content;
}

void PopupController::showPopup(PopupContent* content)
{
    if (!content)
        return;
    if (QThread::currentThread() != thread()) {
        // The callbacks touch GUI objects, also those of a content answered at
        // once, and a content deletes itself through its thread's event loop.
        content->moveToThread(thread());
        // Should the application end before the call is delivered, the
        // dropped call deletes the content instead of leaking it.
        struct Undelivered {
            explicit Undelivered(PopupContent* held) : content(held) {}
            Undelivered(const Undelivered&) = delete;
            Undelivered& operator=(const Undelivered&) = delete;
            ~Undelivered() { delete content; }
            PopupContent* content;
        };
        auto held = std::make_shared<Undelivered>(content);
        QMetaObject::invokeMethod(
            this, [this, held] { showPopup(std::exchange(held->content, nullptr)); }, Qt::QueuedConnection);
        return;
    }
    if (!enabled) {
        // Nothing was asked, so a stored choice stays as it is.
        content->answer(nullptr, PopupContent::DEFAULT_OK_BUTTON);
        return;
    }
    QSettings* store = settings;
    if (!content->shouldBeShown(store)) {
        content->answer(store, PopupContent::DEFAULT_OK_BUTTON);
        return;
    }
    {
        QWriteLocker locked(&lock);
        const QString id = content->popupId();
        if (!id.isEmpty()) {
            if (queuedIds.contains(id)) {
                locked.unlock();
                content->deleteLater();
                return;
            }
            queuedIds.insert(id);
        }
        queue.push_back(content);
    }
    showNext();
}

void PopupController::showNext()
{
    {
        QWriteLocker locked(&lock);
        if (queue.empty() || visible)
            return;
        visible = true;
    }
    Q_EMIT visibleChanged(true);
    Q_EMIT contentChanged();
}

void PopupController::close(int button)
{
    PopupContent* head = nullptr;
    bool hidden = false;
    {
        QWriteLocker locked(&lock);
        if (queue.empty() || !queue.front()->canClose(button))
            return;
        if (visible) {
            visible = false;
            hidden = true;
        }
        head = queue.front();
        if (const QString id = head->popupId(); !id.isEmpty())
            queuedIds.remove(id);
        queue.pop_front();
    }
    if (hidden)
        Q_EMIT visibleChanged(false);
    head->answer(settings, button);
    showNext();
}

PopupContent* PopupController::getContent() const
{
    QReadLocker locked(&lock);
    if (queue.empty()) {
        qWarning() << "Request of content for non-existing popup. Popup queue is empty!";
        return nullptr;
    }
    return queue.front();
}

bool PopupController::isVisible() const
{
    QReadLocker locked(&lock);
    return visible;
}

void PopupController::setVisible(bool value)
{
    {
        QWriteLocker locked(&lock);
        if (visible == value)
            return;
        visible = value;
    }
    Q_EMIT visibleChanged(value);
}

void PopupController::setEnabled(bool value)
{
    enabled = value;
}

void PopupController::setSettings(QSettings* value)
{
    settings = value;
}

void PopupController::registerContextProperty(QQmlEngine* engine, const QString& name)
{
    qmlRegisterUncreatableType<PopupContent>("PopupButtonRoles", 1, 0, "PopupButtonRoles",
                                             QStringLiteral("Can not create PopupButtonRoles in QML"));
    engine->rootContext()->setContextProperty(name, this);
}

bool PopupController::isEmpty() const
{
    QReadLocker locked(&lock);
    return queue.empty();
}

} // namespace ui::velControls
