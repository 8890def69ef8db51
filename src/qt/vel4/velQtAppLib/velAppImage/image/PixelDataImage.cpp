/*
 * Gives the engine's pixel buffer to Qt either as a view that shares the memory or as a scaled
 * copy with its own pixels. toQImage chains the two: it wraps the buffer, draws the wrap through
 * scaledCopy and lets it go.
 */
#include "image/PixelDataImage.h"

#include "orv/PixelData.h"

#include <QDebug>
#include <QPainter>

namespace ui::image {

namespace {

using Share = std::shared_ptr<const Orv::PixelData>;

// Half away from zero, in single precision.
int roundedSide(float side)
{
    return static_cast<int>(side >= 0.0f ? side + 0.5f : side - 0.5f);
}

void releaseShare(void* share)
{
    // Drops one share; the pixel data goes only when no other share is left.
    delete static_cast<Share*>(share);
}

} // namespace

QImage wrapPixelData(const Share& pixelData)
{
    if (!pixelData || pixelData->Status != Orv::kPixelDataStatusOk)
        return {};
    // A share on the heap travels with the image as the cleanup argument, so the buffer lives
    // until the last QImage using it is gone.
    auto* share = new Share(pixelData);
    QImage wrapped(pixelData->Buffer(), pixelData->Width(), pixelData->Height(), pixelData->RowBytes(),
                   QImage::Format_RGB888, releaseShare, share);
    // Qt keeps no cleanup function for an image it could not make.
    if (wrapped.isNull())
        delete share;
    return wrapped;
}

QImage toQImage(const Share& pixelData, float scale)
{
    if (!pixelData) {
        qWarning() << "Can not convert, because of empty data.";
        return {};
    }
    const QImage wrapped = wrapPixelData(pixelData);
    if (wrapped.isNull())
        return {};
    return scaledCopy(wrapped, QRect(QPoint(0, 0), wrapped.size()), scale, scale);
}

QImage scaledCopy(const QImage& source, const QRect& rect, float horizontal, float vertical)
{
    // A width of 101 at a factor of 0.5 is 50.5 and rounds to 51.
    const int width = roundedSide(static_cast<float>(rect.width()) * horizontal);
    const int height = roundedSide(static_cast<float>(rect.height()) * vertical);
    // Unscaled, the smooth draw is a plain copy of the rows.
    if (width == rect.width() && height == rect.height() && source.rect().contains(rect))
        return source.copy(rect);
    QImage copy(width, height, source.format());
    if (copy.isNull())
        return copy;
    QPainter painter(&copy);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, width, height), source, rect);
    return copy;
}

} // namespace ui::image
