#include "PlaceholderImage.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <cstdint>

namespace placeholders {

namespace {

const QColor kTile(0x41, 0x41, 0x41);
const QColor kFrame(0x97, 0x97, 0x97);

// FNV-1a over the UTF-8 path: stable across runs and machines.
std::uint32_t pathHash(const QString& path)
{
    std::uint32_t hash = 2166136261u;
    for (const char byte : path.toUtf8()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    return hash;
}

QColor accentColour(const QString& path)
{
    return QColor::fromHsv(static_cast<int>(pathHash(path) % 360), 150, 224);
}

QImage rasterPlaceholder(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, kTile);
    gradient.setColorAt(1, accentColour(path).darker(180));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(kFrame, 1));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.setPen(QPen(accentColour(path), std::max(1, std::min(size.width(), size.height()) / 16)));
    painter.drawLine(image.rect().topLeft(), image.rect().bottomRight());
    painter.drawLine(image.rect().bottomLeft(), image.rect().topRight());
    return image;
}

} // namespace

QByteArray svgPlaceholder(const QString& path, QSize size)
{
    const int w = size.width();
    const int h = size.height();
    const double radius = std::min(w, h) / 6.0;
    const QString text =
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n"
                       "  <rect x=\"0.5\" y=\"0.5\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\" stroke=\"%7\"/>\n"
                       "  <circle cx=\"%8\" cy=\"%9\" r=\"%10\" fill=\"%11\"/>\n"
                       "</svg>\n")
            .arg(w)
            .arg(h)
            .arg(w - 1)
            .arg(h - 1)
            .arg(radius)
            .arg(kTile.name(), kFrame.name())
            .arg(w / 2.0)
            .arg(h / 2.0)
            .arg(std::min(w, h) / 4.0)
            .arg(accentColour(path).name());
    return text.toUtf8();
}

bool writePlaceholder(const QString& path, QSize size, const QString& file)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (path.endsWith(QStringLiteral(".svg"))) {
        if (out.write(svgPlaceholder(path, size)) < 0)
            return false;
    } else {
        const char* format = path.endsWith(QStringLiteral(".png")) ? "PNG" : "JPG";
        if (!rasterPlaceholder(path, size).save(&out, format, 90))
            return false;
    }
    return out.commit();
}

} // namespace placeholders
