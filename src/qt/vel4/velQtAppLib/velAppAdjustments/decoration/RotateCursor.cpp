/*
 * Renders the rotate image at a fixed size and turns it into a cursor for one of eight directions.
 */
#include "decoration/RotateCursor.h"

#include "common/Utils.h"

#include <QPixmap>
#include <QTransform>

namespace ui::filter::decoration {

namespace {

constexpr int kCursorSide = 16;
constexpr double kOctantDegrees = 45.0;

} // namespace

QCursor rotateCursor(int octant)
{
    const QPixmap image = common::pixmapFromIcon(kRotateCursorPath, QSize(kCursorSide, kCursorSide));
    const QPixmap turned = image.transformed(QTransform().rotate(octant * kOctantDegrees, Qt::ZAxis));
    // An odd octant widens the pixmap, 16 pixels to about 23, so the hot spot of -1 lets Qt take
    // the centre of the turned image.
    return QCursor(turned, -1, -1);
}

} // namespace ui::filter::decoration
