/*
 * Covers the helpers that search, filter and rewrite correction documents: lookups by id and
 * geometry kind, enabled ids, grouping of control points, preparation for the engine, summaries,
 * and key and colour conversions. Most tests parse a small JSON document, call one helper and
 * compare the whole result or the parts that matter. The documents come in an older layout and a
 * V2 layout, and several helpers are checked on both. Malformed input is the second theme: some
 * helpers throw, others log and return the input or an empty result, and the tests fix which does
 * which.
 */
#include "common/DictionaryUtils.h"

#include <gtest/gtest.h>
#include <testsupport/LogCapture.h>

namespace {

using vel::Json;
using namespace vel::plugin::common;

// Returns the exception's text, or an empty string when nothing was thrown. A check for a message
// part therefore also fails if the call unexpectedly succeeds.
std::string errorText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(DictionaryLookups, CandidatesAndMatchingRules)
{
    // Searching an empty array or a null value gives that value's own end iterator, so callers can
    // compare with end() without checking the type first.
    const Json empty = Json::array(), null;
    EXPECT_EQ(findByIntId(empty, 1), empty.end());
    EXPECT_EQ(findByTextIdStrict(null, "1"), null.end());

    // Both entries match. The object is iterated in key order and not in the order written, so "a"
    // is found first.
    const Json object = {{"b", {{"Id", 1}}}, {"a", {{"Id", 1}}}};
    EXPECT_EQ(findByIntId(object, 1).key(), "a");

    // Stored numbers are converted to int before comparing, which cuts towards zero: 3.9 matches 3
    // and -0.5 matches 0. A boolean counts as a number, so true matches 1.
    const Json ids = Json::array({{{"Id", 3.9}}, {{"Id", -0.5}}, {{"Id", true}}});
    EXPECT_EQ(findByIntId(ids, 3) - ids.begin(), 0);
    EXPECT_EQ(findByIntId(ids, 0) - ids.begin(), 1);
    EXPECT_EQ(findByIntId(ids, 1) - ids.begin(), 2);
    // A text id is not converted to a number. It raises a type error instead of being passed over.
    EXPECT_TRUE(contains(errorText([] { const Json c = Json::array({{{"Id", "3"}}}); findByIntId(c, 3); }), "type must be number, but is string"));

    // The text lookup throws at the numeric id before it gets to the second entry. The value
    // lookup compares JSON values, for which 7 and "7" differ, and so goes on to index 1.
    const Json mixed = Json::array({{{"Id", 7}}, {{"Id", "7"}}});
    EXPECT_TRUE(contains(errorText([&] { findByTextId(mixed, "7"); }), "type must be string, but is number"));
    EXPECT_EQ(findByIdValue(mixed, "7") - mixed.begin(), 1);

    // The strict lookup demands an Id in the entries it passes. Looking for "1" succeeds because
    // it stops at the first entry; looking for "2" reaches the entry without Id and throws.
    const Json strict = Json::array({{{"Id", "1"}}, {{"X", 1}}});
    EXPECT_EQ(findByTextIdStrict(strict, "1"), strict.begin());
    EXPECT_TRUE(contains(errorText([&] { findByTextIdStrict(strict, "2"); }), "key 'Id' not found"));
    // Iterating a plain number yields the number itself once, so the error comes from the key
    // access on it.
    EXPECT_TRUE(contains(errorText([] { const Json c = 5; findByTextIdStrict(c, "2"); }), "cannot use at() with number"));

    // In the blend layout the id sits in an element's UIParams, and the result is the position of
    // the blend holding that element. Elements may be an object, and a geometry without elements
    // is passed over.
    const Json blends = Json::array({{{"Geometry", Json::array()}},
                                     {{"Geometry", {{"Elements", {{"x", {{"UIParams", {{"Id", "4"}}}}}}}}}}});
    EXPECT_EQ(findMainControlPoint(blends, "4") - blends.begin(), 1);
}

TEST(DictionaryLookups, GeometryKinds)
{
    const auto& cp = kControlPointGeometryKinds;
    EXPECT_EQ(findGeometryKindByKey(cp, Json::array()), cp.end());
    // The presence of the key decides, not its value, so null is enough. When both keys exist, the
    // order of the kinds table decides and points win over lines.
    EXPECT_EQ(findGeometryKindByKey(cp, Json{{"PositiveControlLines", nullptr}}), &cp[1]);
    EXPECT_EQ(findGeometryKindByKey(cp, Json{{"PositiveControlLines", 1}, {"PositiveControlPoints", 1}}), &cp[0]);
    const auto& la = kLocalAdjustmentGeometryKinds;
    // The kind is read from the element after the leading one, which may lack a Type. A type that
    // is not text gives end().
    EXPECT_EQ(findGeometryKindByType(la, Json::array({{}, {{"Type", "Polygon"}}})), &la[2]);
    EXPECT_EQ(findGeometryKindByType(la, Json::array({{}, {{"Type", 3}}})), la.end());
    // An array of one element has nothing at the second position, and this throws instead of
    // giving end().
    EXPECT_THROW(findGeometryKindByType(la, Json::array({1})), Json::out_of_range);
}

TEST(DictionaryLookups, FilterWalkKeyPathsAndIntegers)
{
    testsupport::LogCapture log;
    Json none = Json::array();
    // Null, an empty object and an empty array hold no filter to adjust, so the walk accepts them
    // and reports success.
    Json trivial = Json::array({nullptr, Json::object(), Json::array()});
    EXPECT_TRUE(adjustEachFilterEntry(trivial, none, false));
    Json twoFilters = Json::parse(R"([{"A": {}}, {"B": {"LocalParametersId": ["1"]}}])");
    Json local = Json::parse(R"([{"Id": "1"}])");
    // The walk reports failure and leaves the second filter without an LAIndex, although the id it
    // names exists in the local parameters.
    EXPECT_FALSE(adjustEachFilterEntry(twoFilters, local, false));
    EXPECT_FALSE(twoFilters[1]["B"].contains("LAIndex"));
    Json strings = Json::array({"s"});
    EXPECT_TRUE(contains(errorText([&] { adjustEachFilterEntry(strings, none, false); }),
                         "cannot use key() for non-object iterators"));

    const KeyPath options({"Options"});
    // withIndex returns a new path and leaves the one passed in as it was, so a base path can be
    // reused for many indices.
    EXPECT_EQ(withIndex(options, 0).segments(), (std::vector<std::string>{"Options", "0"}));
    EXPECT_EQ(options.segments().size(), 1u);
    // The largest 64-bit index has to survive as text without being narrowed or turned negative.
    EXPECT_EQ(withIndex(options, 18446744073709551615ull).segments()[1], "18446744073709551615");

    // Signed, unsigned and floating values are all accepted and converted to int, in their
    // original order.
    Orv::ValueArray values({Orv::Value(std::int32_t(3)), Orv::Value(std::uint32_t(1)), Orv::Value(-2.0)});
    EXPECT_EQ(collectIntValues(values), (std::deque<std::int32_t>{3, 1, -2}));
}

TEST(LocalParameterUtilities, EnabledIdsAndFilters)
{
    const Json lp = Json::parse(R"([
        {"Id": "1", "Options": {"Disabled": true}},
        {"Id": "2", "Geometry": [{"Type": "Background"}]},
        {"Id": "3", "Geometry": [{}, {"Disabled": true}]},
        {"Id": "4", "Geometry": [{}, {"Disabled": false}]},
        {"Id": 5}])");
    // Entry 1 is switched off by its options and entry 3 by the flag in its second geometry
    // element. Entry 2 has nothing but a background and still counts as enabled. Entry 5, with a
    // numeric id, is left out.
    EXPECT_EQ(getEnabledLocalParametersIds(lp), (std::set<std::string>{"2", "4"}));
    // The flag has to be a real boolean; the number 1 is not taken as true.
    EXPECT_THROW(getEnabledLocalParametersIds(Json::parse(R"([{"Id": "1", "Options": {"Disabled": 1}}])")), Json::type_error);

