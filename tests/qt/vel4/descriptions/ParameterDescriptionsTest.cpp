// The parameter descriptions read from correction models and filter
// descriptions, and the control-point parameters of a filter description.
#include "DescriptionFixtures.h"

#include <common/Utils.h>
#include <filter/VelParameterInfo.h>
#include <testsupport/QtMessageCapture.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

using descriptions_test::parse;

using Interval = VelParameterInfo::Interval;

std::vector<std::string> namesOf(const std::vector<VelParameterInfo>& infos)
{
    std::vector<std::string> names;
    for (const auto& info : infos)
        names.push_back(info.name.toStdString());
    return names;
}

VelParameterInfo readOne(const char* element)
{
    const auto infos = VelParameterInfo::fromJson(parse((std::string(R"({"parameters":[)") + element + "]}").c_str()));
    EXPECT_EQ(infos.size(), 1u) << element;
    return infos.empty() ? VelParameterInfo() : infos.front();
}

TEST(ControlPointParameters, ComeFromTheFirstControlPointsItem)
{
    const struct {
        const char* description;
        std::vector<std::string> names;
    } cases[] = {
        {R"({"items":[{"uiType":"Slider","parameters":[{"name":"x"}]},
                      {"uiType":"ControlPoints","parameters":[{"name":"a"},{"name":"b"}]},
                      {"uiType":"ControlPoints","parameters":[{"name":"c"}]}]})",
         {"a", "b"}},
        {R"({"items":[{"uiType":"controlpoints","parameters":[{"name":"a"}]}]})", {}},
        {R"({"items":[{"parameters":[{"name":"a"}]}]})", {}},
        {R"({"items":{"uiType":"ControlPoints","parameters":[{"name":"a"}]}})", {}},
        {R"({})", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namesOf(ui::common::getJsonArray(parse(c.description))), c.names) << c.description;
}

TEST(ParameterDescriptions, ReadEveryFieldOfAnEntry)
{
    const VelParameterInfo info = readOne(R"({"name":"Strength","uiname":"Strength %","defaultValue":25,
        "units":"%","colored":"red","separatorOnTop":true,"groupTitle":"Tone","leftLabel":"Less",
        "rightLabel":"More","linkedGroup":"g","decimalFormat":true,"UIValueRange":[0,1],
        "engineValueRange":[-100,100],"locationInDic":"Geometry","neutralPositionValue":0.5,
        "defaultValueWithLA":10,"shortName":"St","nameWithPrefix":"A Strength",
        "antennaLabelBackgroundColor":"#000","antennaLabelTextColor":"#fff","antennaUseDarkHandle":true,
        "removeByCondition":true,"geometries":"AnyPoint"})");
    EXPECT_EQ(info.name, "Strength");
    EXPECT_EQ(info.uiName, "Strength %");
    EXPECT_EQ(info.defaultValue, 25);
    EXPECT_EQ(info.units, "%");
    EXPECT_EQ(info.colored, "red");
    EXPECT_TRUE(info.separatorOnTop);
    EXPECT_EQ(info.groupTitle, "Tone");
    EXPECT_EQ(info.leftLabel, "Less");
    EXPECT_EQ(info.rightLabel, "More");
    EXPECT_EQ(info.linkedGroup, "g");
    EXPECT_TRUE(info.decimalFormat);
    EXPECT_EQ(info.uiValueRange, Interval(0, 1, 0.5));
    EXPECT_EQ(info.engineValueRange, Interval(-100, 100, 0));
    EXPECT_EQ(info.locationInDic, QString("Geometry"));
    EXPECT_EQ(info.neutralPositionValue, 0.5);
    EXPECT_FALSE(info.neutralLocalAdjDefaultValue.has_value());
    EXPECT_EQ(info.defaultValueWithLA, 10.0);
    EXPECT_EQ(info.shortName, "St");
    EXPECT_EQ(info.nameWithPrefix, "A Strength");
    EXPECT_EQ(info.antennaLabelBackgroundColor, "#000");
    EXPECT_EQ(info.antennaLabelTextColor, "#fff");
    EXPECT_TRUE(info.antennaUseDarkHandle);
    EXPECT_TRUE(info.removeByCondition);
    EXPECT_EQ(info.geometries, VelParameterInfo::Geometries("00100001110"));
}

