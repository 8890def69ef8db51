#include "common/ColorPickerCursor.h"

#include "common/Utils.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ui::common {

namespace {

constexpr int kIconSide = 26;

QPen ringPen(const QColor& color)
{
    return QPen(QBrush(color), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

QCursor makeColorPickerCursor(int radius)
{
    const QPixmap icon =
        pixmapFromIcon(QStringLiteral(":/app/res/images/color-picker/cursor.svg"), QSize(kIconSide, kIconSide));
    // Below 2 the pipette alone, its tip on the hot spot.
    if (radius <= 1)
        return QCursor(icon, 0, kIconSide - 1);
    // The pipette's corner overlaps the circle's bounding box by c, where the ring leaves it.
    const int c = static_cast<int>(std::ceil(radius * 0.2928932188134524));
    const int e = c + 1;
    const int s = std::max(kIconSide - e, 0);
    const int d = 2 * radius;
    QImage image(d + 4 + s, d + 4 + s, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(ringPen(QColor(8, 9, 13)));
        painter.drawEllipse(QRect(2, s + 2, d, d));
        if (radius > 4) {
            painter.setPen(ringPen(QColor(255, 255, 255, 153)));
            painter.drawEllipse(QRect(4, s + 4, d - 4, d - 4));
        }
        painter.drawPixmap(QPoint(d - e, std::max(e - kIconSide, 0)), icon);
    }
    return QCursor(QPixmap::fromImage(image), radius + 2, radius + 2 + s);
}

} // namespace ui::common
