#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace testsupport {

// The rows of a main window's menu bar in a screenshot: from the top, down
// to the first row whose left edge shows the window's background.
inline int menuBarBottom(const QImage& shot, const QColor& background)
{
    int y = 0;
    while (y < shot.height() && shot.pixelColor(0, y) != background)
        ++y;
    return y;
}

// The smallest rectangle holding every pixel below `top` that is not the
// background.
inline QRect contentRect(const QImage& shot, const QColor& background, int top)
{
    QRect rect;
    for (int y = top; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixelColor(x, y) != background)
                rect |= QRect(x, y, 1, 1);
        }
    }
    return rect;
}

} // namespace testsupport
