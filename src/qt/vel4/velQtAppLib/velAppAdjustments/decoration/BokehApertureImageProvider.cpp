/*
 * Parses a semicolon-separated id into aperture parameters, has the engine draw them to fit the
 * requested size and wraps the pixels in a QImage without copying them. The image takes over the
 * engine's picture, and releasePicture frees it once the last QImage sharing the buffer is gone.
 */
#include "decoration/BokehApertureImageProvider.h"

#include "image/ApertureShapeColor.h"

#include <orv/ColorSpace.h>
#include <orvengine/Aperture.h>

#include <algorithm>

namespace ui::image {

namespace {

void releasePicture(void* picture)
{
    delete static_cast<Orv::PixelData*>(picture);
}

} // namespace

BokehApertureImageProvider::BokehApertureImageProvider() : QQuickImageProvider(QQmlImageProviderBase::Image) {}

QImage BokehApertureImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QStringList parts = id.split(QLatin1Char(';'));
    // A missing part reads as 0, so "0;0;0" gives scale 0 and level 0.
    const auto part = [&parts](int index) { return index < parts.size() ? parts[index] : QString(); };
    Orv::VelBokehApertureParams params;
    params.type = part(0).toInt(nullptr, 10);
    params.rotation = part(1).toFloat();
    params.parameter = part(2).toFloat();
    const double scale = part(3).toDouble();

    // An unset size of -1 by -1 gives half 0 and thus a null image, with *size left unwritten. A
    // 200 by 100 request gives half 50, margin 17 and 33 for the rest.
    const int half = std::min(requestedSize.width(), requestedSize.height()) / 2;
    if (half < 1)
        return {};
    const int margin = static_cast<int>(half * 0.35);
    // Scale 1 gives level 5; from scale 2 upwards it stays at 10.
    const int level = std::clamp(static_cast<int>(scale * 5), 0, 10);
    std::unique_ptr<Orv::PixelData> picture =
        Orv::VelGetApertureImage(params, half - margin, margin, level, kApertureShapeColor, 0.0f);
    if (!picture)
        return {};
    if (size)
        *size = QSize(picture->Width(), picture->Height());
    Orv::PixelData* pixels = picture.release();
    return QImage(pixels->Buffer(), pixels->Width(), pixels->Height(), pixels->RowBytes(),
                  QImage::Format_RGBA8888_Premultiplied, releasePicture, pixels);
}

} // namespace ui::image
