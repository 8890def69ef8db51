// The control points of one colour filter's blend element disabled by the
// inked ones: the element at the filter's position of the local parameters
// of the version in use, its background entry left alone.
#include "common/DictionaryUtils.h"

#include "ValueToJson.h"

#include <gtest/gtest.h>
#include <testsupport/LogCapture.h>

namespace {

using vel::Json;
using vel::plugin::common::updateFilterDisableWithInking;

Orv::Dictionary dictionaryOf(const Json& json)
{
    return vel::ValueFromJson(json.dump()).AsDictionary();
}

// Two filters' elements, each with control points 3 and 5 (new kind: after
// the background entry; classic kind: in "Elements").
Json corrections(const char* version)
{
    const Json advanced = Json::parse(R"([
        {"Id": "1", "Corrections": {}, "Geometry": [{"Type": "Background", "MaskValue": 0.5},
            {"Type": "RadialGradient", "UIParams": {"Id": "3"}}, {"Type": "RadialGradient", "UIParams": {"Id": "5"}}]},
        {"Id": "2", "Corrections": {}, "Geometry": [{"Type": "Background", "MaskValue": 1.0},
            {"Type": "RadialGradient", "UIParams": {"Id": "3"}}, {"Type": "RadialGradient", "UIParams": {"Id": "5"}}]}])");
    const Json classic = Json::parse(R"([
        {"Id": "1", "Corrections": {}, "Geometry": {"Type": "ColorLumoBlend", "BackgroundOpacity": 0.5,
            "Elements": [{"UIParams": {"Id": "3"}}, {"UIParams": {"Id": "5"}}]}},
        {"Id": "2", "Corrections": {}, "Geometry": {"Type": "ColorLumoBlend", "BackgroundOpacity": 1.0,
            "Elements": [{"UIParams": {"Id": "3"}}, {"UIParams": {"Id": "5"}}]}}])");
    Json result = {{"LocalParametersV2", advanced}, {"LocalParameters", classic}};
    if (version)
        result["LocalParamsAPIVersion"] = version;
    return result;
}

TEST(FilterInking, DisablesTheFiltersPointsThatAreNotInked)
{
    struct Case {
        const char* name;
        const char* version; // nullptr: none stored, which reads as "V1"
        int position;
        std::set<std::int32_t> inked;
        // The changed key, its element and the points then disabled (in id order 3, 5).
        const char* key;
        std::vector<bool> disabled;
    };
    const Case cases[] = {
        {"new kind, one inked", "V2", 1, {3}, "LocalParametersV2", {false, true}},
        {"new kind, both inked", "V2", 0, {3, 5}, "LocalParametersV2", {false, false}},
        {"new kind, other ids inked", "V2", 0, {7}, "LocalParametersV2", {true, true}},
        {"classic kind", "V1", 0, {5}, "LocalParameters", {true, false}},
        {"no version is the classic kind", nullptr, 1, {3}, "LocalParameters", {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        const Json before = corrections(c.version);
        Orv::Dictionary d = dictionaryOf(before);
        updateFilterDisableWithInking(d, c.position, c.inked);
        const Json after = vel::ValueToJson(Orv::Value(d));

        // Only the element at the position of the version in use changes.
        Json expected = before;
        Json& element = expected[c.key][c.position];
        const bool advanced = std::string(c.key) == "LocalParametersV2";
        Json& points = advanced ? element["Geometry"] : element["Geometry"]["Elements"];
        const std::size_t first = advanced ? 1 : 0;
        for (std::size_t k = 0; k < c.disabled.size(); ++k)
            if (c.disabled[k])
                points[first + k]["Disabled"] = true;
        EXPECT_EQ(after, expected);
        // The background entry has no id to read: it is passed over silently.
        EXPECT_FALSE(log.containsText("LA skipped"));
    }
}

TEST(FilterInking, APositionOutOfRangeOrWithoutListChangesNothing)
{
    for (const int position : {-1, 2, 100}) {
        Orv::Dictionary d = dictionaryOf(corrections("V2"));
        updateFilterDisableWithInking(d, position, {3});
        EXPECT_EQ(vel::ValueToJson(Orv::Value(d)), corrections("V2")) << position;
    }
    Orv::Dictionary none = dictionaryOf(Json{{"LocalParamsAPIVersion", "V2"}});
    updateFilterDisableWithInking(none, 0, {3});
    EXPECT_EQ(vel::ValueToJson(Orv::Value(none)), (Json{{"LocalParamsAPIVersion", "V2"}}));
}

TEST(FilterInking, AnEntryWithoutReadableIdIsSkippedWithAWarning)
{
    testsupport::LogCapture log;
    Orv::Dictionary d = dictionaryOf(Json::parse(R"({"LocalParamsAPIVersion": "V2", "LocalParametersV2": [
        {"Id": "1", "Geometry": [{"Type": "Background", "MaskValue": 1.0}, {"Type": "RadialGradient"},
                                 {"Type": "RadialGradient", "UIParams": {"Id": "x"}}]}]})"));
    updateFilterDisableWithInking(d, 0, {3});
    const Json geometry = vel::ValueToJson(Orv::Value(d))["LocalParametersV2"][0]["Geometry"];
    for (const Json& entry : geometry)
        EXPECT_FALSE(entry.contains("Disabled")) << entry.dump();
    EXPECT_TRUE(log.containsText("ElementId is not a number - LA skipped. Exception handled: "));
}

} // namespace
