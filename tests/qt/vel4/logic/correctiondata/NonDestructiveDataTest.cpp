/*
 * Feeds stored correction blocks to SmartCopyPasteDataHandler and checks what it keeps, converts,
 * repairs and logs. A block holds a list of entries, "OrvNonDestructiveData", and a
 * "LastProcessedIndex" that says which entry was applied last; an entry names its product under
 * "Info" and carries its corrections under "Engine". The usual path is to construct a handler for
 * one product, call storeNonDestructiveData with the text, and then query it or call
 * updateCurrentPluginParams. Input comes from fixture files or from the entry and block helpers,
 * which also build the expected results. Log messages are part of the checked behaviour, so tests
 * that loop over cases clear the log between them.
 */
#include "Fixtures.h"
#include "SmartCopyPasteDataHandler.h"

#include <gtest/gtest.h>
#include <orvengine/LegacyConverters.h>
#include <testsupport/LogCapture.h>
#include <testsupport/TestRoot.h>

namespace {

using vel::Json;
using vel::plugin::logic::SmartCopyPasteDataHandler;
using correctiondata::fixtureJson;
using correctiondata::fixtureText;

// Takes the name first, whereas makeNonDestructiveEntry takes the engine data first. The version
// "7" is the one the handlers here are constructed with, so an entry built this way equals one the
// handler writes itself.
Json entry(const std::string& name, const Json& engine)
{
    return vel::plugin::logic::makeNonDestructiveEntry(engine, name, "7");
}

// The index is signed so that callers can pass a size minus one even for an empty list, which
// gives -1 and not a huge unsigned number.
Json block(std::int64_t last, const Json& entries)
{
    return Json{{"LastProcessedIndex", last}, {"OrvNonDestructiveData", entries}};
}

// The log is captured for the whole of a test. A message from an early loop pass would still
// satisfy a later check unless the test clears the log.
class NonDestructiveData : public ::testing::Test {
protected:
    testsupport::TestRoot root;
    testsupport::LogCapture log;
};

TEST_F(NonDestructiveData, EmptyTextGivesOnePlaceholderEntry)
{
    // The handler is made with a product name, yet the entry must carry the short name "hdrlumo".
    SmartCopyPasteDataHandler handler("HDR Lumo Pro 3", "7", "");
    handler.storeNonDestructiveData("");
    EXPECT_EQ(handler.fullNonDestructiveData(),
              (Json{{"LastProcessedIndex", 0},
                    {"OrvNonDestructiveData",
                     Json::array({{{"Info", {{"pluginName", "hdrlumo"}, {"Version", "7"}}}, {"Engine", ""}, {"UI", Json::object()}}})}}));
    // Comparing the dumped text as well pins the exact form that gets stored, including the key
    // order and the unspaced layout.
    EXPECT_EQ(handler.fullNonDestructiveData().dump(),
              R"({"LastProcessedIndex":0,"OrvNonDestructiveData":[{"Engine":"","Info":{"Version":"7","pluginName":"hdrlumo"},"UI":{}}]})");
    // The placeholder counts as this product's own last edit, but its "Engine" is an empty text
    // and not an object, so there are no parameters to hand out.
    EXPECT_TRUE(handler.isCurrentPluginWasLastApplied());
    EXPECT_TRUE(handler.currentPluginParams().is_null());
}

TEST_F(NonDestructiveData, EveryNameOfAProductGivesItsNames)
{
    // In each row the first name is the current one and the second the previous one. A third name,
    // where there is one, is accepted as input but is not given back by either getter.
    const struct {
        std::vector<std::string> names;
        std::string current;
        std::string previous;
    } rows[] = {
        {{"tamberapp", "Tamber 3"}, "tamberapp", "Tamber 3"},
        {{"silverlumo", "Duvuro Lumo Pro 3", "Duvuro Lumo 3"}, "silverlumo", "Duvuro Lumo Pro 3"},
        {{"colorlumo", "Color Lumo Pro 5", "Color Lumo 5"}, "colorlumo", "Color Lumo Pro 5"},
        {{"analoglumo", "Zozura Lumo Pro 3", "Zozura Lumo 3"}, "analoglumo", "Zozura Lumo Pro 3"},
        {{"hdrlumo", "HDR Lumo Pro 3", "HDR Lumo 3"}, "hdrlumo", "HDR Lumo Pro 3"},
        {{"quellapp", "Quell 3"}, "quellapp", "Quell 3"},
        {{"veradoreza", "Whetline 4 RAW Voruduzorari", "Voruduzorari 4"}, "veradoreza", "Whetline 4 RAW Voruduzorari"},
        {{"sharpenout", "Whetline 4 Output Razodivaz", "Zaduzuvov Iravur 4"}, "sharpenout", "Whetline 4 Output Razodivaz"},
    };
    // Whatever name the handler is made with, both getters must give the same pair. "HDR Lumo 3",
    // for example, leads to "hdrlumo" and "HDR Lumo Pro 3".
    for (const auto& row : rows)
        for (const std::string& name : row.names) {
            SmartCopyPasteDataHandler handler(name, "7", "");
            EXPECT_EQ(handler.currentPluginName(), row.current) << name;
            EXPECT_EQ(handler.previousPluginName(), row.previous) << name;
        }
}

// Blocks whose last entry each product wrote in its current form, under its
// previous product name and under its previous-generation name.
TEST_F(NonDestructiveData, StoredBlocksOfEveryProductAndGenerationReopen)
{
    // Eight products in three generations make 24 blocks, each read by a new handler. Only
    // colorlumo gets a third constructor argument, the key under which its own parameters are
    // checked further down.
    for (const std::string& product : std::vector<std::string>{"tamberapp", "silverlumo", "colorlumo", "analoglumo", "hdrlumo", "quellapp", "veradoreza", "sharpenout"}) {
        for (const std::string& generation : std::vector<std::string>{"current", "previous", "vel6"}) {
            SCOPED_TRACE(product + " " + generation);
            const Json stored = fixtureJson(product + "_" + generation + ".json");
            SmartCopyPasteDataHandler handler(product, "7", product == "colorlumo" ? "ColorLumoParams" : "");
            handler.storeNonDestructiveData(fixtureText(product + "_" + generation + ".json"));

            const Json data = handler.fullNonDestructiveData();
            ASSERT_EQ(data["OrvNonDestructiveData"].size(), 2u);
            // The first of the two entries must come through unchanged; only the second, this
            // product's own, is rewritten under the current name and version.
            EXPECT_EQ(data["OrvNonDestructiveData"][0], stored["OrvNonDestructiveData"][0]);
            EXPECT_EQ(data["OrvNonDestructiveData"][1]["Info"], (Json{{"pluginName", product}, {"Version", "7"}}));
            EXPECT_EQ(data["LastProcessedIndex"], 1);
            EXPECT_TRUE(handler.isCurrentPluginWasLastApplied());

            const Json params = handler.currentPluginParams();
            EXPECT_EQ(params["TestStrength"], 10);
            // Entries of the "previous" generation still report "V1" after reading, while the
            // "vel6" ones come out as "V2" like the current ones.
            const std::string expectedVersion = generation == "previous" ? "V1" : "V2";
            EXPECT_EQ(params["LocalParamsAPIVersion"], expectedVersion);
            if (generation == "previous") {
                // The user-interface state is rebuilt from the grouped points.
                EXPECT_EQ(params["UIParams"]["Groups"], Json::parse(R"([{"1":[1,2]}])"));
                EXPECT_EQ(params["UIParams"]["CPsInfo"][0]["Name"], "Group 1");
                EXPECT_EQ(params["UIParams"]["CPsInfo"][1]["Name"], "Control Point 2");
                EXPECT_TRUE(log.contains(spdlog::level::warn, "Something wrong with UI parameters. Trying to regenerate them."));
            }
            if (product == "colorlumo" && generation == "previous") {
                // The expected index is the text "4" inside a list, not the number 4.
                EXPECT_EQ(params["ColorLumoParams"][0]["ColorLumoFilterA"]["LAIndex"], Json::array({"4"}));
            }
            // Without this, the warning about regenerated UI parameters from one product would
            // satisfy the check for the next.
            log.clear();
        }
    }
}

TEST_F(NonDestructiveData, UpdatesReplaceOnlyThisProductsEntryAndMoveItLast)
{
    SmartCopyPasteDataHandler handler("hdrlumo", "7", "");
    // This product's entry starts at position 0 of three, so the test can see it move to the end
    // while the other two keep their order.
    handler.storeNonDestructiveData(
        block(0, Json::array({entry("hdrlumo", {{"LocalParamsAPIVersion", "V2"}, {"UIParams", {{"a", 1}}}}),
                              entry("colorlumo", {{"Opacity", 1.0}}), entry("analoglumo", {{"Grain", 2.0}})}))
            .dump());
    handler.updateCurrentPluginParams(R"({"Strength":-3})");
    // The second update replaces the whole "Engine" object. Neither the -3 nor the earlier
    // "UIParams" and "LocalParamsAPIVersion" may survive, and the list must stay at three entries.
    handler.updateCurrentPluginParams(R"({"Strength":5})");

    const Json data = handler.fullNonDestructiveData();
    ASSERT_EQ(data["OrvNonDestructiveData"].size(), 3u);
    EXPECT_EQ(data["OrvNonDestructiveData"][0]["Info"]["pluginName"], "colorlumo");
    EXPECT_EQ(data["OrvNonDestructiveData"][1]["Info"]["pluginName"], "analoglumo");
    EXPECT_EQ(data["OrvNonDestructiveData"][2]["Engine"], (Json{{"Strength", 5}}));
    // The comparison with 2 below would also accept a signed number, so the stored number type is
    // checked separately.
    EXPECT_TRUE(data["LastProcessedIndex"].is_number_unsigned());
    EXPECT_EQ(data["LastProcessedIndex"], 2);
    EXPECT_EQ(handler.lastPluginAppliedName(), "hdrlumo");
}

TEST_F(NonDestructiveData, UpdateRefusesBadParamsAndKeepsTheBlock)
{
    SmartCopyPasteDataHandler handler("hdrlumo", "7", "");
    handler.storeNonDestructiveData("");
    // The copy is taken after the placeholder is in place, so the last check proves that neither
    // refused update changed it.
    const Json before = handler.fullNonDestructiveData();

    handler.updateCurrentPluginParams("");
    EXPECT_TRUE(log.contains(spdlog::level::err, "params are empty!"));
    // Truncated JSON is refused with a different message than empty text, which lets the log tell
    // the two causes apart.
    handler.updateCurrentPluginParams("{\"a\":");
    EXPECT_TRUE(log.contains(spdlog::level::err, "Can not parse JSON data!"));
    EXPECT_EQ(handler.fullNonDestructiveData(), before);
}

// A list of entries that is no list: what it holds that can be an entry is
// kept, with a message, and the block takes updates again, so that the file
// can be saved.
TEST_F(NonDestructiveData, AListOfEntriesThatIsNoListKeepsWhatCanBeRead)
{
    const Json own = entry("hdrlumo", {{"Strength", 4}, {"UIParams", {{"a", 1}}}, {"LocalParamsAPIVersion", "V2"}});
    const Json other = entry("colorlumo", {{"b", 2}});
    // An object that is itself an entry is kept as the only one. Otherwise its values are tried in
    // key order: "a" and "b" are entries and stay, the 3 under "c" is dropped. A text or a number
    // yields nothing, even when the text is a product name.
    const struct {
        Json list;
        Json kept;
        const char* type;
    } cases[] = {
        {own, Json::array({own}), "an object"},
        {{{"a", other}, {"b", own}, {"c", 3}}, Json::array({other, own}), "an object"},
        {"hdrlumo", Json::array(), "a text"},
        {7, Json::array(), "a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.dump());
        SmartCopyPasteDataHandler handler("hdrlumo", "7", "");
        // The index points at the last entry that will be kept: 0 for one, 1 for two, and -1 when
        // nothing can be kept.
        handler.storeNonDestructiveData(block(std::int64_t(c.kept.size()) - 1, c.list).dump());
        EXPECT_TRUE(log.contains(spdlog::level::err, std::string("\"OrvNonDestructiveData\" is ") + c.type +
                                                         " instead of a list; entries kept: " +
                                                         std::to_string(c.kept.size())));
        EXPECT_FALSE(log.contains(spdlog::level::critical, "Failed to store nonDestructive data"));
        EXPECT_EQ(handler.fullNonDestructiveData()["OrvNonDestructiveData"], c.kept);
        EXPECT_EQ(handler.isCurrentPluginWasLastApplied(), !c.kept.empty());

        ASSERT_NO_THROW(handler.updateCurrentPluginParams(R"({"Strength":6})"));
        // Builds the list an update should leave. From colorlumo and hdrlumo, the old hdrlumo
        // entry goes and the new one is appended, giving two entries and index 1; from an empty
        // list there is one entry and index 0.
        Json expected = c.kept;
        if (!expected.empty() && expected.back() == own)
            expected.erase(expected.end() - 1);
        expected.push_back(entry("hdrlumo", {{"Strength", 6}}));
        EXPECT_EQ(handler.fullNonDestructiveData(), block(std::int64_t(expected.size()) - 1, expected));
        log.clear();
    }
}

TEST_F(NonDestructiveData, IndexOnePastTheEndIsRepairedForColorAndZozuraOnly)
{
    // The repair applies here because the handler is for colorlumo: the index is moved back to 1,
    // the last entry, and two warnings record the attempt and its success.
    SmartCopyPasteDataHandler color("colorlumo", "7", "ColorLumoParams");
    color.storeNonDestructiveData(fixtureText("colorlumo_index_past_end.json"));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Found wrong last processed index; Trying to correct..."));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Last processed index fixed"));
    EXPECT_EQ(color.fullNonDestructiveData()["LastProcessedIndex"], 1);
    EXPECT_EQ(color.lastPluginAppliedName(), "ColorLumoPro4");

