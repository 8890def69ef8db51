/*
 * Checks the usage statistics properties that are built from general data, correction JSON and the
 * preset command of an edit history. Each builder returns a map from property to text, and the
 * tests tell three outcomes apart: a filled value, an empty text and a key that is left out. The
 * correction tests share one JSON builder that takes two adjustment names, so a name can be
 * changed without touching the rest. One test installs a translator for the whole application and
 * takes it out again before it ends.
 */
#include "TestEnvironment.h"

#include <common/ApplicationConfiguration.h>
#include <statistics/PropertyValues.h>
#include <history/HistoryCommandController.h>
#include <history/HistoryCommands.h>
#include <testsupport/QtMessageCapture.h>

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

using mixpanel::StatisticsSender;
using Json = nlohmann::json;

// The language argument is mapped only where needed: the region code "419" becomes "es-419", while
// "fr" passes through unchanged.
TEST(StatisticsProperties, GeneralSetAndLanguage)
{
    const auto properties = mixpanel::getGeneralPropertyValues("419");
    EXPECT_EQ(properties.at(StatisticsSender::Language), "es-419");
    EXPECT_EQ(properties.at(StatisticsSender::Platform), "WIN");
    EXPECT_EQ(properties.at(StatisticsSender::PluginVersion), "7.0.4.1");
    EXPECT_EQ(properties.at(StatisticsSender::PluginName), "HDR Lumo");
    EXPECT_FALSE(properties.at(StatisticsSender::OsVersion).empty());
    EXPECT_EQ(properties.at(StatisticsSender::DistinctId).size(), 36u);
    // The exact count makes this test fail when a general property is added or dropped, even one
    // that no line above reads.
    EXPECT_EQ(properties.size(), 8u);
    EXPECT_EQ(mixpanel::getGeneralPropertyValues("fr").at(StatisticsSender::Language), "fr");

    // The capture has to exist before the call, since it is what records the warning. A property
    // this method cannot fill gives an empty text and a warning, not an exception.
    testsupport::QtMessageCapture messages;
    EXPECT_EQ(mixpanel::getPropertyValue(StatisticsSender::PresetName), "");
    EXPECT_TRUE(messages.contains(QtWarningMsg, "This property: PresetName can not be filled by this method"));
}

TEST(StatisticsProperties, TextsOfFormatsNumbersAndLists)
{
    // The extension alone decides, in either case: "b.JPG" and "c.jpeg" both give "JPEG". An
    // unlisted or absent extension gives an empty text.
    for (const auto& [path, name] : std::vector<std::pair<std::string, std::string>>{
             {"/a/b.JPG", "JPEG"}, {"c.jpeg", "JPEG"}, {"d.tif", "TIFF"}, {"e.tiff", "TIFF"}, {"f.png", "PNG"},
             {"g.bmp", ""}, {"noextension", ""}})
        EXPECT_EQ(mixpanel::getFileFormatName(path), name) << path;
    EXPECT_EQ(mixpanel::formatNumber(50), "50.000000");
    EXPECT_EQ(mixpanel::formatNumber(-0.5), "-0.500000");
    // Entries come out in name order, Face before Sky, and percentages drop trailing zeros, unlike
    // the six fixed decimals of formatNumber().
    EXPECT_EQ(mixpanel::formatValuesByName({{"Sky", 12.5}, {"Face", 35}}), "Face, 35%; Sky, 12.5%; ");
    EXPECT_EQ(mixpanel::formatValuesByName({}), "");

    vel::plugin::common::LAsInfo info;
    info.ungroupedNames = {"Sky", "Face"};
    info.groupMembers = {{"Portrait", {"Eyes", "Skin"}}};
    // The ending depends on the groups: with one present the text ends in "; ", with ungrouped
    // names alone it ends after the last name.
    EXPECT_EQ(mixpanel::getLocalAdjustmentNames(info), "Sky; Face; Portrait(Eyes, Skin); ");
    info.ungroupedNames.clear();
    EXPECT_EQ(mixpanel::getLocalAdjustmentNames(info), "Portrait(Eyes, Skin); ");
    info.ungroupedNames = {"Sky", "Face"};
    info.groupMembers.clear();
    EXPECT_EQ(mixpanel::getLocalAdjustmentNames(info), "Sky; Face");
}

// Builds corrections with two local adjustments and no groups. The ids are numbers in CPsInfo but
// strings in LocalParameters, so code joining the two lists must match 1 with "1". Only the first
// adjustment has a control point.
Json localAdjustments(const std::string& first, const std::string& second)
{
    return Json{{"UIParams",
                 {{"CPsInfo", {{{"Id", 1}, {"Name", first}}, {{"Id", 2}, {"Name", second}}}},
                  {"Groups", Json::array()},
                  {"GroupRealNames", nullptr}}},
                {"LocalParameters",
                 {{{"Id", "1"},
                   {"Geometry",
                    {{"PositiveControlPoints", {{{"LuminanceSelectivity", 12.5}, {"ChrominanceSelectivity", 3}}}}}}},
                  {{"Id", "2"}, {"Geometry", Json::object()}}}}};
}

