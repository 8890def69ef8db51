#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <optional>

namespace Orv::Metadata {
class Metadata;
}

namespace ui::image {

// The bottom panel's one-line EXIF summary of the loaded image: size in
// megapixels, ISO, camera maker and model.
class ExifController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString exifString READ exifString NOTIFY exifStringChanged)

public:
    using QObject::QObject;

    // Callable from a loading thread: the summary is stored and announced on
    // this object's thread. The image's own size gives the megapixels where
    // the EXIF does not hold them (most TIFF files).
    virtual void updateExif(const Orv::Metadata::Metadata& metadata, std::optional<QSize> imageSize = std::nullopt);
    QString exifString() const { return summary; }

Q_SIGNALS:
    void exifStringChanged(QString exifString);

protected:
    // The summary of the metadata's EXIF, the megapixels from the image's
    // size where the EXIF lacks them; empty when there is nothing to say.
    static QString summarize(const Orv::Metadata::Metadata& metadata, std::optional<QSize> imageSize);

private:
    void setExifString(const QString& text);

    QString summary;
};

} // namespace ui::image
