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
#include <QTest>
#include <QUrl>
#include <functional>

namespace benchsupport {

inline QPointF centreOf(const QQuickItem* item)
{
    return item->mapToScene({item->width() / 2, item->height() / 2});
}

// The item the finder gives once it is at the same place in two checks
// after each other (a section opening moves what it holds); null when none
// comes to rest within the wait.
inline QQuickItem* resting(const std::function<QQuickItem*()>& find, int milliseconds = 120000)
{
    QQuickItem* found = nullptr;
    QPointF last(-1, -1);
    const bool still = QTest::qWaitFor(
        [&] {
            found = find();
            if (!found)
                return false;
            const QPointF now = centreOf(found);
            const bool same = now == last;
            last = now;
            return same;
        },
        milliseconds);
    return still ? found : nullptr;
}

// Runs the events until the count of shown final renders stays still for
// 400 ms: renders already under way at the last move may land first, and the
// last one to show is the one of the last move.
inline void untilLastFinalShown(const int& shown)
{
    int seen = shown;
    while (QTest::qWaitFor([&] { return shown != seen; }, 400))
        seen = shown;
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