    const Json stack = Json::parse(R"([{"F": {"DisableFilter": false, "LocalParametersId": ["1", "2"], "LocalParametersIdV2": ["9"]}},
                                       {"G": {"DisableFilter": true, "LocalParametersId": ["3"]}},
                                       {"H": {"LocalParametersId": ["4"]}}])");
    // The last argument chooses between the two id lists of a filter: false reads
    // LocalParametersId, true reads LocalParametersIdV2.
    EXPECT_EQ(getCpIdsInEnabledFilters(stack, 0, false), (std::set<std::string>{"1", "2"}));
    EXPECT_EQ(getCpIdsInEnabledFilters(stack, 0, true), (std::set<std::string>{"9"}));
    EXPECT_TRUE(getCpIdsInEnabledFilters(stack, 1, false).empty());
    // A filter without the DisableFilter key is not treated as enabled, so its ids are not
    // returned. An index past the end of the stack gives an empty set as well.
    EXPECT_TRUE(getCpIdsInEnabledFilters(stack, 2, false).empty());
    EXPECT_TRUE(getCpIdsInEnabledFilters(stack, 3, false).empty());
    testsupport::LogCapture log;
    // Here a flag of the wrong type is caught and logged, while getEnabledLocalParametersIds lets
    // the type error out to the caller.
    EXPECT_TRUE(getCpIdsInEnabledFilters(Json::parse(R"([{"F": {"DisableFilter": "no"}}])"), 0, false).empty());
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to receive CP Ids in enabled filters: "));
}

