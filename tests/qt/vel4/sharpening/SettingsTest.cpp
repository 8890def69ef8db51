// Measurement units, the inks and the viewing distances' labels.
#include "SharpeningFixture.h"

#include "out_sharp/MeasurementUnitsController.h"
#include "out_sharp/PluginSettingsController.h"
#include "out_sharp/SettingRelatedStringModel.h"

#include <QSignalSpy>
#include <memory>

namespace sharpening_test {
namespace {

using ui::out_sharp::MeasurementUnitsController;
using ui::out_sharp::PluginSettingsController;
using ui::out_sharp::SettingRelatedStringModel;

// Engine keys in row order. The tests below address them by row: 3 is "Large Mounted", and 6 is
// the first row past the end.
const QStringList kDistances{"Automatic", "Reading", "Mounted", "Large Mounted", "Banner", "Billboard"};

using Units = SharpeningTest;

// Lengths are held in millimetres, so 0.1 turns them into centimetres. The density factor is half
// a line per dot, taken per centimetre: 0.5 / 2.54 = 0.19685.
TEST_F(Units, NothingStoredIsMetric)
{
    MeasurementUnitsController units(*settings);
    EXPECT_EQ(units.measurementUnits(), MeasurementUnitsController::Metric);
    EXPECT_EQ(units.lengthMultiplifier(), 0.1);
    EXPECT_EQ(units.lengthUnits(), "cm");
    EXPECT_EQ(units.densityMultiplifier(), 0.19685039370078738);
    EXPECT_EQ(units.densityUnits(), "lpcm");
}

TEST_F(Units, ImperialAnnouncesEachChangeInOrderAndOnlyOnce)
{
    MeasurementUnitsController units(*settings);
    QStringList seen;
    // The signal parameter is generic so that one helper can connect member pointers of different
    // types. The name is captured by value because the parameter is gone once the helper returns,
    // while the connection still needs it.
    const auto note = [&](auto signal, const char* name) {
        QObject::connect(&units, signal, &units, [&seen, name] { seen.append(name); });
    };
    note(&MeasurementUnitsController::lengthMultiplifierChanged, "length");
    note(&MeasurementUnitsController::lengthUnitsChanged, "lengthUnits");
    note(&MeasurementUnitsController::densityMultiplifierChanged, "density");
    note(&MeasurementUnitsController::densityUnitsChanged, "densityUnits");
    note(&MeasurementUnitsController::measurementUnitsChanged, "units");

    // The four derived values are announced before the units themselves, so the list must match in
    // order and not only in content.
    units.setMeasurementUnits(MeasurementUnitsController::Imperial);
    EXPECT_EQ(seen, (QStringList{"length", "lengthUnits", "density", "densityUnits", "units"}));
    // One millimetre in inches, 1 / 25.4. The density factor needs no such conversion, as dots per
    // inch become lines per inch by halving alone.
    EXPECT_EQ(units.lengthMultiplifier(), 0.03937007874015748);
    EXPECT_EQ(units.lengthUnits(), "inch");
    EXPECT_EQ(units.densityMultiplifier(), 0.5);
    EXPECT_EQ(units.densityUnits(), "lpi");
    // 100 mm and 720 dpi as the views show them.
    EXPECT_NEAR(100 * units.lengthMultiplifier(), 3.937, 1e-3);
    EXPECT_EQ(720 * units.densityMultiplifier(), 360);

    // Emptied so that setting the same units again has to leave the list empty.
    seen.clear();
    units.setMeasurementUnits(MeasurementUnitsController::Imperial);
    EXPECT_TRUE(seen.isEmpty());
    // A refused value must also leave the units as they were, which the next line checks.
    EXPECT_THROW(units.setMeasurementUnits(MeasurementUnitsController::InvalidUnits), std::out_of_range);
    EXPECT_EQ(units.measurementUnits(), MeasurementUnitsController::Imperial);
}

TEST_F(Units, OnlyAConfirmedChoiceSwitchesAndItSurvivesARestart)
{
    {
        // The inner scope destroys the controller before reopenSettings() destroys the settings
        // object it was built over.
        MeasurementUnitsController units(*settings);
        units.settingsControllerPtr()->setCurrentIndex(1);
        EXPECT_EQ(units.measurementUnits(), MeasurementUnitsController::Metric);
        // Choosing row 1 changed nothing yet. The confirmation applies it, and save() is called
        // before the store is opened again.
        units.settingsControllerPtr()->confirm();
        EXPECT_EQ(units.measurementUnits(), MeasurementUnitsController::Imperial);
        units.settingsControllerPtr()->save();
    }
    settings = reopenSettings();
    MeasurementUnitsController units(*settings);
    EXPECT_EQ(units.measurementUnits(), MeasurementUnitsController::Imperial);
    // The row number is what is stored, under the application name given to the settings: 1 for
    // Imperial.
    EXPECT_EQ(store->value("Test App/measurementUnits").toInt(), 1);

    // A reset of the group returns to the default row.
    settings->resetSettings(ui::settings::Settings::OutSharp);
    // The confirmation makes the units follow the row that the reset brought back.
    units.settingsControllerPtr()->confirm();
    EXPECT_EQ(units.measurementUnits(), MeasurementUnitsController::Metric);
    EXPECT_EQ(units.lengthMultiplifier() * 720, 72);
    // 720 dpi gives 720 * 0.19685 = 141.732 lines per centimetre, within the 0.005 allowed.
    EXPECT_NEAR(720 * units.densityMultiplifier(), 141.73, 5e-3);
}

// Two paths differ here: the engine parameters follow the current row at once, while the signal
// waits for confirm().
TEST_F(Units, InksDefaultToPhotoAndTheUnconfirmedRowIsNotAnnounced)
{
    PluginSettingsController inks(*settings);
    EXPECT_EQ(inks.getEngineParameters().GetValueForKey("OutputRazodivazInkCountType").AsString(), "Photo");
    QSignalSpy announced(&inks, &PluginSettingsController::inksNumberValueChanged);
    inks.correctionInksNumberControllerPtr()->setCurrentIndex(2);
    EXPECT_EQ(announced.count(), 0);
    EXPECT_EQ(inks.getEngineParameters().GetValueForKey("OutputRazodivazInkCountType").AsString(), "Quadtone");
    inks.correctionInksNumberControllerPtr()->confirm();
    EXPECT_EQ(announced.count(), 1);
    // Row 0 is not confirmed either, yet the parameters already carry it.
    inks.correctionInksNumberControllerPtr()->setCurrentIndex(0);
    EXPECT_EQ(inks.getEngineParameters().GetValueForKey("OutputRazodivazInkCountType").AsString(), "Normal");
}

TEST_F(Units, DistanceLabelsFollowTheUnits)
{
    auto units = std::make_shared<MeasurementUnitsController>(*settings);
    SettingRelatedStringModel distances("OutputRazodivazInkjetViewingDistance", kDistances, "Automatic",
                                        "Viewing Distance", units);
    // Reads the labels afresh at each call, so the same helper serves before and after the change
    // of units.
    const auto labels = [&distances] {
        QStringList texts;
        for (int row = 0; row < distances.rowCount(); ++row)
            texts.append(distances.data(distances.index(row, 0), SettingRelatedStringModel::Label).toString());
        return texts;
    };
    EXPECT_EQ(labels(), (QStringList{"Automatic", "Up to 60 cm", "60 to 150 cm", "1.2 to 2.5 m", "1.8 to 3 m", "3+ m"}));
    EXPECT_EQ(distances.data(distances.index(3, 0), SettingRelatedStringModel::EngineKey), "Large Mounted");
    // Row 6 does not exist, so the index is invalid and the answer is an invalid QVariant, not an
    // empty text.
    EXPECT_FALSE(distances.data(distances.index(6, 0), SettingRelatedStringModel::Label).isValid());

    // The current row decides what is announced: although the labels of rows 1 to 5 all change
    // with the units, a single dataChanged is expected, and its range starts and ends at row 3.
    distances.setCurrentIndex(3);
    QSignalSpy changed(&distances, &QAbstractItemModel::dataChanged);
    units->setMeasurementUnits(MeasurementUnitsController::Imperial);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 3);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 3);
    EXPECT_EQ(labels(), (QStringList{"Automatic", "Up to 2'", "2' - 5'", "4' - 8'", "6' - 10'", "10' +"}));

    // A value without a translation shows the text the label was made of.
    SettingRelatedStringModel other("Other", {"Reading", "Far"}, "Reading", "Viewing Distance", units);
    // The units are still Imperial from the switch above, which gives the text its prefix.
    EXPECT_EQ(other.data(other.index(1, 0), SettingRelatedStringModel::Label), "Imperial_Far");
}

} // namespace
} // namespace sharpening_test
