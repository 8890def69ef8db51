#pragma once

#include "velControls/PopupContent.h"

#include <QObject>
#include <QReadWriteLock>
#include <QSet>
#include <QString>
#include <atomic>
#include <deque>

class QQmlEngine;
class QSettings;

namespace ui::velControls {

// The process-wide queue of modal popups: shows one content at a time through
// the QML popup window and answers each exactly once. Any thread may add a
// content; the queue itself runs on the GUI thread.
class PopupController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(ui::velControls::PopupContent* content READ getContent NOTIFY contentChanged)

public:
    static PopupController& instance();

    // Takes ownership: shows, queues, answers at once or discards the content.
    void showPopup(PopupContent* content);
    // Ends the shown content with a button number or role, unless it refuses the button.
    Q_INVOKABLE void close(int button);
    // The content being shown (the head of the queue); null with a warning when there is none.
    PopupContent* getContent() const;
    bool isVisible() const;
    void setVisible(bool visible);
    // While disabled, every content is answered at once with its first button.
    void setEnabled(bool enabled);
    // False while nobody sees the popups (a run without window).
    bool isEnabled() const { return enabled; }
    // The store of the show-again choices; not owned.
    void setSettings(QSettings* settings);
    void registerContextProperty(QQmlEngine* engine, const QString& name);
    bool isEmpty() const;

Q_SIGNALS:
    void visibleChanged(bool visible);
    void contentChanged();

private:
    PopupController() = default;
    void showNext();
    // At the application's end: the contents still queued go unanswered.
    static void discardQueued();

    mutable QReadWriteLock lock;
    std::deque<PopupContent*> queue;
    std::atomic<QSettings*> settings{nullptr};
    bool visible = false;
    std::atomic<bool> enabled{true};
    QSet<QString> queuedIds;
};

} // namespace ui::velControls