TEST(LocalParameterUtilities, ElementsGroupsAndErasing)
{
    const Json cps = Json::parse(R"([{"Id": 1, "Name": "a"}, {"Id": 2, "Name": "b"}])");
    EXPECT_EQ(findElementById(cps, 2)["Name"], "b");
    EXPECT_STREQ(errorText([&] { findElementById(cps, 5); }).c_str(), "Failed to find control point id5 in json!");

    // Id 2 is listed in both groups and the later one wins, so it maps to 3. A group's main point
    // is among its own members and maps to itself.
    EXPECT_EQ(mapCpIdsToGroups(Json::parse(R"([{"1": [1, 2]}, {"3": [2, 3]}])")),
              (std::map<std::int32_t, std::int32_t>{{1, 1}, {2, 3}, {3, 3}}));
    // Group keys are converted to integers, and a key that is no number throws to the caller.
    EXPECT_THROW(mapCpIdsToGroups(Json::parse(R"([{"x": [1]}])")), std::invalid_argument);

    testsupport::LogCapture log;
    Json array = Json::array({"1", "2", "1"});
    // One occurrence is removed per id: the first "1" goes and the last stays. An id that is not
    // in the array, like "9", has no effect.
    eraseIds({"1", "9"}, array);
    EXPECT_EQ(array, Json::array({"2", "1"}));
    Json notArray = Json::object();
    eraseIds({"1"}, notArray);
    EXPECT_TRUE(log.contains(spdlog::level::err, "Can not erase ids from arr: arr is not array!"));

    Json v2 = Json::parse(R"({"Geometry": [{"Type": "Background", "MaskValue": 0.3}, {"Type": "RadialGradient"}]})");
    // The background is reset to 0 and the other elements to 1, also where no MaskValue was
    // present before.
    resetLocalParameterOpacity(v2);
    EXPECT_EQ(v2["Geometry"][0]["MaskValue"], 0);
    EXPECT_EQ(v2["Geometry"][1]["MaskValue"], 1);
    Json v1 = Json::parse(R"({"Geometry": {"BackgroundOpacity": 0.5, "Elements": [{"Opacity": 0.2}]}})");
    // The older layout keeps the same two values under other names: BackgroundOpacity beside the
    // elements and Opacity inside them.
    resetLocalParameterOpacity(v1);
    EXPECT_EQ(v1, Json::parse(R"({"Geometry": {"BackgroundOpacity": 0, "Elements": [{"Opacity": 1}]}})"));
}