TEST(ParameterDescriptions, AnEntryWithoutANameIsSkippedAndTheRestRead)
{
    testsupport::QtMessageCapture capture;
    const auto infos =
        VelParameterInfo::fromJson(parse(R"({"parameters":[{"name":"a"},{"uiname":"no name"},{"name":7},{"name":""}]})"));
    EXPECT_EQ(namesOf(infos), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(capture.contains(QtDebugMsg, R"(Failed to readout parameter from config value [{"uiname":"no name"}] skipping it)"));
    EXPECT_TRUE(VelParameterInfo::fromJson(parse(R"({"parameters":{"name":"a"}})")).empty());
}

TEST(ParameterDescriptions, DefaultsAndRanges)
{
    const struct {
        const char* element;
        Interval ui, engine;
    } cases[] = {
        {R"({"name":"a"})", {0, 0, 0}, {0, 0, 0}},
        {R"({"name":"a","engineValueRange":[0,100]})", {0, 100, 50}, {0, 100, 50}},
        {R"({"name":"a","UIValueRange":[1,2,3],"engineValueRange":[0,100]})", {0, 100, 50}, {0, 100, 50}},
        {R"({"name":"a","UIValueRange":[0,1],"engineValueRange":[-100,100]})", {0, 1, 0.5}, {-100, 100, 0}},
        {R"({"name":"a","UIValueRange":["x",4],"engineValueRange":[0,1]})", {0, 4, 2}, {0, 1, 0.5}},
    };
    for (const auto& c : cases) {
        const VelParameterInfo info = readOne(c.element);
        EXPECT_EQ(info.uiValueRange, c.ui) << c.element;
        EXPECT_EQ(info.engineValueRange, c.engine) << c.element;
    }
    const VelParameterInfo plain = readOne(R"({"name":"a"})");
    EXPECT_EQ(plain.defaultValue, 0);
    EXPECT_FALSE(plain.locationInDic.has_value());
    EXPECT_FALSE(plain.neutralPositionValue.has_value());
    EXPECT_TRUE(plain.geometries.all());
    // A JSON null is present and reads as empty or 0.
    const VelParameterInfo nulls = readOne(R"({"name":"a","locationInDic":null,"neutralPositionValue":null})");
    EXPECT_EQ(nulls.locationInDic, QString(""));
    EXPECT_EQ(nulls.neutralPositionValue, 0.0);
}

// Values map to and from the engine through the neutral point, so a range
// whose neutral point is one of its ends would divide by zero: such an entry
// is refused. Without any range the slider's range is set at run time.
TEST(ParameterDescriptions, AnEntryWhoseRangeHasItsNeutralPointAtAnEndIsRefused)
{
    const struct {
        const char* element;
        bool read;
    } cases[] = {
        {R"({"name":"a","engineValueRange":[5,5]})", false},
        {R"({"name":"a","UIValueRange":[0,0],"engineValueRange":[0,1]})", false},
        {R"({"name":"a","UIValueRange":[0,100]})", false},
        {R"({"name":"a","engineValueRange":[0,1,2]})", false},
        {R"({"name":"a","engineValueRange":"0..1"})", false},
        {R"({"name":"a","UIValueRange":[100,0],"engineValueRange":[1,0]})", true},
        {R"({"name":"a","defaultValue":3})", true},
    };
    for (const auto& c : cases) {
        testsupport::QtMessageCapture capture;
        const std::string json = std::string(R"({"parameters":[)") + c.element + R"(,{"name":"next"}]})";
        const auto infos = VelParameterInfo::fromJson(parse(json.c_str()));
        EXPECT_EQ(infos.size(), c.read ? 2u : 1u) << c.element;
        EXPECT_EQ(infos.back().name, "next") << c.element;
        EXPECT_EQ(capture.contains(QtWarningMsg, "Failed to readout parameter from config value ["), !c.read)
            << c.element;
    }
}

TEST(ParameterDescriptions, BackgroundImagesAreAlwaysResources)
{
    const struct {
        const char* given;
        const char* read;
    } cases[] = {
        {"gradient.png", "qrc:/app/res/images/gradient.png"},
        {"qrc:/images/x.png", "qrc:/images/x.png"},
        // Descriptions come from the per-user database: nothing outside the resources.
        {"file:///tmp/x.png", ""},
        {"https://example.com/x.png", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string element = std::string(R"({"name":"a","backgroundImage":")") + c.given + "\"}";
        EXPECT_EQ(readOne(element.c_str()).backgroundImage, c.read) << c.given;
    }
}

TEST(ParameterDescriptions, GeometriesNameTheKindsOfLocalAdjustment)
{
    const struct {
        const char* text;
        const char* bits; // bit 10 first
    } cases[] = {
        {"", "11111111111"},
        {"AnyPoint", "00100001110"},
        {"AnyPoint AnyLine", "00111111110"},
        {"-AnyLumi", "01111111111"},
        {"positivepolygon", "01000000000"},
        {"NeutralPointX", "00000000100"},
        {"nothing known", "00000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VelParameterInfo::parseGeometries(c.text), VelParameterInfo::Geometries(c.bits)) << c.text;
    const VelParameterInfo made("n", "N", Interval(0, 1), 0, "", Interval(0, 1), std::nullopt, "", "", "", "", false,
                                false, "AnyLine");
    EXPECT_EQ(made.geometries, VelParameterInfo::Geometries("00011110000"));
    EXPECT_TRUE(VelParameterInfo().geometries.none());
}

TEST(ParameterDescriptions, ADefaultSetAsFloatKeepsTheFloatsValue)
{
    VelParameterInfo info;
    info.setDefaultValue(0.1f);
    EXPECT_EQ(info.defaultValue, static_cast<double>(0.1f));
    EXPECT_NE(info.defaultValue, 0.1);
}

} // namespace
