/*
 * Finds the generated test scene's areas from a picture's size alone and averages the colour
 * inside one of them.
 */
#include "PhotoRegions.h"

#include <algorithm>

namespace fixededitors_test {

samplegen::SceneLayout layoutOf(const QImage& picture)
{
    return samplegen::sceneLayout(picture.width(), picture.height());
}

QColor meanOf(const QImage& picture, const samplegen::Rect& area)
{
    // Pixels near the border are left out: a 100 by 40 area is inset by 8.
    const samplegen::Rect inner = area.inset(std::min(area.width, area.height) / 5);
    double red = 0, green = 0, blue = 0;
    int count = 0;
    for (int y = inner.y; y < inner.y + inner.height; ++y)
        for (int x = inner.x; x < inner.x + inner.width; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
            ++count;
        }
    // An area with no pixels gives an invalid colour instead of a division by zero.
    if (count == 0)
        return {};
    return QColor::fromRgbF(float(red / count / 255), float(green / count / 255), float(blue / count / 255));
}

} // namespace fixededitors_test