TEST(LocalParameterUtilities, InkingAndByteVectors)
{
    Orv::Dictionary corrections = vel::valueFromJsonNode(Json::parse(R"({"LocalParamsAPIVersion": "V2",
        "LocalParametersV2": [{"Id": "1", "Geometry": [{"Type": "Background", "MaskValue": 0.5},
            {"Type": "RadialGradient", "UIParams": {"Id": "1"}}, {"Type": "RadialGradient", "UIParams": {"Id": "2"}}]}]})"))
                                      .AsDictionary();
    const Orv::Dictionary before = corrections;
    // The second argument is a position and not an id. Position 1 lies past the single entry, even
    // though that entry's Id is "1", so the document stays equal to the copy.
    updateLocalParametersWithInking(corrections, 1, {2});
    EXPECT_EQ(corrections, before);
    updateLocalParametersWithInking(corrections, 0, {2});
    const Json geometry = vel::ValueToJson(Orv::Value(corrections))["LocalParametersV2"][0]["Geometry"];
    // With element 2 as the one to keep, the background is cleared and element 1 is disabled. The
    // kept element gets no Disabled key at all, not one set to false.
    EXPECT_EQ(geometry[0]["MaskValue"], 0);
    EXPECT_EQ(geometry[1]["Disabled"], true);
    EXPECT_FALSE(geometry[2].contains("Disabled"));

    // Integers are reduced to their low eight bits: 256 becomes 0 and 300 becomes 44, which is 300
    // - 256.
    EXPECT_EQ(valueToByteVector(Orv::Value(Orv::ValueArray({Orv::Value(std::int32_t(1)), Orv::Value(std::int32_t(256)),
                                                            Orv::Value(std::uint32_t(300))}))),
              (std::vector<std::uint8_t>{1, 0, 44}));
    // A text entry cannot be converted and gives an empty result, as does an empty value. A byte
    // array comes back unchanged.
    EXPECT_TRUE(valueToByteVector(Orv::Value(Orv::ValueArray({Orv::Value("x")}))).empty());
    EXPECT_TRUE(valueToByteVector(Orv::Value()).empty());
    EXPECT_EQ(valueToByteVector(Orv::Value(Orv::ByteArray(std::vector<std::uint8_t>{9, 8}))), (std::vector<std::uint8_t>{9, 8}));
}

// One group led by point 1, with a member for each outcome: 2 merges, 3 has two points, 4 is a
// line and 5 has no points. Id "7" in the mask array belongs to no group and must survive. A new
// document is returned at each call, so callers can change theirs and compare with a fresh one.
Json commonGroup()
{
    return Json::parse(R"({
        "UIParams": {"Groups": [{"1": [1, 2, 3, 4, 5]}]},
        "RasterizationMaskArray": ["2", "3", "7"],
        "ColorLumoParams": [{"F": {"LocalParametersId": ["1", "2", "3"]}}],
        "LocalParameters": [
            {"Id": "1", "Geometry": {"PositiveControlPoints": ["p1"]}},
            {"Id": "2", "Geometry": {"PositiveControlPoints": ["p2"]}},
            {"Id": "3", "Geometry": {"PositiveControlPoints": ["p3", "p3b"]}},
            {"Id": "4", "Geometry": {"PositiveControlLines": ["l4"]}},
            {"Id": "5", "Geometry": {"PositiveControlPoints": []}}]})");
}

TEST(EnginePreparation, GroupsMergeIntoTheirMainControlPoint)
{
    testsupport::LogCapture log;
    const Json input = commonGroup();
    const Json result = groupCpsInDictionary(input, "ColorLumoParams");
    // The input is taken as unchanged source data; the grouping appears in the returned copy.
    EXPECT_EQ(input, commonGroup());
    const Json& lp = result["LocalParameters"];
    ASSERT_EQ(lp.size(), 3u);
    // A member contributes its first point, so "p3b" does not appear. Merged members 2 and 3
    // disappear from the list, while 4 and 5 have no point to give and remain as entries of their
    // own.
    EXPECT_EQ(lp[0]["Geometry"]["PositiveControlPoints"], Json::parse(R"(["p1", "p2", "p3"])"));
    EXPECT_EQ(lp[1]["Id"], "4");
    EXPECT_EQ(lp[2]["Id"], "5");
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Wrong geometry type for 4"));
    // Ids of merged members are also taken out of the mask array and the filters, because they
    // would otherwise refer to entries that are gone.
    EXPECT_EQ(result["RasterizationMaskArray"], Json::parse(R"(["7"])"));
    EXPECT_EQ(result["ColorLumoParams"][0]["F"]["LocalParametersId"], Json::parse(R"(["1"])"));
}

