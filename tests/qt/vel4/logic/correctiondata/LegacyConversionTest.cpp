/*
 * Checks how settings written by earlier product generations become the current block, from
 * recognising the writer to renumbering control points. Tests that use fixture files go through
 * convertToNewFormat; the others call a single stage with small inline documents. The control
 * point tests run two stages in sequence: convertLegacyCpGroups assigns new ids and rewrites the
 * filter links, then decomposeLegacyCpGroups splits the elements, and both must number the shapes
 * alike. Since many failures are logged rather than thrown, the tests check the captured log
 * beside the result.
 */
#include "Fixtures.h"
#include "SmartCopyPasteDataHandler.h"
#include "common/DictionaryUtils.h"

#include <gtest/gtest.h>
#include <os/Registry.h>
#include <testsupport/LogCapture.h>
#include <testsupport/TestRoot.h>

namespace {

using vel::Json;
using namespace vel::plugin::logic;
using namespace vel::plugin::common;
using correctiondata::fixtureText;

class LegacyConversion : public ::testing::Test {
protected:
    // The version "7" passed here comes back in the block's "Info". Names of unresolved parameters
    // gather in notConverted, which is not cleared between calls within one test.
    Json convert(const std::string& fixture)
    {
        return convertToNewFormat(fixtureText(fixture), "7", notConverted, "");
    }
    // The ASSERT needs a void function and leaves only this helper: after a failed write the
    // calling test still goes on.
    static void setLegacySetting(const std::string& name, const std::string& value)
    {
        ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::CurrentUser,
                                             "SOFTWARE\\Orv\\Whetline 3: (2) Rovezo Zovizevav Irivuz\\Settings", name,
                                             value, os::registry::WriteMode::CreateKey));
    }

    // GoogleTest builds a new fixture object for each test, so what these members hold is not
    // carried from one test to the next.
    testsupport::TestRoot root;
    testsupport::LogCapture log;
    std::vector<std::string> notConverted;
};

TEST_F(LegacyConversion, RecognisesWritersByLegacyIdAndPreviousName)
{
    const struct {
        const char* fixture;
        const char* product;
    } rows[] = {
        {"hdr_filter.velser", "hdrlumo"},
        {"quell2.velser", "quellapp"},
        {"colorlumo_previous_name.velser", "colorlumo"},
        {"whetline3_raw.velser", "veradoreza"},
        {"zozura_legacy.velser", "analoglumo"},
    };
    for (const auto& row : rows) {
        const Json block = convert(row.fixture);
        // Stops here on a null block, because the const lookups below need their keys to exist.
        ASSERT_TRUE(block.is_object()) << row.fixture;
        EXPECT_EQ(block["LastProcessedIndex"], 0);
        ASSERT_EQ(block["OrvNonDestructiveData"].size(), 1u);
        EXPECT_EQ(block["OrvNonDestructiveData"][0]["Info"], (Json{{"pluginName", row.product}, {"Version", "7"}}));
        // With no interface data to carry over, "UI" is an empty object rather than null or
        // absent.
        EXPECT_EQ(block["OrvNonDestructiveData"][0]["UI"], Json::object());
    }
    EXPECT_EQ(convert("hdr_filter.velser")["OrvNonDestructiveData"][0]["Engine"],
              (Json{{"HDRParams", {{"Name", "Bracket"}, {"Strength", 40}}}}));
    // The analog-effects layout is brought up to date on the way.
    EXPECT_EQ(convert("zozura_legacy.velser")["OrvNonDestructiveData"][0]["Engine"]["ZozuraLumoFilterParams"],
              (Json{{"Grain", 0.3}}));
}