TEST(StatisticsProperties, CorrectionsGiveGrainDehazingAndLocalAdjustments)
{
    Json corrections = localAdjustments("Control Point 1", "Sky");
    corrections["GrainType"] = "Fine";
    corrections["GrainIntensity"] = 50;
    corrections["DehazingValue"] = 12.25;
    auto properties = mixpanel::getCorrectionPropertyValues(corrections, true);
    EXPECT_EQ(properties.at(StatisticsSender::GrainFilm), "Fine");
    EXPECT_EQ(properties.at(StatisticsSender::GrainIntensity), "50.000000");
    EXPECT_EQ(properties.at(StatisticsSender::GrainSize), "") << "missing: not sent";
    EXPECT_EQ(properties.at(StatisticsSender::LimpidIntensity), "12.250000");
    EXPECT_EQ(properties.at(StatisticsSender::LcCount), "2");
    // "Control Point 1" still has its default form and "Sky" does not, so one of the two counts as
    // renamed.
    EXPECT_EQ(properties.at(StatisticsSender::LcRenameCount), "1");
    EXPECT_EQ(properties.at(StatisticsSender::LcNames), "Control Point 1; Sky");
    // Sky is absent because its Geometry is empty; the value 12.5 is found through id 1.
    EXPECT_EQ(properties.at(StatisticsSender::LcLuminance), "Control Point 1, 12.5%; ");
    EXPECT_EQ(properties.at(StatisticsSender::LcIncluded), "Yes");

    // Without any corrections the grain key is left out altogether, whereas above a missing
    // GrainSize beside a GrainType gave an empty text. LcIncluded appears only when the second
    // argument is true.
    properties = mixpanel::getCorrectionPropertyValues(Json::object(), true);
    EXPECT_FALSE(properties.contains(StatisticsSender::GrainFilm));
    EXPECT_EQ(properties.at(StatisticsSender::LcCount), "0");
    EXPECT_EQ(properties.at(StatisticsSender::LcIncluded), "No");
    EXPECT_FALSE(mixpanel::getCorrectionPropertyValues(Json::object(), false).contains(StatisticsSender::LcIncluded));

    // A value of the wrong type throws instead of being skipped: a number for a text, a text for a
    // number, and null, which is not treated like a missing key.
    for (const Json& bad : {Json{{"GrainType", 1}}, Json{{"GrainType", "Fine"}, {"GrainSize", "big"}},
                            Json{{"DehazingValue", nullptr}}})
        EXPECT_THROW(mixpanel::getCorrectionPropertyValues(bad, false), Json::type_error) << bad.dump();
}

// Translations of the default names that hold characters special to patterns.
class SpecialTranslations : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) != "ui::controlPoint::LocalAdjustmentsController")
            return {};
        if (QByteArray(source) == "Control Point")
            return QStringLiteral("Punto (CP)");
        if (QByteArray(source) == "Group")
            return QStringLiteral("Grupo+");
        // A null string means "no translation here", so Qt goes on to other translators and
        // finally to the source text.
        return {};
    }
    // The base class counts a translator with no loaded file as empty, and installing an empty one
    // is reported as a failure.
    bool isEmpty() const override { return false; }
};

TEST(StatisticsProperties, DefaultNamesFollowTheTranslationLiterally)
{
    const auto renamed = [](const std::string& first, const std::string& second) {
        return mixpanel::getCorrectionPropertyValues(localAdjustments(first, second), false)
            .at(StatisticsSender::LcRenameCount);
    };
    // A default name is the base name, a space and then digits only, possibly none: "Group "
    // passes, but "Group" lacks the space and "1a" is not a number.
    EXPECT_EQ(renamed("Control Point 12", "Group "), "0");
    EXPECT_EQ(renamed("Control Point 1a", "Group"), "2");

    SpecialTranslations translations;
    QCoreApplication::installTranslator(&translations);
    EXPECT_EQ(renamed("Punto (CP) 3", "Grupo+ 1"), "0");
    // Read as patterns, "Punto (CP)" would match "Punto CP" and "Grupo+" would match "Grupoo".
    // Both must count as renamed, which proves that the translation is compared literally.
    EXPECT_EQ(renamed("Punto CP 3", "Grupoo 1"), "2");
    QCoreApplication::removeTranslator(&translations);
}

TEST(StatisticsProperties, PresetOfTheCurrentCommand)
{
    ui::history::HistoryCommandController history(
        nullptr, ui::common::ApplicationConfiguration::instance().historyCategoriesConfig());
    // With no command pushed the map is empty, rather than holding preset keys with empty texts.
    EXPECT_TRUE(mixpanel::getPresetPropertyValues(history).empty());
    history.pushCommand(new ui::history::PresetCommand("Warm", {"Landscape", "Sky"}, {}, {}, {}, &history));
    const auto properties = mixpanel::getPresetPropertyValues(history);
    EXPECT_EQ(properties.at(StatisticsSender::PresetCategory), "Landscape,Sky");
    EXPECT_EQ(properties.at(StatisticsSender::PresetName), "Warm");
    EXPECT_EQ(properties.at(StatisticsSender::PresetType), "Recipe");
}

} // namespace