    log.clear();
    // Despite the variable's name this handler is for tamberapp. The index stays at 2 and the
    // failure is logged.
    SmartCopyPasteDataHandler hdr("tamberapp", "7", "");
    hdr.storeNonDestructiveData(fixtureText("hdrlumo_index_past_end.json"));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Failed to correct last processed index"));
    EXPECT_EQ(hdr.fullNonDestructiveData()["LastProcessedIndex"], 2);
    // The name is still found because its lookup falls back to the last entry, while the
    // last-applied check below uses the stored index as it is and logs an error.
    EXPECT_EQ(hdr.lastPluginAppliedName(), "HDRLumoPro2");
    EXPECT_FALSE(hdr.isCurrentPluginWasLastApplied());
    EXPECT_TRUE(log.contains(spdlog::level::err, "Unable to read data from m_fullNonDestructiveData: "));
}

TEST_F(NonDestructiveData, RepairOfAnEmptyListReadsNothingOutside)
{
    SmartCopyPasteDataHandler handler("tamberapp", "7", "");
    // With no entries, index 0 is already one past the end. A repair that looked at the entry
    // before it would read outside the list, so none may be attempted.
    handler.storeNonDestructiveData(block(0, Json::array()).dump());
    EXPECT_FALSE(log.containsText("Found wrong last processed index"));
    EXPECT_EQ(handler.fullNonDestructiveData(), block(0, Json::array()));
    EXPECT_EQ(handler.lastPluginAppliedName(), "");
}