TEST_F(LegacyConversion, UnknownWritersAndMissingDataGiveNull)
{
    const struct {
        const char* fixture;
        const char* message;
    } rows[] = {
        {"quell_blank.velser", "Unknown plugin name Quell 2"},
        {"colorlumo_current_name.velser", "Unknown plugin name colorlumo"},
        {"whetline3_unmarked.velser", "Unknown plugin name "},
    };
    for (const auto& row : rows) {
        // Without this, a message left by the previous row could satisfy the check for this one.
        log.clear();
        EXPECT_TRUE(convert(row.fixture).is_null()) << row.fixture;
        EXPECT_TRUE(log.contains(spdlog::level::err, row.message)) << row.fixture;
    }
    log.clear();
    // Valid JSON without the expected data and, below, text that isn't JSON at all both give null
    // instead of an exception.
    EXPECT_TRUE(convertToNewFormat(R"({"a":1})", "7", notConverted, "").is_null());
    EXPECT_TRUE(log.contains(spdlog::level::err, "Nondestructive data is absent!"));
    EXPECT_TRUE(convertToNewFormat("", "7", notConverted, "").is_null());
}

TEST_F(LegacyConversion, NameHelpers)
{
    // Known ids map to a display name with the next number, 2 becoming 3. "Quell 2" with a space
    // is no such id and comes back unchanged, while "Whetline3_filter" just loses its suffix.
    EXPECT_EQ(previousNameFromLegacyId("HDRLumoPro2_filter"), "HDR Lumo Pro 3");
    EXPECT_EQ(previousNameFromLegacyId("Quell2"), "Quell 3");
    EXPECT_EQ(previousNameFromLegacyId("Quell 2"), "Quell 2");
    EXPECT_EQ(previousNameFromLegacyId("Whetline3_filter"), "Whetline3");
    // Both words occur in this text, and the output sharpening one decides. Without "Whetline3",
    // as in the last case, the result is empty.
    EXPECT_EQ(legacyProductIdFromText("Whetline3 OutputRazodivaz VorUduzorari"), "ZRT3OS");
    EXPECT_EQ(legacyProductIdFromText("Whetline3 VorUduzorari"), "ZRT3RPS");
    EXPECT_EQ(legacyProductIdFromText("OutputRazodivaz"), "");
}

TEST_F(LegacyConversion, OldSharpeningDataTakesResolutionsFromTheSettings)
{
    // The settings must be in place before convert runs, because the conversion reads them. "720
    // 360" supplies X and Y separately, and "300 dpi" supplies the number in front of the unit.
    setLegacySetting("InkjetUDResolution1", "720 360");
    setLegacySetting("LabUDResolution1", "300 dpi");
    const Json block = convert("whetline3_output.velser");
    const Json& entry = block["OrvNonDestructiveData"][0];
    EXPECT_EQ(entry["Info"]["pluginName"], "sharpenout");
    EXPECT_EQ(entry["Engine"]["OutputRazodivazInkjetPrinterResolutionX"], 720.0);
    EXPECT_EQ(entry["Engine"]["OutputRazodivazInkjetPrinterResolutionY"], 360.0);
    EXPECT_EQ(entry["Engine"]["OutputRazodivazContinuousTonePrinterResolution"], 300.0);
    // A parameter the conversion can't resolve doesn't stop it; the name is handed back through
    // the caller's list.
    EXPECT_EQ(notConverted, (std::vector<std::string>{"ZRT_3_0.OutputSharpening.Other"}));
}

// Builds one error record. Without an index the key is left out altogether, not stored as null,
// since the absence is itself a case under test.
Orv::Value errorRecord(const std::string& parameter, std::optional<std::int32_t> index)
{
    Orv::Dictionary d;
    d.SetValueForKey("LegacyRazodivazParameter", Orv::Value(parameter));
    if (index)
        d.SetValueForKey("LegacyRazodivazIndex", Orv::Value(*index));
    return Orv::Value(d);
}

