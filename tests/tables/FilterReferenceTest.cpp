// The filter database's file names and keys, the per-filter preset id taken
// apart again, and the thumbnail request id.
#include "DbFixture.h"

#include <common/Utils.h>
#include <common/db/Controller.h>
#include <common/db/Types.h>
#include <preset/ProviderRequestId.h>

#include <gtest/gtest.h>

namespace {

using testsupport::QtMessageCapture;

TEST(FilterReferenceTables, DatabaseNamesAndReferenceKeys)
{
    const std::pair<QString, const char*> constants[] = {
        {common::db::kDatabaseFileName, "data.db"},
        {common::db::kBackupSuffix, ".bak"},
        {common::db::kFailedCheckBackupSuffix, ".cbak"},
        {common::db::kFilterPresetIdFormat, "FILTER[%1]%2"},
        {common::db::kIconUrlKey, "iconUrl"},
        {common::db::kLegacyProfilesName, "profiles"},
        {common::db::kLegacyProfilesExtension, ".sqlite"},
        {ui::common::kFilterReferenceEnd, "]"},
        {ui::common::kFilterReferencePrefix, "FILTER["},
        {ui::common::kItemsKey, "items"},
        {ui::common::kControlPointsUiType, "ControlPoints"},
        {ui::common::kUiTypeKey, "uiType"},
    };
    for (const auto& [constant, value] : constants)
        EXPECT_EQ(constant, QLatin1String(value));
    // The digits are matched with \d*, so an id with no number at all still matches;
    // ThumbnailRequestId below has a row for that.
    EXPECT_EQ(ui::image::kProviderRequestIdPattern.pattern(), QStringLiteral("thumbnail-image_(\\d*)_(.*)"));
    EXPECT_EQ(ui::image::kProviderRequestIdPattern.patternOptions(), QRegularExpression::NoPatternOption);
}

TEST(FilterReference, EngineKeyIsTheTextBeforeTheFirstEnd)
{
    struct Case {
        const char* reference;
        const char* key;
        QtMsgType logged; // QtInfoMsg: nothing of note
    };
    // The key runs from an exact prefix at position 0 to the first "]", so "FILTER[Vig]nette]Soft"
    // gives "Vig". Text without that prefix, be it in lower case or after a space, is an ordinary
    // name and gets a debug message. Text that has the prefix but no end, or nothing between the
    // two, is a broken reference and gets a warning.
    const Case cases[] = {
        {"FILTER[Vignette]Soft", "Vignette", QtInfoMsg},
        {"FILTER[Vignette]", "Vignette", QtInfoMsg},
        {"FILTER[Vig]nette]Soft", "Vig", QtInfoMsg},
        {"FILTER[A]FILTER[B]x", "A", QtInfoMsg},
        {"filter[Vignette]Soft", "", QtDebugMsg},
        {" FILTER[Vignette]Soft", "", QtDebugMsg},
        {"Soft", "", QtDebugMsg},
        {"", "", QtDebugMsg},
        {"FILTER[Vignette", "", QtWarningMsg},
        {"FILTER[]Soft", "", QtWarningMsg},
        {"FILTER[", "", QtWarningMsg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        QtMessageCapture messages;
        EXPECT_EQ(ui::common::engineKeyFromFilterReference(QString::fromUtf8(c.reference)), QLatin1String(c.key));
        // QtInfoMsg stands for silence here: such a row fails on any captured message, while the
        // others need one of their level that quotes the reference.
        if (c.logged == QtInfoMsg)
            EXPECT_TRUE(messages.empty());
        else
            EXPECT_TRUE(messages.contains(c.logged, QString::fromUtf8(c.reference)));
    }
}

class PresetIdRoundTrip : public dbtest::DbFixture {};

TEST_F(PresetIdRoundTrip, TheDatabasesPresetIdsGiveBackTheirFiltersEngineKey)
{
    // Stored names that look like references or placeholders themselves.
    const QStringList storedNames{"plain", "with ] end", "FILTER[Other]x", "%1 and %2", ""};
    dbtest::fs::create_directories(dbFolder());
    // The rows go into the user's copy, so the installed database stays as it was for other tests.
    dbtest::fs::copy_file(installFolder() / "data.db", userFile());
    {
        // The braces close this handle on the file before the controller is asked for the filters.
        dbtest::Peek file(userFile());
        for (const QString& name : storedNames) {
            QString escaped = name;
            escaped.replace('\'', QStringLiteral("''"));
            // The name goes in through a single arg call, so the markers in "%1 and %2" are stored
            // as they stand; a second arg call would replace them. The SELECT finds the filter's
            // id, and if no filter had the key Vignette it would insert nothing and the last loop
            // of the test would fail.
            ASSERT_TRUE(file.exec(QStringLiteral("INSERT INTO FilterParameters (dynamicFilterId, name, dictionary) "
                                                 "SELECT id, '%1', '{}' FROM DynamicFilters WHERE engineKey = "
                                                 "'Vignette'")
                                      .arg(escaped)));
        }
    }

    dbtest::Reply<std::optional<std::vector<common::db::filter::Info>>> reply;
    controller().filters(common::db::ApplicationType::ColorLumo, &reply.receiver, reply.byRvalue());
    const auto filters = reply.get();
    ASSERT_TRUE(filters && !filters->empty());
    QStringList seen;
    for (const auto& filter : *filters) {
        for (const auto& preset : filter.presets) {
            SCOPED_TRACE(preset.name.toStdString());
            // The stored name "FILTER[Other]x" comes back as "FILTER[Vignette]FILTER[Other]x". Its
            // first "]" closes the real key, so the reference inside the name is not mistaken for
            // the filter's own.
            EXPECT_EQ(preset.name, QStringLiteral("FILTER[") + filter.engineKey + QStringLiteral("]") + preset.uiName);
            EXPECT_EQ(ui::common::engineKeyFromFilterReference(preset.name), filter.engineKey);
            seen << preset.uiName;
        }
    }
    // Without this, the loop above would also pass if the inserted presets were left out of the
    // reply.
    for (const QString& name : storedNames)
        EXPECT_TRUE(seen.contains(name)) << name.toStdString();
}

TEST(ThumbnailRequestId, TypeAndNameOfTheFirstMatch)
{
    using ui::preset::Preset;
    struct Case {
        const char* id;
        Preset::Type type;
        const char* name; // UTF-8
        bool refused;     // logged as not a thumbnail id
    };
    // The id is percent-decoded before it is matched: "thumbnail%2Dimage_4_last" fits only once
    // %2D has become "-". Text in front of the match is skipped, and the name keeps its later
    // underscores because the number ends at the first one. An empty number and one too large for
    // an int both end as DEFAULT, while 5 and 9 give INVALID but keep the name and log nothing.
    // Only ids that do not match, such as "thumbnail-image_4" with no second underscore, are
    // refused.
    const Case cases[] = {
        {"thumbnail-image_2_My%20Preset", Preset::IMPORTED, "My Preset", false},
        {"thumbnail-image_1_My%20Preset_with_under_scores", Preset::CUSTOM, "My Preset_with_under_scores", false},
        {"thumbnail-image_1_%E6%97%A5%E6%9C%AC", Preset::CUSTOM, "\xE6\x97\xA5\xE6\x9C\xAC", false},
        {"image://asyncImageProviderMap/thumbnail-image_3_Soft", Preset::FILTER, "Soft", false},
        {"thumbnail%2Dimage_4_last", Preset::LAST_EDIT, "last", false},
        {"thumbnail-image_0_", Preset::DEFAULT, "", false},
        {"thumbnail-image__x", Preset::DEFAULT, "x", false},
        {"thumbnail-image_99999999999_x", Preset::DEFAULT, "x", false},
        {"thumbnail-image_5_x", Preset::INVALID, "x", false},
        {"thumbnail-image_9_x", Preset::INVALID, "x", false},
        {"thumbnail-image_x_1", Preset::INVALID, "", true},
        {"thumbnail-image_4", Preset::INVALID, "", true},
        {"preset_2_x", Preset::INVALID, "", true},
        {"", Preset::INVALID, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QtMessageCapture messages;
        const auto parsed = ui::image::parseProviderRequestId(QString::fromUtf8(c.id));
        EXPECT_EQ(parsed.type, c.type);
        EXPECT_EQ(parsed.name, QString::fromUtf8(c.name));
        // Comparing with the flag checks both sides: a refused id must log the warning and an
        // accepted one must not.
        EXPECT_EQ(messages.contains(QtWarningMsg, QStringLiteral("Not a thumbnail request id")), c.refused);
    }
}

} // namespace