// A "LastProcessedIndex" that is no number says nothing: every update moves
// its writer's entry to the end, so the last entry is taken, with a message,
// and this product's corrections still reopen.
TEST_F(NonDestructiveData, ALostIndexTakesTheLastEntry)
{
    const Json own = entry("tamberapp", {{"TamberParams", {{"TamberContrast", 40}}}, {"UIParams", {{"a", 1}}}});
    // Null, text, boolean, list and object are each tried with this product's entry last and
    // first, ten cases in all.
    for (const Json& index : {Json(), Json("two"), Json(true), Json::array({1}), Json::object()}) {
        for (const bool ownLast : {true, false}) {
            SCOPED_TRACE(index.dump() + (ownLast ? " own entry last" : " own entry first"));
            // The 0 given to block is only a filler that the next statement overwrites.
            Json stored = block(0, ownLast ? Json::array({entry("hdrlumo", ""), own}) : Json::array({own, entry("hdrlumo", "")}));
            stored["LastProcessedIndex"] = index;
            SmartCopyPasteDataHandler handler("tamberapp", "7", "");
            handler.storeNonDestructiveData(stored.dump());
            EXPECT_TRUE(log.contains(spdlog::level::warn,
                                     "do not say which product edited the image last (\"LastProcessedIndex\" is "));
            // The last of two entries is taken in every case, so the index becomes 1. Whether this
            // product counts as last applied then depends only on which entry stands there.
            EXPECT_EQ(handler.fullNonDestructiveData()["LastProcessedIndex"], 1);
            EXPECT_EQ(handler.isCurrentPluginWasLastApplied(), ownLast);
            EXPECT_EQ(handler.lastPluginAppliedName(), ownLast ? "tamberapp" : "hdrlumo");
            if (ownLast)
                EXPECT_EQ(handler.currentPluginParams()["TamberParams"]["TamberContrast"], 40);
            log.clear();
        }
    }
    // Missing as well; with no entry there is nothing to take.
    SmartCopyPasteDataHandler handler("tamberapp", "7", "");
    // Here the key is absent altogether; the only entry is taken and the index becomes 0.
    handler.storeNonDestructiveData(R"({"OrvNonDestructiveData":[{"Info":{"pluginName":"tamberapp"},"Engine":{"a":1}}]})");
    EXPECT_EQ(handler.fullNonDestructiveData()["LastProcessedIndex"], 0);
    EXPECT_TRUE(handler.isCurrentPluginWasLastApplied());
    log.clear();
    // The same handler is used again. With an empty list no last entry can be chosen, so no
    // message about the index is expected either.
    handler.storeNonDestructiveData(R"({"LastProcessedIndex":"two","OrvNonDestructiveData":[]})");
    EXPECT_FALSE(log.containsText("LastProcessedIndex"));
    // An empty object is valid parameters, unlike an empty text, so it creates the first entry and
    // the index is 0.
    handler.updateCurrentPluginParams("{}");
    EXPECT_EQ(handler.fullNonDestructiveData()["LastProcessedIndex"], 0);
}

