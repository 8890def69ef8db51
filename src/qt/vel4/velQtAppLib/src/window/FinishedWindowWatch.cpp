#include "FinishedWindowWatch.h"

#include "LoadingItems.h"

#include <QDebug>

namespace ui::window {

void FinishedWindowWatch::setWindow(QQuickWindow* window)
{
    if (m_window == window)
        return;
    stopWatching();
    m_window = window;
    completeFrameMade = false;
    if (window && !finished) {
        animating = connect(window, &QQuickWindow::afterAnimating, this, &FinishedWindowWatch::frameAboutToBeMade);
        // Signalled on the render thread; heard here on the GUI thread.
        swapped = connect(window, &QQuickWindow::frameSwapped, this, &FinishedWindowWatch::frameShown,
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
    if (contentReady && m_window && !anyComing(m_window->contentItem()))
        completeFrameMade = true;
}

void FinishedWindowWatch::frameShown()
{
    if (!completeFrameMade || finished)
        return;
    finished = true;
    stopWatching();
    qInfo() << "Main window finished";
    Q_EMIT finishedChanged();
}

void FinishedWindowWatch::stopWatching()
{
    disconnect(animating);
    disconnect(swapped);
}

} // namespace ui::window