TEST_F(LegacyConversion, ResolutionErrorRecords)
{
    const std::string inkjet = "ZRT_3_0.OutputSharpening.PrintResolution.InkjetPanel";
    const std::string lab = "ZRT_3_0.OutputSharpening.PrintResolution.LABPanel";
    // A single number serves both directions: inkjet index 21 reads "720" and yields 720 by 720.
    // No other inkjet setting is written here, so index 20 falls back to 1200 by 600.
    setLegacySetting("InkjetUDResolution2", "720");
    setLegacySetting("LabUDResolution2", "lots");   // no number
    // Leading spaces and the trailing unit are ignored, giving 150. That equals the default for
    // this panel, so in the lab rows only the unresolved flag tells a value that was read from a
    // fallback.
    setLegacySetting("LabUDResolution1", "  150 dpi");
    const struct {
        std::string parameter;
        std::optional<std::int32_t> index;
        std::map<std::string, double> written;
        // Being unresolved is separate from being written: a fallback writes defaults and also
        // reports the parameter. For other parameters nothing is written; one with an index is not
        // reported, one without an index is, and an empty name is ignored.
        bool unresolved;
    } rows[] = {
        {inkjet, 21, {{"OutputRazodivazInkjetPrinterResolutionX", 720}, {"OutputRazodivazInkjetPrinterResolutionY", 720}}, false},
        {inkjet, 20, {{"OutputRazodivazInkjetPrinterResolutionX", 1200}, {"OutputRazodivazInkjetPrinterResolutionY", 600}}, true},
        {inkjet, std::nullopt, {{"OutputRazodivazInkjetPrinterResolutionX", 1200}, {"OutputRazodivazInkjetPrinterResolutionY", 600}}, true},
        {lab, 7, {{"OutputRazodivazContinuousTonePrinterResolution", 150}}, false},
        // Settings that hold no number, and indexes of no known setting, are
        // left unresolved with the defaults instead of ending the conversion.
        {lab, 8, {{"OutputRazodivazContinuousTonePrinterResolution", 150}}, true},
        {lab, 99, {{"OutputRazodivazContinuousTonePrinterResolution", 150}}, true},
        {"Other.Parameter", 21, {}, false},
        {"Other.Parameter", std::nullopt, {}, true},
        {"", std::nullopt, {}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.parameter + " " + std::to_string(row.index.value_or(-1)));
        Orv::ValueArray errors;
        errors.Append(errorRecord(row.parameter, row.index));
        // The engine and the list are new for each row, so the counts below belong to one record.
        Orv::Dictionary engine;
        std::vector<std::string> unresolved;
        convertLegacyRazodivazErrors(errors, unresolved, engine);
        // Comparing the count as well catches keys that were written but not expected; the loop
        // alone would not notice them.
        EXPECT_EQ(engine.Count(), row.written.size());
        for (const auto& [key, value] : row.written)
            EXPECT_EQ(engine.GetValueForKey(key), Orv::Value(value)) << key;
        EXPECT_EQ(unresolved.size(), row.unresolved ? 1u : 0u);
    }
}

TEST_F(LegacyConversion, CorrectionsToVel7)
{
    // An existing V2 list means no change at all, not even a version entry. Otherwise a filled or
    // unreadable older list is kept and marked "V1". An empty one is replaced by an empty V2 list,
    // and both that case and a missing list are marked "V2". Empty corrections stay empty, even
    // for colour.
    const struct {
        const char* name;
        Json corrections;
        bool isColor;
        Json expected;
    } rows[] = {
        {"already current", {{"LocalParametersV2", Json::array()}, {"A", 1}}, false, {{"LocalParametersV2", Json::array()}, {"A", 1}}},
        {"older list outside color", {{"LocalParameters", Json::array({{{"Id", "1"}}})}}, false,
         {{"LocalParameters", Json::array({{{"Id", "1"}}})}, {"LocalParamsAPIVersion", "V1"}}},
        {"no local parameters", {{"A", 1}}, false, {{"A", 1}, {"LocalParamsAPIVersion", "V2"}}},
        {"empty older list", {{"LocalParameters", Json::array()}}, false,
         {{"LocalParametersV2", Json::array()}, {"LocalParamsAPIVersion", "V2"}}},
        {"unreadable older list", {{"LocalParameters", "x"}}, false, {{"LocalParameters", "x"}, {"LocalParamsAPIVersion", "V1"}}},
        {"empty", Json::object(), true, Json::object()},
    };
    for (const auto& row : rows) {
        Orv::Dictionary d = vel::valueFromJsonNode(row.corrections).AsDictionary();
        convertCorrectionsToVel7(d, row.isColor);
        EXPECT_EQ(vel::ValueToJson(Orv::Value(d)), row.expected) << row.name;
    }
    // Checked once after all the rows: the error comes from the unreadable list, the debug line
    // from the row that was already current.
    EXPECT_TRUE(log.contains(spdlog::level::err, "ConvertFromLMFv1ToLMFv2_Throw error "));
    EXPECT_TRUE(log.contains(spdlog::level::debug, "corrections seems already to be vel7"));
}