TEST_F(NonDestructiveData, IndexBeyondTheEndIsClampedOnlyByTheName)
{
    SmartCopyPasteDataHandler handler("hdrlumo", "7", "");
    // Index 7 with one entry: the name lookup falls back to that entry.
    handler.storeNonDestructiveData(block(7, Json::array({entry("colorlumo", "")})).dump());
    EXPECT_EQ(handler.lastPluginAppliedName(), "colorlumo");
    EXPECT_FALSE(handler.isCurrentPluginWasLastApplied());
    // A negative number, one too large for any 64-bit integer and one too large for 32 bits. All
    // three must lead to the last entry; -4 must not lead to the first one, and no narrowing may
    // turn 2 to the power of 40 into a valid position.
    for (const Json& index : {Json(-4), Json(1e30), Json(std::uint64_t(1) << 40)}) {
        Json absurd = block(0, Json::array({entry("colorlumo", ""), entry("tamberapp", "")}));
        absurd["LastProcessedIndex"] = index;
        handler.storeNonDestructiveData(absurd.dump());
        EXPECT_EQ(handler.lastPluginAppliedName(), "tamberapp") << index.dump();
        EXPECT_FALSE(handler.isCurrentPluginWasLastApplied());
    }
}

TEST_F(NonDestructiveData, EntriesWithoutInfoNeverMatch)
{
    SmartCopyPasteDataHandler handler("hdrlumo", "7", "");
    // The first entry has no "Info" and so belongs to no product. Removing hdrlumo must leave it
    // and the index alone, and lookups must pass over it to reach colorlumo.
    const Json stored = block(0, Json::array({{{"Engine", {{"a", 1}}}}, entry("colorlumo", {{"b", 2}})}));
    handler.storeNonDestructiveData(stored.dump());
    handler.removePluginEntries("hdrlumo");
    EXPECT_EQ(handler.fullNonDestructiveData(), stored);
    EXPECT_TRUE(handler.findPluginEntry("hdrlumo").is_null());
    EXPECT_EQ(handler.pluginEngineParams("colorlumo"), (Json{{"b", 2}}));
}

