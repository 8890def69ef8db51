/*
 * Gives a window's area in Qt's logical pixels, falling back to Qt's own geometry when the X
 * server reports no frame.
 */
#include "window/HostWindowFrame.h"

#include "window/X11Connection.h"

#include <QWindow>

QRect hostWindowFrame(const QWindow& window)
{
    if (window.type() != Qt::ForeignWindow)
        return window.geometry();
    const std::optional<QRect> frame = X11Connection::instance().windowFrame(window.winId());
    if (!frame)
        return window.geometry();
    // The window system counts device pixels.
    const qreal ratio = window.devicePixelRatio() > 0 ? window.devicePixelRatio() : 1.0;
    // With a ratio of 2, a corner at 101 becomes 51, rounded from 50.5.
    return {QPoint(qRound(frame->x() / ratio), qRound(frame->y() / ratio)),
            QSize(qRound(frame->width() / ratio), qRound(frame->height() / ratio))};
}
