/*
 * Builds a one-line summary from an image's EXIF values and publishes it as a property. updateExif
 * makes the text on the calling thread and hands it to setExifString on the object's own thread,
 * so the stored summary is changed only there.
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
    // Translations are looked up under this context, so the texts must be catalogued under the
    // same name.
    return QCoreApplication::translate(kContext, text);
}

} // namespace

QString ExifController::summarize(const Orv::Metadata::Metadata& metadata)
{
    const auto exif = metadata.GetExifRepresentation();
    if (!exif)
        return {};
    QStringList parts;
    const Orv::Value width = exif->GetValue(Orv::Exif::kMetaDataExifImageWidthKey);
    const Orv::Value height = exif->GetValue(Orv::Exif::kMetaDataExifImageHeightKey);
    // Megapixels need both sides; with one missing, the part is left out.
    if (width.IsValid() && height.IsValid()) {
        // A 6000 by 4000 image gives 24.0 MP. Multiplying as floats avoids overflowing an unsigned
        // product.
        const float megapixels = static_cast<float>(width.AsUnsignedInt()) * 1e-6f *
                                 static_cast<float>(height.AsUnsignedInt());
        parts << tr_("%1 MP").arg(QString::number(megapixels, 'f', 1));
    }
    if (const Orv::Value iso = exif->GetValue(Orv::Exif::kMetaDataIsoSpeedRatingKey); iso.IsValid())
        parts << tr_("ISO: %1").arg(iso.AsUnsignedInt());
    if (const Orv::Value maker = exif->GetValue(Orv::Exif::kMetaDataMakerKey); maker.IsValid())
        parts << tr_("Camera Manufacturer: %1").arg(QString::fromStdString(maker.AsString()));
    if (const Orv::Value model = exif->GetValue(Orv::Exif::kMetaDataModelKey); model.IsValid())
        parts << tr_("Camera Model: %1").arg(QString::fromStdString(model.AsString()));
    // Missing values added no part, so no stray separators appear.
    return parts.join(QStringLiteral(", "));
}

void ExifController::updateExif(const Orv::Metadata::Metadata& metadata)
{
    // The capture runs summarize at once, so the metadata need not outlive this call. On the
    // object's own thread the setter runs directly, otherwise it is queued, and Qt drops it if the
    // object is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, text = summarize(metadata)] { setExifString(text); }, Qt::AutoConnection);
}

void ExifController::setExifString(const QString& text)
{
    // An image with the same summary causes no signal.
    if (text == summary)
        return;
    summary = text;
    Q_EMIT exifStringChanged(summary);
}

} // namespace ui::image
