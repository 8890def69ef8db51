/*
 * Turns an image's metadata into one translated, comma-separated line for QML. updateExif builds
 * the text on the calling thread and passes it to setExifString on the object's own thread, where
 * it is stored and announced. Parts without a value are left out, so the line can be shorter or
 * empty.
 */
#include "image/ExifController.h"

#include "orv/Exif.h"
#include "orv/Metadata.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QStringList>

namespace ui::image {

namespace {

constexpr const char* kContext = "ui::image::ExifController";

QString tr_(const char* text)
{
    // Translation entries are found under this context and the exact English text, so changing a
    // literal below loses its translation.
    return QCoreApplication::translate(kContext, text);
}

} // namespace

QString ExifController::summarize(const Orv::Metadata::Metadata& metadata, std::optional<QSize> imageSize)
{
    const auto exif = metadata.GetExifRepresentation();
    QStringList parts;
    const auto megapixels = [&parts](unsigned width, unsigned height) {
        // Calculated in floating point, as the product of two large sides can exceed 32 bits. 6000
        // by 4000 gives 24.0 MP.
        const float value = static_cast<float>(width) * 1e-6f * static_cast<float>(height);
        parts << tr_("%1 MP").arg(QString::number(value, 'f', 1));
    };
    const Orv::Value width = exif ? exif->GetValue(Orv::Exif::kMetaDataExifImageWidthKey) : Orv::Value();
    const Orv::Value height = exif ? exif->GetValue(Orv::Exif::kMetaDataExifImageHeightKey) : Orv::Value();
    // Both EXIF sides are needed: with just one present, the image's own size is used instead.
    if (width.IsValid() && height.IsValid())
        megapixels(width.AsUnsignedInt(), height.AsUnsignedInt());
    else if (imageSize && imageSize->width() > 0 && imageSize->height() > 0)
        megapixels(static_cast<unsigned>(imageSize->width()), static_cast<unsigned>(imageSize->height()));
    // The megapixels may already be in the list from the image's size, so it is joined rather than
    // dropped.
    if (!exif)
        return parts.join(QStringLiteral(", "));
    if (const Orv::Value iso = exif->GetValue(Orv::Exif::kMetaDataIsoSpeedRatingKey); iso.IsValid())
        parts << tr_("ISO: %1").arg(iso.AsUnsignedInt());
    if (const Orv::Value maker = exif->GetValue(Orv::Exif::kMetaDataMakerKey); maker.IsValid())
        parts << tr_("Camera Manufacturer: %1").arg(QString::fromStdString(maker.AsString()));
    if (const Orv::Value model = exif->GetValue(Orv::Exif::kMetaDataModelKey); model.IsValid())
        parts << tr_("Camera Model: %1").arg(QString::fromStdString(model.AsString()));
    return parts.join(QStringLiteral(", "));
}

void ExifController::updateExif(const Orv::Metadata::Metadata& metadata, std::optional<QSize> imageSize)
{
    // The text is built before the call is queued, so the metadata need not outlive this function.
    // On the object's own thread the lambda runs at once.
    QMetaObject::invokeMethod(
        this, [this, text = summarize(metadata, imageSize)] { setExifString(text); }, Qt::AutoConnection);
}

void ExifController::setExifString(const QString& text)
{
    // An image with the same summary as the last one causes no signal.
    if (text == summary)
        return;
    summary = text;
    Q_EMIT exifStringChanged(summary);
}

} // namespace ui::image