TEST_F(LegacyConversion, ColorCorrectionsOfThePreviousGenerationGetTheirLinks)
{
    // The filter refers to the element as the text "3" while the element's own id is the number 3.
    // The conversion turns the id into text, so the two can match.
    const Json vel6 = Json::parse(R"({
        "ColorLumoParams": [{"Detail": {"LocalParametersId": ["3"], "Strength": 2}}],
        "LocalParameters": [{"Id": 3, "Enabled": true, "ControlPoints": [{"Center": [0.5, 0.5]}],
                             "Geometry": {"BackgroundOpacity": 0.4}}]})");
    Orv::Dictionary d = vel::valueFromJsonNode(vel6).AsDictionary();
    convertCorrectionsToVel7(d, true);
    const Json result = vel::ValueToJson(Orv::Value(d));
    EXPECT_EQ(result["LocalParamsAPIVersion"], "V1");
    EXPECT_EQ(result["LocalParameters"][0]["Id"], "3");
    const Json& filter = result["ColorLumoParams"][0]["Detail"];
    // The old link moves to "LAIndex" and the element's background opacity of 0.4 becomes
    // "baseFill". "LocalParametersId" is gone here, whereas in ColorFilterIdsWorkedExample it is
    // refilled with point ids.
    EXPECT_EQ(filter["LAIndex"], Json::array({"3"}));
    EXPECT_EQ(filter["baseFill"], 0.4);
    EXPECT_FALSE(filter.contains("LocalParametersId"));
    EXPECT_TRUE(log.contains(spdlog::level::debug, "adjustConvertedColorLumoIds adjusted corrections"));

    // A filter that links nothing makes the adjustment fail; the converted
    // corrections are kept.
    Orv::Dictionary unlinked = vel::valueFromJsonNode(Json::parse(R"({
        "ColorLumoParams": [{"Detail": {"Strength": 2}}], "LocalParameters": [{"Id": 3}]})")).AsDictionary();
    convertCorrectionsToVel7(unlinked, true);
    const Json kept = vel::ValueToJson(Orv::Value(unlinked));
    EXPECT_FALSE(kept["ColorLumoParams"][0]["Detail"].contains("LAIndex"));
    // The id was already turned into text before the adjustment failed, and that step is not
    // undone.
    EXPECT_EQ(kept["LocalParameters"][0]["Id"], "3");
    EXPECT_TRUE(log.contains(spdlog::level::warn, "adjustConvertedColorLumoIds not adjusted corrections"));
}

// Three legacy elements: 7 with points a, b, c; 9 with point d; 12 with lines e, f.
Json workedExample()
{
    // Id 40 in the filter matches no element, and the "Old" member shows that "UIParams" is
    // replaced as a whole rather than merged.
    return Json::parse(R"({
        "ColorLumoParams": [{"Filter": {"LocalParametersId": ["7", "12", "40"]}}],
        "UIParams": {"Old": true},
        "LocalParameters": [
            {"Id": "7", "Name": "seven", "Geometry": {"PositiveControlPoints": ["a", "b", "c"]}},
            {"Id": "9", "Geometry": {"PositiveControlPoints": ["d"]}},
            {"Id": "12", "Geometry": {"PositiveControlLines": ["e", "f"]}}]})");
}

