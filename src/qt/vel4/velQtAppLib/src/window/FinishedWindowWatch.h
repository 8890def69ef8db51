#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

namespace ui::window {

// Says when a window is finished: a frame has been shown while what the
// window itself waits for holds (`settled`: its photograph shown, no
// progress) and no loader or image of the window is still loading. Once
// finished it stays so and watches no more.
class FinishedWindowWatch : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool settled READ isSettled WRITE setSettled NOTIFY settledChanged)
    Q_PROPERTY(bool finished READ isFinished NOTIFY finishedChanged)

public:
    explicit FinishedWindowWatch(QObject* parent = nullptr) : QObject(parent) {}

    QQuickWindow* window() const { return watched; }
    void setWindow(QQuickWindow* window);
    bool isSettled() const { return settled; }
    void setSettled(bool settled);
    bool isFinished() const { return finished; }

Q_SIGNALS:
    void windowChanged();
    void settledChanged();
    void finishedChanged();

private:
    void onFrameShown();
    // Another frame, after which onFrameShown looks again: the end of a
    // hidden item's load draws none of its own.
    Q_INVOKABLE void requestFrame();

    QPointer<QQuickWindow> watched;
    QMetaObject::Connection frames;
    bool settled = false;
    bool finished = false;
};

} // namespace ui::window
