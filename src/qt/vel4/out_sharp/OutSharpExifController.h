#pragma once

#include "image/ExifController.h"

#include <QSizeF>
#include <QString>
#include <memory>

namespace ui::out_sharp {
class MeasurementUnitsController;
}

namespace ui::image::out_sharp {

// The shared EXIF line plus the print size and resolution of the image in
// the user's measurement units, which the bottom panel shows after it.
class ExifController : public ui::image::ExifController {
    Q_OBJECT
    Q_PROPERTY(QString imageSizeString READ imageSizeString WRITE setImageSizeString NOTIFY sizeStringChanged)

public:
    explicit ExifController(QObject* parent = nullptr);
    ~ExifController() override;

    // Kept for the controller's life; its units changes rebuild the text.
    void setMeasurementUnitsController(std::shared_ptr<ui::out_sharp::MeasurementUnitsController> units);
    // The print size in millimetres and the resolution in pixels per inch.
    void setImageSizeAndResolution(QSizeF millimetres, int ppi);
    void updateImageSizeString();

    QString imageSizeString() const { return sizeString; }
    void setImageSizeString(const QString& text);

Q_SIGNALS:
    void sizeStringChanged();

private:
    std::shared_ptr<ui::out_sharp::MeasurementUnitsController> units;
    QSizeF printSize{-1, -1};
    int resolution = 0;
    QString sizeString;
};

} // namespace ui::image::out_sharp