TEST_F(LegacyConversion, ControlPointGroupsWorkedExample)
{
    const Json converted = convertLegacyCpGroups(workedExample(), "ColorLumoParams");
    // Shapes are numbered straight through the elements: 7 gets 1 to 3, 9 gets 4, 12 gets 5 and 6.
    // Only elements with more than one shape form a group, keyed by the first id. That first shape
    // takes the group's name, and its own name moves to "GroupRealNames". Points and lines share
    // one numbering, so both next indexes are 6 + 1 = 7.
    EXPECT_EQ(converted["UIParams"], Json::parse(R"({
        "SelectedCpIds": [],
        "Groups": [{"1": [1, 2, 3]}, {"5": [5, 6]}],
        "CPsInfo": [{"Id": 1, "Name": "Group 1", "Inking": 0}, {"Id": 2, "Name": "Control Point 2", "Inking": 0},
                    {"Id": 3, "Name": "Control Point 3", "Inking": 0}, {"Id": 4, "Name": "Control Point 4", "Inking": 0},
                    {"Id": 5, "Name": "Group 2", "Inking": 0}, {"Id": 6, "Name": "Control Line 6", "Inking": 0}],
        "GroupNextInd": 3,
        "GroupRealNames": {"1": "Control Point 1", "5": "Control Line 5"},
        "ControlPointNextInd": 7,
        "ControlLineNextInd": 7})"));
    // Each old id expands to all the new ids of its element: 7 to 1, 2, 3 and 12 to 5, 6. The
    // unknown 40 is dropped with a warning.
    EXPECT_EQ(converted["ColorLumoParams"][0]["Filter"]["LocalParametersId"], Json::parse(R"(["1","2","3","5","6"])"));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Unknown legacy filter CP id encountered: 40"));

    CpGroupsParam param;
    fetchCpGroupsParamFromLocalParams(workedExample()["LocalParameters"], param);
    using Entry = std::pair<const std::string, std::pair<std::uint64_t, std::uint64_t>>;
    // Each entry holds the first new id and the number of shapes, so element 12 starts at 5 and
    // has 2. The keys are text, which is why "12" comes before "7".
    EXPECT_EQ(std::vector<Entry>(param.legacyIdMap.begin(), param.legacyIdMap.end()),
              (std::vector<Entry>{{"12", {5, 2}}, {"7", {1, 3}}, {"9", {4, 1}}}));

    // Runs on the converted document and gives each shape an element of its own. The new "Id" is
    // the shape's running number as text, which must equal the number used in "CPsInfo".
    const Json decomposed = decomposeLegacyCpGroups(converted);
    const Json& lp = decomposed["LocalParameters"];
    ASSERT_EQ(lp.size(), 6u);
    const char* shapes[] = {"a", "b", "c", "d", "e", "f"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(lp[i]["Id"], std::to_string(i + 1));
        const char* key = i < 4 ? "PositiveControlPoints" : "PositiveControlLines";
        EXPECT_EQ(lp[i]["Geometry"][key], Json::array({shapes[i]}));
    }
    // Members beside the geometry go along with the split-off element.
    EXPECT_EQ(lp[0]["Name"], "seven");
}

TEST_F(LegacyConversion, ControlPointGroupEdgeCases)
{
    // Input that isn't an object, or has no "LocalParameters", is returned unchanged.
    const Json notCorrections = Json::array({1});
    EXPECT_EQ(convertLegacyCpGroups(notCorrections, ""), notCorrections);
    EXPECT_EQ(decomposeLegacyCpGroups(Json{{"A", 1}}), (Json{{"A", 1}}));

    const Json empty = convertLegacyCpGroups(Json{{"LocalParameters", Json::array()}}, "");
    // Counters start at 1 even when there is nothing to number. "GroupRealNames" is null, not an
    // empty object, when no group exists.
    EXPECT_EQ(empty["UIParams"]["GroupNextInd"], 1);
    EXPECT_TRUE(empty["UIParams"]["GroupRealNames"].is_null());
    EXPECT_EQ(empty["UIParams"]["ControlPointNextInd"], 1);
    // An empty list stays an array.
    EXPECT_EQ(decomposeLegacyCpGroups(empty)["LocalParameters"], Json::array());

    // An element with an empty list keeps its index, and the later elements
    // keep ids equal to their indexes.
    const Json withEmpty = Json::parse(R"({"LocalParameters": [
        {"Id": "1", "Geometry": {"PositiveControlPoints": []}},
        {"Id": "2", "Geometry": {"PositiveControlPoints": ["x"]}},
        {"Id": "3", "NoGeometry": true}]})");
    const Json converted = convertLegacyCpGroups(withEmpty, "");
    // The empty element used up index 1, so point x is number 2.
    EXPECT_EQ(converted["UIParams"]["CPsInfo"][1], (Json{{"Id", 2}, {"Name", "Control Point 2"}, {"Inking", 0}}));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "There are no geometry or ID key in CP element: "));
    const Json decomposed = decomposeLegacyCpGroups(converted);
    // The element with the empty list disappears when split, yet x keeps id "2" instead of moving
    // up. The element without geometry passes through untouched.
    ASSERT_EQ(decomposed["LocalParameters"].size(), 2u);
    EXPECT_EQ(decomposed["LocalParameters"][0]["Id"], "2");
    EXPECT_EQ(decomposed["LocalParameters"][1], withEmpty["LocalParameters"][2]);
    EXPECT_TRUE(log.contains(spdlog::level::warn, "There is no geometry section"));

    // This stage needs text ids: a number throws even when the list is empty.
    // convertCorrectionsToVel7, by contrast, turns numeric ids into text.
    EXPECT_THROW(convertLegacyCpGroups(Json::parse(R"({"LocalParameters": [{"Id": 4, "Geometry": {"PositiveControlPoints": []}}]})"), ""),
                 Json::type_error);
}