TEST(EnginePreparation, MalformedGroupsLeaveTheInput)
{
    testsupport::LogCapture log;
    // Grouping is all or nothing. In the first row group 1 is well formed, but the bad value under
    // key 3 still makes the result equal to the complete input.
    const struct {
        const char* groups;
        const char* message;
    } rows[] = {
        {R"([{"1": [1, 2]}, {"3": 5}])", "value for key 3 is not array: 5"},
        {R"([{"8": [8, 1]}])", "can not find main control point for 8"},
        {R"([{"1": [1, 9]}])", "can not find local correction for 9"},
        {R"([{"1": ["x"]}])", "Failed to group CPs in dictionary: "},
    };
    for (const auto& row : rows) {
        Json input = commonGroup();
        input["UIParams"]["Groups"] = Json::parse(row.groups);
        EXPECT_EQ(groupCpsInDictionary(input, "ColorLumoParams"), input) << row.groups;
        // The rows share one log capture. That works because their messages differ, so a line left
        // by an earlier row cannot satisfy a later check.
        EXPECT_TRUE(log.contains(spdlog::level::err, row.message)) << row.groups;
    }
    Json noGroups = commonGroup();
    noGroups.erase("UIParams");
    // When UIParams is missing, the result gains one with an empty group list.
    EXPECT_EQ(groupCpsInDictionary(noGroups, "")["UIParams"], (Json{{"Groups", Json::array()}}));
    // If LocalParameters is empty or no array, the document comes back exactly as given, without
    // the added group list.
    for (const Json& lp : {Json::array(), Json("x")}) {
        const Json odd = {{"LocalParameters", lp}};
        EXPECT_EQ(groupCpsInDictionary(odd, ""), odd);
    }
}

TEST(EnginePreparation, BlendLayoutGroupsWithinOneBlend)
{
    // This layout keeps the groups under LAv1 and the ids inside the elements of a blend. Merging
    // moves point "b" into element 1 and drops element 2, leaving the second blend alone.
    const Json blends = Json::parse(R"({
        "UIParams": {"LAv1": {"Groups": [{"1": [1, 2]}]}},
        "LocalParameters": [{"Geometry": {"Type": "ColorLumoBlend", "Elements": [
            {"UIParams": {"Id": "1"}, "PositiveControlPoints": ["a"]},
            {"UIParams": {"Id": "2"}, "PositiveControlPoints": ["b"]}]}},
            {"Geometry": {"Type": "ColorLumoBlend", "Elements": [{"UIParams": {"Id": "3"}, "PositiveControlPoints": ["c"]}]}}]})");
    const Json result = groupCpsInDictionary(blends, "ColorLumoParams");
    EXPECT_EQ(result["LocalParameters"][0]["Geometry"]["Elements"],
              Json::parse(R"([{"UIParams": {"Id": "1"}, "PositiveControlPoints": ["a", "b"]}])"));

    testsupport::LogCapture log;
    Json elsewhere = blends;
    // Element 3 exists but in the other blend. A group may not span blends, so the member counts
    // as not found and the input is returned.
    elsewhere["UIParams"]["LAv1"]["Groups"] = Json::parse(R"([{"1": [1, 3]}])");
    EXPECT_EQ(groupCpsInDictionary(elsewhere, ""), elsewhere);
    EXPECT_TRUE(log.contains(spdlog::level::err, "can not find local correction for 3"));
}

