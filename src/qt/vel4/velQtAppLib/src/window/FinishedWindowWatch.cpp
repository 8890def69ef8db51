#include "window/FinishedWindowWatch.h"

#include "window/LoadingItems.h"

#include <QQuickItem>

namespace ui::window {

void FinishedWindowWatch::setWindow(QQuickWindow* window)
{
    if (window == watched)
        return;
    disconnect(frames);
    watched = window;
    // Swaps are signalled on the render thread; the items are looked at here.
    if (watched && !finished)
        frames = connect(watched, &QQuickWindow::frameSwapped, this, &FinishedWindowWatch::onFrameShown,
                         Qt::QueuedConnection);
    Q_EMIT windowChanged();
    requestFrame();
}

void FinishedWindowWatch::setSettled(bool value)
{
    if (value == settled)
        return;
    settled = value;
    Q_EMIT settledChanged();
    requestFrame();
}

void FinishedWindowWatch::onFrameShown()
{
    if (finished || !settled || !watched || anyLoadingBelow(watched->contentItem(), this, "requestFrame()"))
        return;
    finished = true;
    disconnect(frames);
    Q_EMIT finishedChanged();
}

void FinishedWindowWatch::requestFrame()
{
    if (watched && !finished)
        watched->update();
}

} // namespace ui::window
