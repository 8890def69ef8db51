// The HDR merge options: the merge-correction document, the user's merge
// choices and what they start a merge with, the exposure slider's range and
// the warnings that open the exposure values to correction.
#include <hdrMerge/MergeCorrectionDescription.h>
#include <hdrMerge/MergeCorrectionKeys.h>
#include <hdrMerge/MergeOptionSettings.h>
#include <settings/Settings.h>

#include <MergeImagesData.h>

#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>

#include <QJsonDocument>
#include <QSettings>
#include <gtest/gtest.h>
#include <optional>

namespace {

using ui::hdr::MergeOptionSettings;

TEST(MergeCorrectionDocument, CorrectionsGroupsAndTheFirstOfAName)
{
    const auto d = ui::hdr::MergeCorrectionDescription::read(QJsonDocument::fromJson(R"({
        "activateKey":["On1","On2"],
        "Corrections":{"Params":{"Exposure":{"internalModel":true,"parameters":[{"name":"ev","defaultValue":0}]},
                                 "Values":[]},
                       "Z":{"Exposure":{"internalModel":true,"EnablePallete":"second"}},
                       "Switch":{"internalModel":true,"EnablePallete":"switchKey","defaultValue":false}}})")
                                                                 .object());
    EXPECT_EQ(d.engineOnKeys, (std::vector<std::string>{"On1", "On2"}));
    EXPECT_EQ(QJsonDocument(d.correctionsTemplate).toJson(QJsonDocument::Compact),
              R"({"Params":{"Exposure":null,"Values":{}},"Switch":null,"Z":{"Exposure":null}})");
    ASSERT_EQ(d.corrections.size(), 2u);
    const auto& exposure = d.corrections.at("Exposure");
    EXPECT_TRUE(exposure.enableKey.isEmpty());
    EXPECT_TRUE(exposure.defaultEnabled);
    ASSERT_EQ(exposure.parameters.size(), 1u);
    EXPECT_EQ(d.corrections.at("Switch").enableKey, "switchKey");
    EXPECT_FALSE(d.corrections.at("Switch").defaultEnabled);
    EXPECT_TRUE(ui::hdr::MergeCorrectionDescription::read(QJsonObject()).corrections.empty());
}

class MergeChoices : public testing::Test {
protected:
    testsupport::TestRoot root;
    QSettings store{QString::fromStdString((root.path() / "user.ini").string()), QSettings::IniFormat};
};

TEST_F(MergeChoices, FixedChoicesWinAndUseLastSettingFollowsTheLastUse)
{
    const struct {
        std::map<QString, QVariant> stored;
        bool ghost;
        double strength;
        bool chromatic;
        bool alignment;
    } cases[] = {
        {{}, false, 100, false, true},
        {{{"lastUsedGhostReduction", true}, {"lastUsedChromaticAberration", true}, {"lastUsedCorrectionAlignment", false},
          {"lastUsedGhostReductionStrength", 70.0}},
         true, 70, true, false},
        {{{"ghostReduction", 2}, {"lastUsedGhostReduction", true}, {"ghostReductionStrength", 2},
          {"lastUsedGhostReductionStrength", 70.0}, {"chromaticAberration", 1}, {"correctionAlignment", 2}},
         false, 40, true, false},
        {{{"ghostReduction", 1}, {"ghostReductionStrength", 5}}, true, 100, false, true},
        // A stored row that the choice does not have leaves "Use last setting".
        {{{"ghostReduction", 7}, {"lastUsedGhostReduction", true}}, true, 100, false, true},
    };
    for (const auto& c : cases) {
        store.clear();
        for (const auto& [key, value] : c.stored)
            store.setValue(key, value);
        ui::settings::Settings settings(store, "hdrlumo");
        MergeOptionSettings options(settings);
        EXPECT_EQ(options.launchGhostReduction(), c.ghost);
        EXPECT_DOUBLE_EQ(options.launchGhostReductionStrength(), c.strength);
        EXPECT_EQ(options.launchChromaticAberration(), c.chromatic);
        EXPECT_EQ(options.launchCorrectionAlignment(), c.alignment);
    }
}