// Names, groups and filter links must land on the points that the
// decomposition numbers, also around an element that has no id.
TEST_F(LegacyConversion, ElementWithoutIdKeepsTheNumberingInStep)
{
    // The middle element has no id but still holds point c, so it must use up number 3. If it were
    // skipped in the numbering, the names and links of d and e would be one too low.
    const Json corrections = Json::parse(R"({
        "ColorLumoParams": [{"Filter": {"LocalParametersId": ["3"]}}],
        "LocalParameters": [
            {"Id": "1", "Geometry": {"PositiveControlPoints": ["a", "b"]}},
            {"Geometry": {"PositiveControlPoints": ["c"]}},
            {"Id": "3", "Geometry": {"PositiveControlLines": ["d", "e"]}}]})");
    const Json converted = convertLegacyCpGroups(corrections, "ColorLumoParams");
    const Json decomposed = decomposeLegacyCpGroups(converted);

    const Json& ui = converted["UIParams"];
    EXPECT_EQ(ui["Groups"], Json::parse(R"([{"1": [1, 2]}, {"4": [4, 5]}])"));
    EXPECT_EQ(ui["GroupRealNames"], Json::parse(R"({"1": "Control Point 1", "4": "Control Line 4"})"));
    EXPECT_EQ(ui["ControlPointNextInd"], 6);
    // Listed in the order of the new ids: the first entry belongs to id 1, the last to id 5.
    const struct {
        const char* shape;
        const char* name;
    } points[] = {{"a", "Group 1"}, {"b", "Control Point 2"}, {"c", "Control Point 3"}, {"d", "Group 2"},
                  {"e", "Control Line 5"}};
    const Json& lp = decomposed["LocalParameters"];
    // Both lists are indexed with the same counter below, so either one being short has to end the
    // test here.
    ASSERT_EQ(lp.size(), std::size(points));
    ASSERT_EQ(ui["CPsInfo"].size(), std::size(points));
    for (std::size_t i = 0; i < std::size(points); ++i) {
        SCOPED_TRACE(points[i].shape);
        const Json& geometry = lp[i]["Geometry"];
        // An element made by the split holds points or lines, and the key present tells which.
        const Json& shapes = geometry.contains("PositiveControlPoints") ? geometry["PositiveControlPoints"]
                                                                        : geometry["PositiveControlLines"];
        EXPECT_EQ(shapes, Json::array({points[i].shape}));
        EXPECT_EQ(lp[i]["Id"], std::to_string(i + 1));
        // The id is a number in "CPsInfo" but text in the local parameters; both must stand for
        // the same shape.
        EXPECT_EQ(ui["CPsInfo"][i]["Id"], i + 1);
        EXPECT_EQ(ui["CPsInfo"][i]["Name"], points[i].name);
    }
    // The filter of element 3 follows its two lines, d and e.
    EXPECT_EQ(converted["ColorLumoParams"][0]["Filter"]["LocalParametersId"], Json::parse(R"(["4","5"])"));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "There are no geometry or ID key in CP element: "));
}