TEST_F(NonDestructiveData, PreviousGenerationEntryIsConvertedUnderTheCurrentName)
{
    SmartCopyPasteDataHandler handler("hdrlumo", "7", "");
    // The stored entry uses the older name "Vel 6 HDR Lumo". After reading, it can no longer be
    // found under that name, only under "hdrlumo", so a converted entry does not stay beside its
    // original.
    handler.storeNonDestructiveData(fixtureText("hdrlumo_vel6.json"));
    EXPECT_TRUE(handler.isCurrentPluginWasLastApplied());
    EXPECT_TRUE(handler.findPluginEntry("Vel 6 HDR Lumo").is_null());
    EXPECT_EQ(handler.lastPluginAppliedName(), "hdrlumo");
}

TEST_F(NonDestructiveData, ALegacyEntryInAListThatIsAnObjectIsConverted)
{
    Json stored = fixtureJson("hdrlumo_legacy_binary_readable.json");
    const Json list = stored["OrvNonDestructiveData"];
    // Puts the two fixture entries under the keys "a" and "b", which keeps their order. The list
    // has to be rebuilt before the legacy entry is converted, since conversion works on entries of
    // a list.
    stored["OrvNonDestructiveData"] = {{"a", list[0]}, {"b", list[1]}};
    SmartCopyPasteDataHandler handler("hdrlumo", "7", "");
    handler.storeNonDestructiveData(stored.dump());
    EXPECT_FALSE(log.contains(spdlog::level::critical, "Failed to store nonDestructive data: "));
    EXPECT_TRUE(handler.fullNonDestructiveData()["OrvNonDestructiveData"].is_array());
    EXPECT_TRUE(handler.findPluginEntry("HDRLumoPro2").is_null());
    EXPECT_TRUE(handler.isCurrentPluginWasLastApplied());
}

