#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <atomic>
#include <memory>

class QQuickItem;

namespace ui::window {

// Tells when a window is finished: a frame has been shown while its content
// was ready (as the window says) and no loader or image in it was still
// loading, nor any view still waiting for what it shows. It says so once,
// and logs "Main window finished", after that frame's own swap.
class FinishedWindowWatch : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool contentReady READ isContentReady WRITE setContentReady NOTIFY contentReadyChanged)
    Q_PROPERTY(bool finished READ isFinished NOTIFY finishedChanged)

public:
    explicit FinishedWindowWatch(QObject* parent = nullptr) : QObject(parent) {}
    ~FinishedWindowWatch() override;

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
    // What the frames of the window tell, written on the GUI thread and on
    // the render thread (one and the same with a render loop of the GUI
    // thread). Frame by frame: the GUI side finds it complete or not before
    // it is synchronised, the render side takes that finding with the scene
    // and keeps it for the swap of the frame it synchronised.
    struct Frames {
        std::atomic<bool> completeOnGuiSide{false};
        std::atomic<bool> completeRendering{false};
        std::atomic<bool> completeShown{false};
    };

    void frameAboutToBeMade();
    void frameShown();
    // A view that stops waiting need not change what the window shows: it
    // is given a frame of its own, in which it is looked at again.
    void watchWaitingView(QQuickItem* view);
    Q_SLOT void requestFrame();
    void stopWatching();

    QPointer<QQuickWindow> m_window;
    std::shared_ptr<Frames> frames = std::make_shared<Frames>();
    QList<QMetaObject::Connection> connections;
    QPointer<QQuickItem> waitingView;
    QMetaObject::Connection waitingViewChange;
    bool contentReady = false;
    bool finished = false;
};

} // namespace ui::window
