/*
 * Turns the stored choice of metric or imperial into the labels and multipliers that views bind
 * to. The settings controller holds the choice; its value is applied once at construction and
 * again on each confirmed change. setMeasurementUnits looks the units up in both tables and passes
 * the results to four setters, which signal real changes only.
 */
#include "out_sharp/MeasurementUnitsController.h"

#include "out_sharp/OutSharpSettingKeys.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <map>
#include <utility>

namespace ui::out_sharp {

// A length of 254 mm shows as 254 * 0.1 = 25.4 cm or 254 / 25.4 = 10 inch.
const MeasurementUnitTable kLengthUnits{
    {MeasurementUnitsController::Metric, {QT_TRANSLATE_NOOP("ui::out_sharp::MeasurementUnitsController", "cm"), 0.1}},
    {MeasurementUnitsController::Imperial,
     {QT_TRANSLATE_NOOP("ui::out_sharp::MeasurementUnitsController", "inch"), 1.0 / 25.4}},
};

// The factor 0.5 makes one line of two dots: 300 dots per inch show as 150 lpi, or 150 / 2.54 =
// about 59 lpcm.
const MeasurementUnitTable kDensityUnits{
    {MeasurementUnitsController::Metric,
     {QT_TRANSLATE_NOOP("ui::out_sharp::MeasurementUnitsController", "lpcm"), 0.5 / 2.54}},
    {MeasurementUnitsController::Imperial,
     {QT_TRANSLATE_NOOP("ui::out_sharp::MeasurementUnitsController", "lpi"), 0.5}},
};

namespace {

// Must equal the context in the tables' QT_TRANSLATE_NOOP marks, or the labels are not found for
// translation.
constexpr const char* kContext = "ui::out_sharp::MeasurementUnitsController";
const QString kMeasurementUnitsKey = QStringLiteral("measurementUnits");

std::unique_ptr<ui::settings::SettingsPropertyModel> unitRows()
{
    const auto title = [](const char* text) { return QCoreApplication::translate(kContext, text); };
    return std::make_unique<ui::settings::SettingsPropertyModel>(QList<ui::settings::SettingsPropertyModel::Row>{
        {title("Metric (centimeters and meters)"), MeasurementUnitsController::Metric},
        {title("Imperial (inches and feet)"), MeasurementUnitsController::Imperial}});
}

} // namespace

MeasurementUnitsController::MeasurementUnitsController(ui::settings::Settings& settings_, QObject* parent)
    : QObject(parent), settings(settings_), settingsController(settings_, unitRows(), Metric, outSharpSettingKey(kMeasurementUnitsKey), true)
{
    settings.addPropertyController(&settingsController, ui::settings::Settings::OutSharp);
    applySelected();
    connect(&settingsController, &ui::settings::SettingsPropertyController::currentIndexConfirmed, this,
            [this] { applySelected(); });
}

// Unregisters while the member still exists, as members are destroyed after this body; the
// settings object must therefore outlive this controller.
MeasurementUnitsController::~MeasurementUnitsController()
{
    settings.removePropertyController(&settingsController);
}

void MeasurementUnitsController::applySelected()
{
    setMeasurementUnits(settingsController.currentValue().toInt());
}

void MeasurementUnitsController::setMeasurementUnits(int units)
{
    if (units == currentUnits)
        return;
    // Both lookups come before the first assignment, so units without an entry throw and leave the
    // state as it was.
    const auto key = static_cast<MeasurementUnits>(units);
    const auto& [lengthLabel, lengthMultiplier] = kLengthUnits.at(key);
    const auto& [densityLabel, densityMultiplier] = kDensityUnits.at(key);
    currentUnits = units;
    setLengthMultiplifier(lengthMultiplier);
    setLengthUnits(QCoreApplication::translate(kContext, lengthLabel));
    setDensityMultiplifier(densityMultiplier);
    setDensityUnits(QCoreApplication::translate(kContext, densityLabel));
    // Sent last, so its listeners see all four values of the new units.
    Q_EMIT measurementUnitsChanged();
}

void MeasurementUnitsController::setLengthMultiplifier(double value)
{
    if (value == m_lengthMultiplifier)
        return;
    m_lengthMultiplifier = value;
    Q_EMIT lengthMultiplifierChanged();
}

void MeasurementUnitsController::setLengthUnits(const QString& value)
{
    if (value == m_lengthUnits)
        return;
    m_lengthUnits = value;
    Q_EMIT lengthUnitsChanged();
}

void MeasurementUnitsController::setDensityMultiplifier(double value)
{
    if (value == m_densityMultiplifier)
        return;
    m_densityMultiplifier = value;
    Q_EMIT densityMultiplifierChanged();
}

void MeasurementUnitsController::setDensityUnits(const QString& value)
{
    if (value == m_densityUnits)
        return;
    m_densityUnits = value;
    Q_EMIT densityUnitsChanged();
}

} // namespace ui::out_sharp