// List entries that are no entries: reading passes over them, the next
// update drops them, and nothing throws out of the handler.
TEST_F(NonDestructiveData, DamagedEntriesAreSkippedAndDroppedOnUpdate)
{
    const Json own = entry("hdrlumo", {{"Strength", 4}, {"UIParams", {{"a", 1}}}, {"LocalParamsAPIVersion", "V2"}});
    // Five values that are no objects and two objects whose "Info" is no object. The list holding
    // a valid hdrlumo entry is included to show that nested lists are not searched.
    for (const Json& damaged : {Json(5), Json("hdrlumo"), Json(true), Json::array({own}), Json(),
                                Json{{"Info", 5}}, Json{{"Info", "hdrlumo"}}}) {
        for (const bool damagedFirst : {true, false}) {
            SCOPED_TRACE(damaged.dump() + (damagedFirst ? " first" : " last"));
            const Json entries = damagedFirst ? Json::array({damaged, own, entry("colorlumo", {{"b", 2}})})
                                              : Json::array({own, entry("colorlumo", {{"b", 2}}), damaged});
            SmartCopyPasteDataHandler handler("hdrlumo", "7", "");
            // The index points at this product's entry: position 1 when the damaged value stands
            // before it, otherwise 0.
            handler.storeNonDestructiveData(block(damagedFirst ? 1 : 0, entries).dump());

            EXPECT_FALSE(log.contains(spdlog::level::critical, "Failed to store nonDestructive data: "));
            EXPECT_TRUE(handler.isCurrentPluginWasLastApplied());
            // The damaged value must not stop a lookup, whether it stands before or after the
            // entry sought.
            EXPECT_EQ(handler.currentPluginParams()["Strength"], 4);
            EXPECT_EQ(handler.pluginEngineParams("colorlumo"), (Json{{"b", 2}}));
            EXPECT_TRUE(handler.findPluginEntry("analoglumo").is_null());

            ASSERT_NO_THROW(handler.updateCurrentPluginParams(R"({"Strength":6})"));
            // An object stays, as an entry without "Info" does.
            Json expected = Json::array({entry("colorlumo", {{"b", 2}}), entry("hdrlumo", {{"Strength", 6}})});
            // A kept object holds its place relative to colorlumo, and the updated entry still
            // goes last. The list then has three entries and index 2; where the damaged value is
            // dropped it has two entries and index 1.
            if (damaged.is_object())
                expected.insert(damagedFirst ? expected.begin() : expected.begin() + 1, damaged);
            EXPECT_EQ(handler.fullNonDestructiveData(), block(std::int64_t(expected.size()) - 1, expected));
            log.clear();
        }
    }
}