TEST(EnginePreparation, MaskCentresAndFilterLinks)
{
    const Json corrections = Json::parse(R"({
        "LocalParamsAPIVersion": "V2",
        "LocalParametersV2": [{"Geometry": [{"Type": "LuminosityMask", "Center": [0, 0]}, {"Type": "RadialGradient", "Center": [1, 1]}]}],
        "ColorLumoParams": [{"A": {"LAIndex": ["3"], "LocalParametersIdV2": ["5"]},
                             "B": {"LocalParametersIdV2": ["5"], "baseFill": 0.2},
                             "C": {"baseFill": 0.3}}]})");
    const Json masks = adjustLuminosityMaskElements(corrections);
    // A luminosity mask loses its Center, while a radial gradient keeps it.
    EXPECT_FALSE(masks["LocalParametersV2"][0]["Geometry"][0].contains("Center"));
    EXPECT_TRUE(masks["LocalParametersV2"][0]["Geometry"][1].contains("Center"));

    const Json v2 = resolveLocalAdjustmentIndices(corrections, "ColorLumoParams", true)["ColorLumoParams"][0];
    // LAIndex takes precedence over LocalParametersIdV2. Whichever source is used, the result is
    // stored under LocalParametersId and the source keys are removed.
    EXPECT_EQ(v2["A"], Json::parse(R"({"LocalParametersId": ["3"]})"));
    // baseFill is dropped from a filter that is linked to local adjustments and kept in C, which
    // has no link.
    EXPECT_EQ(v2["B"], Json::parse(R"({"LocalParametersId": ["5"]})"));
    EXPECT_EQ(v2["C"], Json::parse(R"({"baseFill": 0.3})"));
    const Json v1 = resolveLocalAdjustmentIndices(corrections, "ColorLumoParams", false)["ColorLumoParams"][0];
    EXPECT_EQ(v1["A"], Json::parse(R"({"LocalParametersId": ["3"]})"));
    // Without V2 the V2 ids are not used as a source. They are removed all the same, together with
    // baseFill, so nothing of B is left.
    EXPECT_EQ(v1["B"], Json::object());

    // The combined step has no V2 argument; it takes the layout from LocalParamsAPIVersion in the
    // document. Its output has to equal that of the two single steps.
    const Json prepared = prepareCorrectionsForEngine(corrections, "ColorLumoParams");
    EXPECT_EQ(prepared["ColorLumoParams"][0], v2);
    EXPECT_EQ(prepared["LocalParametersV2"], masks["LocalParametersV2"]);
}

TEST(LocalAdjustmentQueries, EnabledControlPoints)
{
    const Json corrections = Json::parse(R"({
        "LocalParameters": [{"Id": "1"}, {"Id": "2", "Options": {"Disabled": true}}, {"Id": "3"}],
        "ColorLumoParams": [{"F": {"DisableFilter": false, "LocalParametersId": ["1", "2"]}},
                            {"G": {"DisableFilter": true, "LocalParametersId": ["3"]}}]})");
    // With no state and no filter key the filters play no part, and the result is the adjustments
    // that are not disabled.
    EXPECT_EQ(getEnabledCPIds(corrections, nullptr, ""), (std::set<std::string>{"1", "3"}));
    EXPECT_TRUE(getEnabledCPIds(corrections, Json::object(), "ColorLumoParams").empty());
    EXPECT_TRUE(getEnabledCPIds(corrections, Json{{"DynamicFilterActiveIndex", -1}}, "ColorLumoParams").empty());
    // The active filter lists 1 and 2, but 2 is disabled by its own options, so the answer is the
    // overlap, {1}. A missing or negative index, or a disabled filter, gives an empty set.
    EXPECT_EQ(getEnabledCPIds(corrections, Json{{"DynamicFilterActiveIndex", 0}}, "ColorLumoParams"), (std::set<std::string>{"1"}));
    EXPECT_TRUE(getEnabledCPIds(corrections, Json{{"DynamicFilterActiveIndex", 1}}, "ColorLumoParams").empty());
    Json declaredV2 = corrections;
    declaredV2["LocalParamsAPIVersion"] = "V2";
    // Declaring V2 makes the query look for the V2 list, which this document does not have; the
    // older list is not used as a substitute.
    EXPECT_TRUE(getEnabledCPIds(declaredV2, nullptr, "").empty());
}

