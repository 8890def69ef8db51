/*
 * Builds the text with the print size and resolution from millimetres and pixels per inch, which
 * stay the stored form whatever units are shown. A new size or a change of units leads to the same
 * rebuild, and listeners are told only when the text differs.
 */
#include "OutSharpExifController.h"

#include "out_sharp/MeasurementUnitsController.h"

#include <cmath>

namespace ui::image::out_sharp {

namespace {

constexpr double kCentimetresPerMillimetre = 0.1;
constexpr double kInchesPerMillimetre = 0.03937007874015748;
constexpr double kInchesPerCentimetre = 0.39370078740157477;

} // namespace

ExifController::ExifController(QObject* parent) : ui::image::ExifController(parent) {}

ExifController::~ExifController() = default;

void ExifController::setMeasurementUnitsController(std::shared_ptr<ui::out_sharp::MeasurementUnitsController> controller)
{
    // The old controller may live on elsewhere, so its signals are cut before the pointer is
    // replaced.
    if (units)
        disconnect(units.get(), nullptr, this, nullptr);
    units = std::move(controller);
    if (units)
        connect(units.get(), &ui::out_sharp::MeasurementUnitsController::measurementUnitsChanged, this,
                &ExifController::updateImageSizeString, Qt::DirectConnection);
}

void ExifController::setImageSizeAndResolution(QSizeF millimetres, int ppi)
{
    printSize = millimetres;
    resolution = ppi;
    updateImageSizeString();
}

void ExifController::updateImageSizeString()
{
    // Nothing to show before the first image.
    if (!units || !printSize.isValid())
        return;
    const bool metric = units->measurementUnits() == ui::out_sharp::MeasurementUnitsController::Metric;
    // With 254 x 203.2 mm at 300 ppi, metric gives 25.40 x 20.32 and 300 * 0.3937 = 118.11,
    // rounded to 118 ppcm; otherwise it is 10.00 x 8.00 at 300 ppi.
    const double factor = metric ? kCentimetresPerMillimetre : kInchesPerMillimetre;
    const double shown = metric ? std::round(resolution * kInchesPerCentimetre) : resolution;
    setImageSizeString(QStringLiteral("%1 x %2 %3, %4%5")
                           .arg(QString::number(printSize.width() * factor, 'f', 2),
                                QString::number(printSize.height() * factor, 'f', 2), units->lengthUnits(),
                                QString::number(shown), metric ? QStringLiteral("ppcm") : QStringLiteral("ppi")));
}

void ExifController::setImageSizeString(const QString& text)
{
    if (text == sizeString)
        return;
    sizeString = text;
    Q_EMIT sizeStringChanged();
}

} // namespace ui::image::out_sharp
