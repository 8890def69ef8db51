#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSet>
#include <algorithm>
#include <cstdlib>

namespace testsupport {

// The spread of grey levels over an area: a photograph has many, a plain fill one.
inline int greyLevels(const QImage& picture, const QRect& area)
{
    QSet<int> levels;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            levels.insert(qGray(picture.pixel(x, y)));
    return static_cast<int>(levels.size());
}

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

// The mean colour of the picture's rectangle.
inline QColor meanColor(const QImage& image, const QRect& cell)
{
    long red = 0, green = 0, blue = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red();
            green += c.green();
            blue += c.blue();
        }
    }
    const long n = static_cast<long>(cell.width()) * cell.height();
    return QColor(static_cast<int>(red / n), static_cast<int>(green / n), static_cast<int>(blue / n));
}

// The largest difference of a channel between the mean colours of the two
// pictures' cells, on a grid of columns x rows over the area of both.
inline int largestCellDifference(const QImage& a, const QImage& b, const QRect& area, int columns, int rows)
{
    int largest = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QRect cell(area.x() + column * area.width() / columns, area.y() + row * area.height() / rows,
                             area.width() / columns, area.height() / rows);
            const QColor p = meanColor(a, cell);
            const QColor q = meanColor(b, cell);
            largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                std::abs(p.blue() - q.blue())});
        }
    }
    return largest;
}

} // namespace testsupport