// Whether the block says that another product of the family edited the
// image last: only then is the file opened as it is.
TEST_F(NonDestructiveData, OtherProductLastAppliedOnlyForAFamilyName)
{
    // Names of other products count in their current, previous and older forms. This product's own
    // names in the same forms do not, nor does an unknown or empty name, an entry without "Info"
    // or a value that is no entry.
    const struct {
        Json last;
        bool other;
    } rows[] = {
        {entry("colorlumo", ""), true},        {entry("Color Lumo Pro 5", ""), true},
        {entry("Duvuro Lumo 3", ""), true},    {entry("Vel 6 Zozura Lumo", ""), true},
        {entry("ColorLumoPro4", ""), true},    {entry("Quell 2", ""), true},
        {entry("hdrlumo", ""), false},         {entry("HDR Lumo Pro 3", ""), false},
        {entry("Vel 6 HDR Lumo", ""), false},  {entry("HDRLumoPro2", ""), false},
        {entry("hdrlumX", ""), false},         {entry("", ""), false},
        {Json{{"Engine", Json::object()}}, false}, {Json(3), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.last.dump());
        SmartCopyPasteDataHandler handler("hdrlumo", "7", "");
        // A colorlumo entry always stands first, so a false result shows that only the entry at
        // index 1 is judged, not the presence of another product in the list.
        handler.storeNonDestructiveData(block(1, Json::array({entry("colorlumo", ""), row.last})).dump());
        EXPECT_EQ(handler.isOtherPluginLastApplied(), row.other);
    }
    SmartCopyPasteDataHandler beyond("hdrlumo", "7", "");
    // Index 2 with a single entry points at nothing. Although that entry belongs to another
    // product, the fallback used for the name must not be applied here.
    beyond.storeNonDestructiveData(block(2, Json::array({entry("colorlumo", "")})).dump());
    EXPECT_FALSE(beyond.isOtherPluginLastApplied());
}

TEST_F(NonDestructiveData, UnusableTextReplacesThePreviousDocumentsBlock)
{
    SmartCopyPasteDataHandler handler("hdrlumo", "7", "");
    // A good block is stored first, so that anything left over from it would show in the checks
    // after the unusable text.
    handler.storeNonDestructiveData(fixtureText("hdrlumo_current.json"));
    handler.storeNonDestructiveData("not a block");
    EXPECT_TRUE(log.contains(spdlog::level::err, "Can not parse JSON data!"));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Nondestructive data is absent!"));
    // The list holds the placeholder alone, with an empty "Engine"; corrections of the earlier
    // document must not pass into this one.
    EXPECT_EQ(handler.fullNonDestructiveData()["OrvNonDestructiveData"].size(), 1u);
    EXPECT_EQ(handler.fullNonDestructiveData()["OrvNonDestructiveData"][0]["Engine"], "");
}

TEST_F(NonDestructiveData, BlockLongerThanTheLimitIsLeftUnread)
{
    // The note alone is as long as the limit, so the quotes, keys and other entry data around it
    // push the block over it.
    const Json engine{{"Note", std::string(Orv::kMaxStoredParametersSize, 'x')}};
    SmartCopyPasteDataHandler handler("hdrlumo", "7", "");
    handler.storeNonDestructiveData(block(0, Json::array({entry("hdrlumo", engine)})).dump());
    EXPECT_TRUE(log.contains(spdlog::level::err, "bytes are longer than the 4194304 bytes read"));
    // The entry has this product's name and valid JSON, so only the length check can explain the
    // empty "Engine".
    ASSERT_EQ(handler.fullNonDestructiveData()["OrvNonDestructiveData"].size(), 1u);
    EXPECT_EQ(handler.fullNonDestructiveData()["OrvNonDestructiveData"][0]["Engine"], "");
}

TEST_F(NonDestructiveData, OlderTextThatFailsToConvertGivesThePlaceholder)
{
    SmartCopyPasteDataHandler handler("hdrlumo", "7", "");
    handler.storeNonDestructiveData(fixtureText("hdrlumo_current.json"));
    // The conversion failure must be caught inside the handler and logged as critical, and the
    // block stored just before must give way to the placeholder.
    handler.storeNonDestructiveData(fixtureText("hdr_invalid_utf8.velser"));
    EXPECT_TRUE(log.contains(spdlog::level::critical, "Failed to store nonDestructive data: "));
    ASSERT_EQ(handler.fullNonDestructiveData()["OrvNonDestructiveData"].size(), 1u);
    EXPECT_EQ(handler.fullNonDestructiveData()["OrvNonDestructiveData"][0]["Engine"], "");
}

