#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace testsupport {

// The rows of a main window's menu bar and the toolbar under it in a
// screenshot: from the top, down to the first row whose left edge shows the
// window's background.
inline int menuBarBottom(const QImage& shot, const QColor& background)
{
    int y = 0;
    while (y < shot.height() && shot.pixelColor(0, y) != background)
        ++y;
    return y;
}

// The strip under the preview of a main window's screenshot: the bottom
// panel with the file name (Geometry.bottomPanelHeight).
constexpr int kBottomPanelHeight = 34;

// The smallest rectangle holding every pixel from row `top` to the row
// before `bottom` (by default the last one) that is not the background.
inline QRect contentRect(const QImage& shot, const QColor& background, int top, int bottom = -1)
{
    QRect rect;
    const int end = bottom < 0 ? shot.height() : bottom;
    for (int y = top; y < end; ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixelColor(x, y) != background)
                rect |= QRect(x, y, 1, 1);
        }
    }
    return rect;
}

} // namespace testsupport