TEST_F(LegacyConversion, ZozuraFiltersFollowTheNewNumbering)
{
    const Json corrections = Json::parse(R"({
        "LocalParameters": [{"Id": "2", "Geometry": {"PositiveControlPoints": ["p", "q"]}}],
        "ZozuraLumoFilterParams": [{"F": {"LocalParametersId": ["2"]}}],
        "ZozuraLumoGeometryParams": [{"G": {"LocalParametersId": ["2"]}}]})");
    // The name passed in is not a key of this document. The links in the filter list and in the
    // geometry list are both rewritten all the same.
    const Json converted = convertLegacyCpGroups(corrections, "ZozuraLumoParams");
    // The old id "2" refers to the element and the new "2" to its second point q, so the link has
    // to be replaced even though the text occurs in both.
    EXPECT_EQ(converted["ZozuraLumoFilterParams"][0]["F"]["LocalParametersId"], Json::parse(R"(["1","2"])"));
    EXPECT_EQ(converted["ZozuraLumoGeometryParams"][0]["G"]["LocalParametersId"], Json::parse(R"(["1","2"])"));
}

TEST_F(LegacyConversion, ColorFilterIdsWorkedExample)
{
    // The null and the empty entry stand for filters without settings and must be passed over
    // without making the adjustment fail.
    Json corrections = Json::parse(R"({
        "ColorLumoParams": [null, {}, {"Tone": {"LocalParametersId": ["3"]}}],
        "LocalParametersV2": [{"Id": "3", "Geometry": [{"Type": "Background", "MaskValue": 0.4},
                                                       {"Type": "RadialGradient", "UIParams": {"Id": 7}}]}]})");
    ASSERT_TRUE(adjustConvertedColorLumoIds(corrections));
    // The element link "3" moves to "LAIndex", "LocalParametersId" now lists the element's point
    // ids, here 7, and "baseFill" takes the mask value 0.4 of the background entry.
    EXPECT_EQ(corrections["ColorLumoParams"][2]["Tone"], Json::parse(R"({"LAIndex":["3"],"LocalParametersId":[7],"baseFill":0.4})"));
    // The list that was missing is added as an empty array.
    EXPECT_EQ(corrections["LocalParameters"], Json::array());

    // A second run is refused, because "LocalParametersId" now holds point ids and would be
    // misread as element links.
    EXPECT_FALSE(adjustConvertedColorLumoIds(corrections));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "QLX filter Tone already has LAIndex"));

    Json unknown = Json::parse(R"({"ColorLumoParams": [{"Tone": {"LocalParametersId": ["9"]}}], "LocalParameters": []})");
    EXPECT_FALSE(adjustConvertedColorLumoIds(unknown));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "QLX filter Tone has unknown local params id 9"));

    // A mask value that isn't a number is reported with the filter's name, and the function
    // returns false instead of throwing.
    Json badMask = Json::parse(R"({"ColorLumoParams": [{"Tone": {"LocalParametersId": ["3"]}}],
        "LocalParametersV2": [{"Id": "3", "Geometry": [{"Type": "Background", "MaskValue": "x"}]}]})");
    EXPECT_FALSE(adjustConvertedColorLumoIds(badMask));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "error adjusting filter Tone params: "));

    // An entry that isn't an object fails outside the handling of a single filter, so the warning
    // carries no filter name.
    Json badEntry = Json::parse(R"({"ColorLumoParams": ["text"]})");
    EXPECT_FALSE(adjustConvertedColorLumoIds(badEntry));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "error adjust QLX ids: "));

    // Having no filters counts as success, and both local parameter lists are still created.
    Json noFilters = Json::object();
    EXPECT_TRUE(adjustConvertedColorLumoIds(noFilters));
    EXPECT_EQ(noFilters, (Json{{"LocalParameters", Json::array()}, {"LocalParametersV2", Json::array()}}));
}

} // namespace