TEST_F(MergeChoices, ThePanelsLastChoicesAreRememberedWithoutPrefix)
{
    ui::settings::Settings settings(store, "hdrlumo");
    MergeOptionSettings options(settings);
    options.recordCorrectionEnabled("AntiGhostingStrength", true);
    options.recordCorrectionEnabled("ChromaticAberration", true);
    options.recordCorrectionEnabled("HDRLumoAlignmentActive", false);
    options.recordCorrectionEnabled("Exposure", true);
    options.recordValue("AntiGhostingStrength", 0, 55);
    options.recordValue("AntiGhostingStrength", 1, 20);
    options.recordValue("ChromaticAberration", 0, 30);
    EXPECT_TRUE(store.value("lastUsedGhostReduction").toBool());
    EXPECT_TRUE(store.value("lastUsedChromaticAberration").toBool());
    EXPECT_FALSE(store.value("lastUsedCorrectionAlignment", true).toBool());
    EXPECT_DOUBLE_EQ(store.value("lastUsedGhostReductionStrength").toDouble(), 55);
    EXPECT_FALSE(store.contains("hdrlumo/lastUsedGhostReduction"));
    EXPECT_TRUE(options.launchGhostReduction());
    EXPECT_DOUBLE_EQ(options.launchGhostReductionStrength(), 55);
    EXPECT_FALSE(options.launchCorrectionAlignment());
}

TEST_F(MergeChoices, TheHdrPageResetsTheChoicesAndLeavesTheHostSwitches)
{
    ui::settings::Settings settings(store, "hdrlumo");
    MergeOptionSettings options(settings);
    EXPECT_FALSE(options.stackHolder()->currentValue());
    EXPECT_TRUE(options.reimportHolder()->currentValue());
    options.ghostReductionController()->setCurrentIndex(1);
    options.stackHolder()->setCurrentValue(true);
    settings.resetSettings(ui::settings::Settings::Hdr);
    EXPECT_EQ(options.ghostReductionController()->currentIndex(), 0);
    EXPECT_TRUE(options.stackHolder()->currentValue());
    const struct {
        ui::settings::SettingsPropertyController* choice;
        int rows;
    } choices[] = {{options.ghostReductionController(), 3}, {options.ghostReductionStrengthController(), 6},
                   {options.chromaticAberrationController(), 3}, {options.correctionAlignmentController(), 3}};
    for (const auto& c : choices) {
        EXPECT_EQ(c.choice->model()->rowCount(), c.rows);
        EXPECT_EQ(c.choice->currentValue().toInt(), -1);
    }
}

TEST(MergeExposureRange, LowestToHighestOrTwoEvEitherSide)
{
    using vel::plugin::common::Interval;
    const struct {
        std::vector<double> evs;
        Interval range;
    } cases[] = {{{-1, 0, 3}, {-1, 3}}, {{0.5, 0.5}, {-2, 2}}, {{2}, {-2, 2}}, {{3, -1}, {-1, 3}}};
    for (const auto& c : cases)
        EXPECT_EQ(ui::hdr::exposureRange(c.evs), c.range) << c.range;
    testsupport::QtMessageCapture capture;
    EXPECT_FALSE(ui::hdr::exposureRange({}).has_value());
    EXPECT_TRUE(capture.contains(QtWarningMsg, "No images loaded. Can't update Exposure slider range"));
}

TEST(MergeWarnings, ExposureWarningsOpenTheExposureValues)
{
    Orv::Dictionary parameters;
    Orv::ValueArray evs;
    evs.Append(Orv::Value(Orv::Dictionary()));
    parameters.SetValueForKey("ExposureValues", Orv::Value(evs));
    const struct {
        std::vector<std::string> warnings;
        bool editable;
    } cases[] = {{{"EvMissing"}, true},
                 {{"LargeEvDistance", "EvOrderNotEqualToBrightness"}, true},
                 {{"LargeEvDistance", "FlashUsed"}, false},
                 {{"evmissing"}, false},
                 {{}, false}};
    for (const auto& c : cases) {
        const auto data = vel::plugin::logic::MergeImagesData::getExposureValues(parameters, {c.warnings}, Orv::Size());
        EXPECT_EQ(data.hasCommonKeys(ui::hdr::kEvWarnings), c.editable) << ::testing::PrintToString(c.warnings);
    }
}

} // namespace
