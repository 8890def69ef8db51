#pragma once

// A drag over the main window as a hand gives it: moves with the button
// held and the events run between them, and whether the preview shows the
// newest output it was given.

#include "image/PixmapImageProvider.h"

#include <testsupport/QuickItems.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <functional>

namespace benchsupport {

inline QPointF centreOf(const QQuickItem* item)
{
    return item->mapToScene({item->width() / 2, item->height() / 2});
}

// A move with the left button held, delivered at once.
inline void moveHeld(QQuickWindow* window, QPointF at)
{
    QMouseEvent event(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &event);
}

// Runs the events for that long.
inline void runEventsFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// True while the preview's picture is the provider's newest output, loaded.
inline std::function<bool()> showsNewestOutput(QQuickWindow* window, ui::image::PixmapImageProvider* provider)
{
    QQuickItem* output = testsupport::findItem(window->contentItem(), QStringLiteral("ImagePreviewOutputSection"));
    return [output, provider] {
        QQuickItem* image = output ? testsupport::findItem(output, QStringLiteral("VelImage")) : nullptr;
        return image && image->property("status").toInt() == 1
               && image->property("source").toUrl() == QUrl(provider->output());
    };
}

} // namespace benchsupport
