#pragma once

#include <QObject>
#include <QString>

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
    // this object's thread.
    virtual void updateExif(const Orv::Metadata::Metadata& metadata);
    QString exifString() const { return summary; }

Q_SIGNALS:
    void exifStringChanged(QString exifString);

protected:
    // The summary of the metadata's EXIF; empty without EXIF.
    static QString summarize(const Orv::Metadata::Metadata& metadata);

private:
    void setExifString(const QString& text);

    QString summary;
};

} // namespace ui::image
