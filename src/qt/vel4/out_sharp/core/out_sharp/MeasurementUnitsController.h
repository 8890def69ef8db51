#pragma once

#include "settings/PropertyControllers.h"

#include <QObject>
#include <QString>
#include <map>
#include <utility>

namespace ui::settings {
class Settings;
}

namespace ui::out_sharp {

// The units in which the output-sharpening views show print lengths and
// printer resolutions. Models and the engine keep millimetres and dots per
// inch; a view multiplies by the multiplier and shows the unit's label.
class MeasurementUnitsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(double lengthMultiplifier READ lengthMultiplifier WRITE setLengthMultiplifier NOTIFY
                   lengthMultiplifierChanged)
    Q_PROPERTY(QString lengthUnits READ lengthUnits WRITE setLengthUnits NOTIFY lengthUnitsChanged)
    Q_PROPERTY(double densityMultiplifier READ densityMultiplifier WRITE setDensityMultiplifier NOTIFY
                   densityMultiplifierChanged)
    Q_PROPERTY(QString densityUnits READ densityUnits WRITE setDensityUnits NOTIFY densityUnitsChanged)
    Q_PROPERTY(ui::settings::SettingsPropertyController* settingsController READ settingsControllerPtr CONSTANT)

public:
    enum MeasurementUnits { Metric = 0, Imperial = 1, InvalidUnits = -1 };
    Q_ENUM(MeasurementUnits)

    // Applies the stored choice, then follows each confirmed one.
    explicit MeasurementUnitsController(ui::settings::Settings& settings, QObject* parent = nullptr);
    ~MeasurementUnitsController() override;

    // Metric or Imperial; the tables have no other entry (an error is thrown).
    void setMeasurementUnits(int units);
    int measurementUnits() const { return currentUnits; }

    double lengthMultiplifier() const { return m_lengthMultiplifier; }
    QString lengthUnits() const { return m_lengthUnits; }
    double densityMultiplifier() const { return m_densityMultiplifier; }
    QString densityUnits() const { return m_densityUnits; }
    void setLengthMultiplifier(double value);
    void setLengthUnits(const QString& value);
    void setDensityMultiplifier(double value);
    void setDensityUnits(const QString& value);
    ui::settings::SettingsPropertyController* settingsControllerPtr() { return &settingsController; }

Q_SIGNALS:
    void measurementUnitsChanged();
    void lengthMultiplifierChanged();
    void lengthUnitsChanged();
    void densityMultiplifierChanged();
    void densityUnitsChanged();

private:
    void applySelected();

    ui::settings::Settings& settings;
    ui::settings::SettingsPropertyController settingsController;
    int currentUnits = InvalidUnits;
    double m_lengthMultiplifier = 0.0;
    QString m_lengthUnits;
    double m_densityMultiplifier = 0.0;
    QString m_densityUnits;
};

// A unit's label (translated in the controller's context when shown) and
// the multiplier from millimetres or dots per inch, by units.
using MeasurementUnitTable =
    std::map<MeasurementUnitsController::MeasurementUnits, std::pair<const char*, double>>;
extern const MeasurementUnitTable kLengthUnits;
extern const MeasurementUnitTable kDensityUnits;

} // namespace ui::out_sharp