TEST_F(NonDestructiveData, LegacyBinaryEntryTheEngineCannotReadStays)
{
    SmartCopyPasteDataHandler handler("hdrlumo", "7", "");
    handler.storeNonDestructiveData(fixtureText("hdrlumo_legacy_binary.json"));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Nondestructive data is absent!"));
    // The error about absent data does not mean the block is discarded: an entry that cannot be
    // converted is kept exactly as stored, so its contents are not lost.
    EXPECT_EQ(handler.fullNonDestructiveData(), fixtureJson("hdrlumo_legacy_binary.json"));
}

TEST_F(NonDestructiveData, LegacyBinaryEntryTheEngineReadsBecomesThisProductsEntry)
{
    SmartCopyPasteDataHandler handler("hdrlumo", "7", "");
    // Kept as parsed JSON so that the neighbouring entry can be compared with its state before the
    // conversion.
    const Json stored = fixtureJson("hdrlumo_legacy_binary_readable.json");
    handler.storeNonDestructiveData(fixtureText("hdrlumo_legacy_binary_readable.json"));
    const Json data = handler.fullNonDestructiveData();
    ASSERT_EQ(data["OrvNonDestructiveData"].size(), 2u);
    EXPECT_EQ(data["OrvNonDestructiveData"][0], stored["OrvNonDestructiveData"][0]);
    // The converted entry takes the place of the old one, so the list still has two entries and
    // nothing remains under "HDRLumoPro2".
    EXPECT_EQ(data["OrvNonDestructiveData"][1]["Info"], (Json{{"pluginName", "hdrlumo"}, {"Version", "7"}}));
    EXPECT_EQ(data["LastProcessedIndex"], 1);
    EXPECT_TRUE(handler.findPluginEntry("HDRLumoPro2").is_null());
    EXPECT_TRUE(handler.isCurrentPluginWasLastApplied());
    EXPECT_EQ(handler.currentPluginParams()["HDRParams"], (Json{{"Name", "Bracket"}, {"Strength", 40}}));
}

TEST_F(NonDestructiveData, OlderSerializedTextBecomesABlockOfItsWriter)
{
    SmartCopyPasteDataHandler handler("hdrlumo", "7", "");
    // The text is in the older serialized form and not a JSON block, so the handler has to build
    // the list and the index itself before the queries below can work.
    handler.storeNonDestructiveData(fixtureText("hdr_filter.velser"));
    EXPECT_TRUE(handler.isCurrentPluginWasLastApplied());
    const Json params = handler.currentPluginParams();
    EXPECT_EQ(params["HDRParams"], (Json{{"Name", "Bracket"}, {"Strength", 40}}));
    // The converted parameters also carry a version mark, as entries in the current form do.
    EXPECT_EQ(params["LocalParamsAPIVersion"], "V2");
}

// Older serialized numbers that are not finite are left out by name; the
// rest of the corrections is kept and nothing unreadable is made of them.
TEST_F(NonDestructiveData, NonFiniteNumbersOfOlderDataAreLeftOutByName)
{
    SmartCopyPasteDataHandler handler("hdrlumo", "7", "");
    // After a header, each line gives a path, a type letter and a value: "s" for text, "d" for a
    // number. The writer's name with its "_filter" ending must still be taken as this product.
    handler.storeNonDestructiveData("VELSERIAL 1\nInfo.pluginName=s:HDRLumoPro2_filter\n"
                                    "Engine.HDRParams.Strength=d:nan\nEngine.HDRParams.Name=s:Bracket\n"
                                    "Engine.HDRParams.Points[0]=d:-inf\nEngine.HDRParams.Points[1]=d:2.5\n");
    EXPECT_TRUE(log.contains(spdlog::level::warn, "The stored parameter Engine/HDRParams/Strength is not a finite number"));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "The stored parameter Engine/HDRParams/Points[0] is not a finite number"));
    ASSERT_TRUE(handler.isCurrentPluginWasLastApplied());
    // "Strength" disappears entirely, and leaving out Points[0] closes the gap, so the 2.5 stored
    // as Points[1] becomes the only element of the list.
    EXPECT_EQ(handler.currentPluginParams()["HDRParams"], (Json{{"Name", "Bracket"}, {"Points", {2.5}}}));
    // Searches the whole dumped block, so a marker for an unusable number would be found in any
    // entry and not only under "HDRParams".
    EXPECT_EQ(handler.fullNonDestructiveData().dump().find("InvalidValue"), std::string::npos);
}

} // namespace
