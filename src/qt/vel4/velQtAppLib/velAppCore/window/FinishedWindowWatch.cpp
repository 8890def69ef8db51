#include "FinishedWindowWatch.h"

#include "LoadingItems.h"

#include <QDebug>
#include <QMetaProperty>
#include <QQuickItem>

namespace ui::window {

FinishedWindowWatch::~FinishedWindowWatch()
{
    stopWatching();
}

void FinishedWindowWatch::setWindow(QQuickWindow* window)
{
    if (m_window == window)
        return;
    stopWatching();
    m_window = window;
    // A finding about another window's frames counts for nothing here.
    frames = std::make_shared<Frames>();
    if (window && !finished) {
        const std::shared_ptr<Frames> seen = frames;
        connections << connect(window, &QQuickWindow::afterAnimating, this, &FinishedWindowWatch::frameAboutToBeMade);
        // With a render thread the GUI thread waits meanwhile, so the frame
        // synchronised is the one the GUI side has just looked at.
        connections << connect(
            window, &QQuickWindow::afterSynchronizing, this,
            [seen] { seen->completeRendering = seen->completeOnGuiSide.load(); }, Qt::DirectConnection);
        // Heard before the queued call below, for the same swap.
        connections << connect(
            window, &QQuickWindow::frameSwapped, this,
            [seen] {
                if (seen->completeRendering)
                    seen->completeShown = true;
            },
            Qt::DirectConnection);
        // The swap of a frame reaches the GUI thread only after it has begun
        // the next one; which frame was complete is the render side's to say.
        connections << connect(window, &QQuickWindow::frameSwapped, this, &FinishedWindowWatch::frameShown,
                               Qt::QueuedConnection);
    }
    Q_EMIT windowChanged();
}

void FinishedWindowWatch::setContentReady(bool ready)
{
    if (contentReady == ready)
        return;
    contentReady = ready;
    Q_EMIT contentReadyChanged();
}

void FinishedWindowWatch::frameAboutToBeMade()
{
    // Looked at before the frame takes the scene, so that what is found is
    // what the frame shows.
    QQuickItem* coming = contentReady && m_window ? firstComing(m_window->contentItem()) : nullptr;
    frames->completeOnGuiSide = contentReady && m_window && !coming;
    if (coming && awaitsContent(*coming))
        watchWaitingView(coming);
}

void FinishedWindowWatch::watchWaitingView(QQuickItem* view)
{
    if (waitingView == view)
        return;
    disconnect(waitingViewChange);
    waitingView = view;
    const QMetaObject* type = view->metaObject();
    const int index = type->indexOfProperty("loading");
    const QMetaProperty loading = index >= 0 ? type->property(index) : QMetaProperty();
    if (!loading.hasNotifySignal())
        return;
    const int slot = metaObject()->indexOfSlot("requestFrame()");
    waitingViewChange = connect(view, loading.notifySignal(), this, metaObject()->method(slot));
}

void FinishedWindowWatch::requestFrame()
{
    if (m_window && !finished)
        m_window->update();
}

void FinishedWindowWatch::frameShown()
{
    if (finished || !frames->completeShown)
        return;
    finished = true;
    stopWatching();
    qInfo() << "Main window finished";
    Q_EMIT finishedChanged();
}

void FinishedWindowWatch::stopWatching()
{
    for (const QMetaObject::Connection& connection : std::as_const(connections))
        disconnect(connection);
    connections.clear();
    disconnect(waitingViewChange);
    waitingView = nullptr;
}

} // namespace ui::window
