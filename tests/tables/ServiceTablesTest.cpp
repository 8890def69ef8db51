// The keys of noise profiles and output sharpening, the names of the
// statistics and update requests and the texts of the message popups.
#include "common/CheckForUpdate.h"
#include "common/DBUtils.h"
#include "instantHelp/InstantHelpController.h"
#include "out_sharp/CorrectionController.h"
#include "out_sharp/LocalAdjustmentDefaults.h"
#include "out_sharp/MeasurementUnitsController.h"
#include "quell/DefaultProfileLoad.h"
#include "quell/ProfilesController.h"

#include <checkforupdate/CheckForUpdate.h>
#include <mixpanel/ServiceConfiguration.h>
#include <mixpanel/StatisticsConstants.h>
#include <testsupport/Popups.h>
#include <vuz/SystemUtils.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(ServiceTables, NoiseProfileKeys)
{
    EXPECT_EQ(ui::quell::kProfileFileSuffix, "quell");
    EXPECT_EQ(ui::quell::kProfilesFavoriteKey, "profilesFavorite");
    EXPECT_EQ(ui::quell::kProfilesRecentlyUsedKey, "profilesRecently");
    EXPECT_EQ(ui::quell::kDefaultProfileLoadKey, "defaultProfileLoad");
}

TEST(ServiceTables, OutputSharpeningUnits)
{
    using Units = ui::out_sharp::MeasurementUnitsController;
    const struct {
        const ui::out_sharp::MeasurementUnitTable& table;
        Units::MeasurementUnits units;
        const char* name;
        double multiplier;
    } rows[] = {
        {ui::out_sharp::kLengthUnits, Units::Metric, "cm", 0.1},
        {ui::out_sharp::kLengthUnits, Units::Imperial, "inch", 0.03937007874015748},
        {ui::out_sharp::kDensityUnits, Units::Metric, "lpcm", 0.19685039370078738},
        {ui::out_sharp::kDensityUnits, Units::Imperial, "lpi", 0.5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(row.table.count(row.units), 1u);
        EXPECT_STREQ(row.table.at(row.units).first, row.name);
        EXPECT_DOUBLE_EQ(row.table.at(row.units).second, row.multiplier);
    }
    EXPECT_EQ(ui::out_sharp::kLengthUnits.size(), 2u);
    EXPECT_EQ(ui::out_sharp::kDensityUnits.size(), 2u);
    // 100 mm and 720 dpi in the shown units.
    EXPECT_NEAR(100 * ui::out_sharp::kLengthUnits.at(Units::Imperial).second, 3.937, 5e-4);
    EXPECT_NEAR(720 * ui::out_sharp::kDensityUnits.at(Units::Imperial).second, 360, 1e-9);
    EXPECT_NEAR(720 * ui::out_sharp::kDensityUnits.at(Units::Metric).second, 141.73, 5e-3);
}

TEST(ServiceTables, OutputSharpeningKeysAndModelNames)
{
    EXPECT_EQ(ui::out_sharp::kDefaultLocalAdjustmentSettingKey, "defaultLocalAdjustmentSetting");
    EXPECT_EQ(ui::out_sharp::kDisplayImageSizeSlidersSettingKey, "displayImageSizeSlidersSetting");
    EXPECT_EQ(ui::out_sharp::kPrintingSizeModelName, "SharpPrintingSize");
    EXPECT_EQ(ui::out_sharp::kSelectiveActiveKey, "OutputRazodivazSelectiveActive");
    EXPECT_EQ(ui::out_sharp::kSharpeningMethodModelName, "OutputRazodivazSharpeningMethod");
    EXPECT_EQ(ui::out_sharp::kSettingRelatedStringModelKey, "settingRelatedStringModel");
    EXPECT_EQ(ui::out_sharp::kKnownValuesKey, "knownValues");
    EXPECT_EQ(ui::out_sharp::kUiNameKey, "uiname");
    EXPECT_EQ(ui::out_sharp::kDefaultValueKey, "defaultValue");
    EXPECT_EQ(ui::out_sharp::kCreativeSharpeningModelName, "CreativeSharpening");
}

TEST(ServiceTables, StatisticsNames)
{
    EXPECT_EQ(mixpanel::kInstrumentationGroup, "Instrumentation");
    EXPECT_EQ(mixpanel::kMixpanelSandboxKey, "MixpanelSandbox");
    EXPECT_EQ(mixpanel::kAllowSendingKey, "AllowSending");
    EXPECT_EQ(mixpanel::kTrackPath, "/track");
    EXPECT_EQ(mixpanel::kRequestDataPrefix, "data=");
    EXPECT_EQ(mixpanel::kLatinAmericanSpanishCode, "419");
    EXPECT_EQ(mixpanel::kLatinAmericanSpanishLocale, "es-419");
    // The host is the configuration's default; no token is built in.
    const vel::services::ServiceConfiguration unconfigured;
    EXPECT_EQ(unconfigured.statisticsServer, mixpanel::kStatisticsHost);
    EXPECT_TRUE(unconfigured.productionToken.empty());
    EXPECT_TRUE(unconfigured.sandboxToken.empty());
}

TEST(ServiceTables, UpdateCheckNames)
{
    EXPECT_EQ(vel::checkforupdate::kRequestHeaders,
              (std::map<std::string, std::string>{{"Content-Type", "text/xml; charset=utf-8"}}));
    EXPECT_EQ(ui::kSettingsKeyFormat, "%1/%2");
    EXPECT_EQ(ui::kCheckForUpdateGroup, "Checkforupdate");
    EXPECT_EQ(ui::kCheckForUpdateIsEnabledKey, "IsEnabled");
    EXPECT_EQ(ui::kCheckForUpdateLastCheckKey, "LastCheck");
    EXPECT_EQ(ui::kCheckForUpdateServerKey, "Server");
    EXPECT_EQ(ui::kDefaultCheckForUpdateServer, QString::fromStdString(vel::services::ServiceConfiguration().updateServer));
    EXPECT_EQ(ui::kInstallerGroup, "Installer");
    EXPECT_EQ(ui::kUpdateGroup, "Update");
    EXPECT_EQ(ui::kVersionKey, "Version");
    EXPECT_EQ(vuz::kWindows11Name, "Windows 11");
    EXPECT_EQ(vuz::getOsVersionForBuild(22000), "Windows 11 (22000)");
    EXPECT_EQ(vuz::getOsVersionForBuild(19045), "");
}

TEST(ServiceTables, PopupTexts)
{
    EXPECT_EQ(ui::common::db::kDbErrorPopupId, "DB_ERROR_POPUP_ID");
    EXPECT_EQ(ui::kCheckForUpdateDialogIcon,
              "qrc:/velControls/res/images/logo/icon-logo-side-panel-vel-zuradezudi.svg");
    EXPECT_EQ(ui::instantHelp::kUserGuideLinkFormat,
              "<br><br><a href=\"%1\"><font color=\"#E0A11A\">%2</font></a>");
}

TEST(ServiceTables, TheDatabaseErrorIsShownOnceAtATime)
{
    testsupport::closeAllPopups();
    ui::common::db::showDatabaseErrorMessage();
    ui::common::db::showDatabaseErrorMessage();
    ui::velControls::PopupContent* popup = testsupport::shownPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->popupId(), ui::common::db::kDbErrorPopupId);
    testsupport::answerPopup(0);
    EXPECT_FALSE(testsupport::shownPopup()) << "the second error was not queued behind the first";

    ui::common::db::showDatabaseErrorMessage();
    popup = testsupport::shownPopup();
    ASSERT_TRUE(popup) << "closed, the message shows again";
    EXPECT_EQ(popup->popupId(), ui::common::db::kDbErrorPopupId);
    testsupport::closeAllPopups();
}

} // namespace
