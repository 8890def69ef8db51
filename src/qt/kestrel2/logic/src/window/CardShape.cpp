/*
 * Gives a window a hexagonal mask when it is shown on X11 without compositing; on other platforms
 * it does nothing.
 */
#include "window/CardShape.h"

#include "window/X11Connection.h"

#include <QGuiApplication>
#include <QPolygon>
#include <QRegion>
#include <QWindow>

namespace {

// The hexagon with pointed top and bottom that fills the card's width.
QRegion hexagon(const QSize& size)
{
    // A size of 200 by 240 gives the corners (100,0), (200,60), (200,180), (100,240), (0,180) and
    // (0,60).
    const int w = size.width(), h = size.height();
    return QRegion(QPolygon({QPoint(w / 2, 0), QPoint(w, h / 4), QPoint(w, h - h / 4), QPoint(w / 2, h),
                             QPoint(0, h - h / 4), QPoint(0, h / 4)}));
}

} // namespace

void shapeAsHexagonWithoutCompositing(QWindow* window)
{
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // Compositing is asked about at each show, as it can change meanwhile.
    QObject::connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
        if (visible && !window->size().isEmpty() && !X11Connection::instance().compositing())
            window->setMask(hexagon(window->size()));
    });
}