TEST(LocalAdjustmentQueries, GroupsAndNames)
{
    testsupport::LogCapture log;
    const auto state = [](const char* json) { return vel::ValueFromJson(json).AsDictionary(); };
    // A single unreadable key discards the whole result, including the valid group 3.
    EXPECT_TRUE(getGroups(state(R"({"Groups": [{"3": [3, 4]}, {"x7": [7, 8]}]})")).empty());
    EXPECT_TRUE(log.contains(spdlog::level::err, "Exception handled: "));
    // A trailing space after the number is tolerated, so "7 " is read as 7.
    const auto groups = getGroups(state(R"({"Groups": [{"3": [3, 4]}, {"7 ": [7, 8]}]})"));
    EXPECT_EQ(groups.at(3), (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(groups.at(7), (std::vector<std::int32_t>{7, 8}));
    EXPECT_EQ(getGroupsRealNames(state(R"({"GroupRealNames": {"5": "Control Line 5"}})")).at(5), "Control Line 5");
}

TEST(LocalAdjustmentQueries, SummaryOfControlPoints)
{
    testsupport::LogCapture log;
    // Names matching this pattern are generated ones. Anything else, like "Sky", counts as chosen
    // by the user.
    const std::regex pattern("(Control Point|Group) [0-9]+");
    const Json corrections = Json::parse(R"({
        "UIParams": {"CPsInfo": [{"Id": 1, "Name": "Group 1"}, {"Id": 2, "Name": "Control Point 2"}, {"Id": 3, "Name": "Sky"}],
                     "Groups": [{"1": [1, 2]}], "GroupRealNames": {"1": "Control Point 1"}},
        "LocalParameters": [
            {"Id": "1", "Geometry": {"PositiveControlPoints": [{"LuminanceSelectivity": 0.1, "ChrominanceSelectivity": 0.2}]}},
            {"Id": "2", "Geometry": [{"Type": "Background"}, {"Type": "RadialGradient", "LuminanceSelectivity": 0.3, "ChrominanceSelectivity": 0.4}]},
            {"Id": "3", "Geometry": {}}]})");
    const LAsInfo info = getLAsInfo(corrections, pattern);
    EXPECT_EQ(info.count, 3u);
    EXPECT_EQ(info.customNameCount, 1u);
    EXPECT_EQ(info.ungroupedNames, (std::vector<std::string>{"Sky"}));
    // Point 1 is shown under the name of its group, so its own name comes from GroupRealNames.
    // That real name is also the key in the selectivity maps below.
    EXPECT_EQ(info.groupMembers.at("Group 1"), (std::vector<std::string>{"Control Point 1", "Control Point 2"}));
    EXPECT_EQ(info.luminanceSelectivity.at("Control Point 1"), 0.1);
    // Point 2 stores its geometry as an array, where the values sit in the element after the
    // background.
    EXPECT_EQ(info.chrominanceSelectivity.at("Control Point 2"), 0.4);
    // An adjustment with empty geometry has no values to read. It is logged and left out of the
    // maps but still counted and named.
    EXPECT_FALSE(info.luminanceSelectivity.contains("Sky"));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to set Luminance/Chrominance into CP: "));

    // Without groups the state holds null names; the summary still works.
    Json ungrouped = corrections;
    ungrouped["UIParams"]["Groups"] = Json::array();
    ungrouped["UIParams"]["GroupRealNames"] = nullptr;
    EXPECT_EQ(getLAsInfo(ungrouped, pattern).ungroupedNames.size(), 3u);

    EXPECT_EQ(getLAsInfo(Json::object(), pattern).count, 0u);
    EXPECT_TRUE(log.contains(spdlog::level::warn, "unable to get cps info, as UI_PARAMETERS_KEY or LOCAL_PARAMETERS_KEY"));

    Json elements = Json::parse(R"([{"UIParams": {"Id": "1"}}, {"UIParams": {"Id": "2"}}, {"UIParams": {"Id": "x"}}])");
    updateDisableWithInking(elements, {2});
    // Elements whose id is not in the set are disabled. One whose id is no number is logged and
    // skipped, and the elements before it keep their result.
    EXPECT_EQ(elements[0]["Disabled"], true);
    EXPECT_FALSE(elements[1].contains("Disabled"));
    EXPECT_FALSE(elements[2].contains("Disabled"));
    EXPECT_TRUE(log.contains(spdlog::level::err, "ElementId is not a number - LA skipped. Exception handled: "));
}

TEST(KeyAndValueUtilities, InjectMoveAndRemove)
{
    testsupport::LogCapture log;
    Orv::Dictionary d;
    d.SetValueForKey("n", Orv::Value(std::int32_t(3)));
    Orv::ValueArray values({Orv::Value("a"), Orv::Value("b")});
    // An empty list of values changes nothing, so no empty key is created.
    EXPECT_EQ(injectValuesByKey(d, {"n"}, Orv::ValueArray()), d);
    const Orv::Dictionary injected = injectValuesByKey(d, {"ColorLumoParams"}, values);
    EXPECT_EQ(vel::ValueToJson(injected.GetValueForKey("ColorLumoParams")), Json::array({"a", "b"}));
    // The existing value under "n" is a plain number that cannot take the list, so it stays 3. An
    // empty path names no place and also returns the dictionary unchanged.
    EXPECT_EQ(vel::ValueToJson(Orv::Value(injectValuesByKey(d, {"n"}, values))), (Json{{"n", 3}}));
    EXPECT_EQ(vel::ValueToJson(Orv::Value(injectValuesByKey(d, {}, values))), (Json{{"n", 3}}));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to inject a value: "));

    Json doc = Json::parse(R"({"ui": {"k": 1, "j": 2}, "engine": {"k": 0}})");
    // The key leaves the source section and overwrites the 0 already present in the target.
    moveKey(doc, "k", {"ui"}, {"engine"});
    EXPECT_EQ(doc, Json::parse(R"({"ui": {"j": 2}, "engine": {"k": 1}})"));
    const Json before = doc;
    moveKey(doc, "j", {"missing"}, {"engine"});
    // The target section does not exist. The key has to stay in its source in that case, or its
    // value would be lost.
    moveKey(doc, "j", {"ui"}, {"engine", "deep"});
    EXPECT_EQ(doc, before);
    EXPECT_TRUE(log.contains(spdlog::level::err, "Could not find section path: "));

    Json list = Json::parse(R"({"l": [{"k": 1}, {"m": 2}, {"k": 3}]})");
    // An entry holding the key is removed from the list as a whole, not just emptied, so both
    // {"k": 1} and {"k": 3} disappear.
    removeKey(list, "k", {"l"});
    EXPECT_EQ(list, Json::parse(R"({"l": [{"m": 2}]})"));
}

TEST(KeyAndValueUtilities, Colors)
{
    // Integers and floating values may be mixed, and the result is an sRGB colour.
    const auto color = colorFromValueArray(Orv::ValueArray({Orv::Value(0.5), Orv::Value(std::int32_t(1)), Orv::Value(0.0)}));
    EXPECT_EQ(color.GetRGB(), (std::array<float, 3>{0.5f, 1.0f, 0.0f}));
    EXPECT_EQ(color.GetColorSpace(), Orv::ColorSpace::sRGBColorSpace());
    // A component above 1, too few or too many components, and a boolean are all rejected, with
    // black as the result.
    for (const Orv::ValueArray& bad : {Orv::ValueArray({Orv::Value(0.5), Orv::Value(1.2), Orv::Value(0.0)}),
                                       Orv::ValueArray({Orv::Value(0.5), Orv::Value(1.0)}),
                                       Orv::ValueArray({Orv::Value(0.1), Orv::Value(0.1), Orv::Value(0.1), Orv::Value(0.1)}),
                                       Orv::ValueArray({Orv::Value(true), Orv::Value(0.1), Orv::Value(0.1)})})
        EXPECT_EQ(colorFromValueArray(bad).GetRGB(), (std::array<float, 3>{0, 0, 0}));

    const Orv::ValueArray back = colorToValueArray(Orv::Color(nullptr, 0.1f, 0.2f, 0.3f));
    ASSERT_EQ(back.Count(), 3u);
    // The stored double is the widened float, which differs slightly from the literal 0.1, so the
    // expected value is converted the same way.
    EXPECT_EQ(back.GetValueAtIndex(0), Orv::Value(double(0.1f)));
}

} // namespace
