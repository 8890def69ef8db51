#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>

namespace ui::window {

// Tells when a window is finished: a frame has been shown while its content
// was ready (as the window says) and no loader or image in it was still
// loading, nor any view still waiting for what it shows. It says so once,
// and logs "Main window finished".
class FinishedWindowWatch : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool contentReady READ isContentReady WRITE setContentReady NOTIFY contentReadyChanged)
    Q_PROPERTY(bool finished READ isFinished NOTIFY finishedChanged)

public:
    explicit FinishedWindowWatch(QObject* parent = nullptr) : QObject(parent) {}

    QQuickWindow* window() const { return m_window.data(); }
    void setWindow(QQuickWindow* window);
    bool isContentReady() const { return contentReady; }
    void setContentReady(bool ready);
    bool isFinished() const { return finished; }

Q_SIGNALS:
    void windowChanged();
    void contentReadyChanged();
    void finishedChanged();

private:
    void frameAboutToBeMade();
    void frameShown();
    void stopWatching();

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection animating;
    QMetaObject::Connection swapped;
    bool contentReady = false;
    // A frame made with everything in place is on its way to the screen.
    bool completeFrameMade = false;
    bool finished = false;
};

} // namespace ui::window
