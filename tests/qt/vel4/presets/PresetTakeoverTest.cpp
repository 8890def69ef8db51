/*
 * Checks how presets left on disk by earlier generations of the HDR application are taken over
 * into the database. Each test writes preset and favourites files into the folders of one or more
 * generations, runs the convertor's import, and reads back the stored rows, their categories, the
 * favourites or the log. The text builders produce the modern JSON, the legacy line format and the
 * favourites XML. The fixture redirects the data folder and remembers which names it has already
 * seen, so a test compares only what its import added.
 */
#include "DbFixture.h"

#include <preset/PresetConvertor.h>
#include <testsupport/ChildProcess.h>
#include <testsupport/LogCapture.h>
#include <vuz/PluginUtils.h>
#include <vuz/Utf8.h>

#include <gtest/gtest.h>

#include <map>

namespace {

namespace fs = std::filesystem;
using common::db::ApplicationType;
using ui::preset::PresetConvertor;
using vuz::PluginVersion;
namespace preset = common::db::preset;

constexpr ApplicationType kHdr = ApplicationType::HDRLumo;

// What the HDR application's earlier generations were called.
std::string productOf(PluginVersion version)
{
    // V1 and V2 share a product name, so only the version passed along with it keeps their folders
    // apart.
    switch (version) {
    case PluginVersion::V0: return "HDR Lumo Pro 2";
    case PluginVersion::V1:
    case PluginVersion::V2: return "HDR Lumo Pro 3";
    default: return "Vel 6 HDR Lumo";
    }
}

// Paths from UTF-8: the test's locale need not know the characters.
fs::path userFolder(PluginVersion v)
{
    return vuz::toUtf8(vuz::getUserPresetsFolder(productOf(v), v));
}
fs::path importedFolder(PluginVersion v)
{
    return vuz::toUtf8(vuz::getImportedPresetsFolder(productOf(v), v));
}

// The preset's name comes from the "name" entry in the text, not from the file name. Another
// activationKey gives a preset of a different application. The name is inserted unescaped, so it
// must hold no double quote or backslash.
std::string presetFile(const std::string& name, double exposure = 0.5,
                       const std::string& activationKey = "HDRLumoToneMappingActive")
{
    return R"({"Corrections": {")" + activationKey + R"(": true, "HDRLumoToneMappingParams": {"Exposure": )" +
           std::to_string(exposure) + R"(}}, "Info": {"name": ")" + name + R"("}})";
}

// The lines in extraLines are appended as they are, so each must bring its own newline. The
// exposure is fixed at 1.5, which a test below looks for after the conversion.
std::string legacyText(const std::string& name, const std::string& extraLines = {})
{
    return "VELSERIAL 1\nInfo.pluginName=s:HDRLumoPro2\nUI.name=s:" + name +
           "\nEngine.HDRLumoToneMappingActive=b:true\nEngine.HDRLumoToneMappingParams.Exposure=d:1.5\n" + extraLines;
}

// The names go in unescaped. Apostrophes are fine because the attribute is in double quotes, but a
// double quote, an ampersand or a less-than sign would break the XML.
std::string favourites(std::initializer_list<const char*> names)
{
    std::string xml = "<configuration>\r\n";
    for (const char* name : names)
        xml += std::string("\t<group name=\"Favorites\">\r\n\t\t<key name=\"name\" type=\"string\" value=\"") + name +
               "\" />\r\n\t</group>\r\n";
    return xml + "</configuration>\r\n";
}

class PresetTakeover : public dbtest::DbFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the categories below are created through its
        // controller.
        DbFixture::SetUp();
        // A user folder with more than ASCII in its name, whatever the locale.
        root.setEnv("XDG_DATA_HOME", dataHome().string());
        // The leading space belongs to the category's name, and lookups in categoryIds must
        // include it.
        for (const char* name : {" All Personal", "Custom", "Imported"})
            categoryIds[name] = controller().createCategory(kHdr, name, false).value().id;
    }

    fs::path dataHome() const { return root.path() / "données de José"; }

    // Made on first use and then kept, so all imports of a test run through one convertor. The
    // callback reads m_convertor only when it is called, by which time the assignment is done.
    PresetConvertor& convertor()
    {
        if (!m_convertor)
            m_convertor = std::make_unique<PresetConvertor>(&controller(), int(kHdr), "HDRLumoToneMappingActive",
                                                            [this] { return m_convertor->convertLegacyPresets(""); });
        return *m_convertor;
    }

    // If two rows had the same name, only the first would be kept; tests that expect a clash
    // therefore look for the numbered names.
    std::map<QString, preset::Data> stored()
    {
        dbtest::Reply<std::optional<std::vector<preset::Data>>> reply;
        controller().presets(kHdr, &reply.receiver, reply.byRvalue());
        std::map<QString, preset::Data> byName;
        for (const preset::Data& row : reply.get().value_or(std::vector<preset::Data>{}))
            byName.emplace(row.name, row);
        return byName;
    }

    // A failed assertion here leaves only this helper; the calling test goes on.
    void storePreset(const QString& name)
    {
        preset::Data row;
        row.name = name;
        row.source = preset::Custom;
        row.dictionary = {{"HDRLumoToneMappingActive", true}};
        ASSERT_TRUE(controller().addPreset(row, kHdr));
    }

    // The ids come in the order of the arguments, which matters because they are compared with a
    // stored list. An unknown category name throws.
    QList<int> links(std::initializer_list<const char*> categories)
    {
        QList<int> ids;
        for (const char* name : categories)
            ids.append(categoryIds.at(name));
        return ids;
    }

    // Names of the presets stored since the last call (the seed ships some).
    std::set<std::string> addedNames()
    {
        // Tests call this once before an import and drop the result, which marks everything
        // already stored as seen. Names are never forgotten, so a preset deleted and stored again
        // under its old name would not be reported.
        std::set<std::string> added;
        for (const auto& [name, row] : stored())
            if (m_seen.insert(name.toStdString()).second)
                added.insert(name.toStdString());
        return added;
    }

    std::map<std::string, int> categoryIds;
    testsupport::LogCapture log;

private:
    std::unique_ptr<PresetConvertor> m_convertor;
    std::set<std::string> m_seen;
};

TEST_F(PresetTakeover, OnlyTheNewestGenerationWithAPresetFolderIsTakenOver)
{
    struct Case {
        const char* what;
        std::vector<std::pair<fs::path, std::string>> files;
        std::vector<fs::path> emptyFolders;
        bool found;
        std::string logLine;
        std::set<std::string> names;
    };
    // A generation counts as soon as either its user or its imported folder exists, and the newest
    // such generation ends the search. So an empty V3 folder keeps Two in V2 from being imported,
    // and an imported folder in V2 is enough to leave One in V1 behind.
    const Case cases[] = {
        {"nothing left behind", {}, {}, false, "Not found any preset folder to import from", {}},
        {"an empty newer folder wins",
         {{userFolder(PluginVersion::V2) / "Two.json", presetFile("Two")}},
         {userFolder(PluginVersion::V3)},
         true,
         "Presets imported from pluginVersion id 3",
         {}},
        {"imported presets alone count",
         {{importedFolder(PluginVersion::V2) / "Two.json", presetFile("Two")},
          {userFolder(PluginVersion::V1) / "One.json", presetFile("One")}},
         {},
         true,
         "Presets imported from pluginVersion id 2",
         {"Two"}},
        {"the oldest generation",
         {{userFolder(PluginVersion::V0) / "Zero.np", legacyText("Zero")}},
         {},
         true,
         "Presets imported from pluginVersion id 0",
         {"Zero"}},
    };
    for (const Case& c : cases) {
        // Folders left by the previous case would otherwise decide which generation is newest. The
        // database is not reset, so the names expected from different cases must differ.
        fs::remove_all(dataHome() / "Orv");
        for (const auto& [file, text] : c.files)
            testsupport::writeBytes(file, text);
        for (const fs::path& folder : c.emptyFolders)
            fs::create_directories(folder);
        addedNames();
        // A message from an earlier case must not satisfy this one's check.
        log.clear();

        EXPECT_EQ(convertor().importPresets(), c.found) << c.what;
        EXPECT_TRUE(log.contains(spdlog::level::debug, c.logLine)) << c.what;
        EXPECT_EQ(addedNames(), c.names) << c.what;
    }
}

TEST_F(PresetTakeover, PresetsGetFreeNamesAndTheirCategoriesAndFavouritesAreMarkedByBoundName)
{
    // Sunset is stored to force a rename. Blue Monday is to become a favourite although it is not
    // imported, and Quiet is there to stay unmarked.
    storePreset("Sunset");
    storePreset("Blue Monday");
    storePreset("Quiet");
    addedNames();
    dbtest::Peek peek(userFile());
    // Only HDRTone is named in the favourites file; HDRGlow would show up if more than the exact
    // key were matched.
    ASSERT_TRUE(peek.exec("INSERT INTO DynamicFilters (name, engineKey, applicationId) VALUES "
                          "('Tone', 'HDRTone', 4), ('Glow', 'HDRGlow', 4)"));

    const PluginVersion v = PluginVersion::V2;
    // Two files carry the same inner name, so one of them becomes "Warm(1)". Either may be read
    // first, which is why the exposures are compared as a set further down.
    testsupport::writeBytes(userFolder(v) / "Warm.json", presetFile("Warm", 0.25));
    testsupport::writeBytes(userFolder(v) / "Warm copy.json", presetFile("Warm", 0.75));
    // Its activation key is not the one the convertor was made with, so it is not taken over.
    testsupport::writeBytes(userFolder(v) / "Foreign.json", presetFile("Foreign", 1, "TamberActive"));
    // Thirty characters end in the middle of the activation key, which leaves JSON that cannot be
    // parsed.
    testsupport::writeBytes(userFolder(v) / "Cut.json", presetFile("Cut").substr(0, 30));
    // Neither the upper-case extension here, nor the legacy file, nor the text file below yields a
    // preset in this generation.
    testsupport::writeBytes(userFolder(v) / "Shouting.JSON", presetFile("Shouting"));
    testsupport::writeBytes(userFolder(v) / "Old.np", legacyText("Old"));
    testsupport::writeBytes(userFolder(v) / "notes.txt", "not a preset");
    // With Sunset already taken, the two imports get the next free numbers, 1 and 2.
    testsupport::writeBytes(importedFolder(v) / "Sunset.json", presetFile("Sunset"));
    testsupport::writeBytes(importedFolder(v) / "Sunset again.json", presetFile("Sunset"));
    const fs::path favouritesFolder = vuz::toUtf8(vuz::getFavoritesFolder(productOf(v), v));
    // The leading "001 " is not part of the preset's name: the entry marks Blue Monday. The last
    // entry has to be compared as plain text; as part of an SQL condition it would be true for
    // every row and mark Quiet as well.
    testsupport::writeBytes(favouritesFolder / "Favorites_Styles.xml",
                            favourites({"001 Blue Monday", "Warm", "x' OR '1'='1"}));
    testsupport::writeBytes(favouritesFolder / "Favorites_Filters.xml", favourites({"HDRTone", "' OR ''='"}));

    ASSERT_TRUE(convertor().importPresets());

    EXPECT_EQ(addedNames(), (std::set<std::string>{"Sunset(1)", "Sunset(2)", "Warm", "Warm(1)"}));
    const auto rows = stored();
    const std::set<double> warmExposures{rows.at("Warm").dictionary["HDRLumoToneMappingParams"]["Exposure"].get<double>(),
                                         rows.at("Warm(1)").dictionary["HDRLumoToneMappingParams"]["Exposure"].get<double>()};
    EXPECT_EQ(warmExposures, (std::set<double>{0.25, 0.75}));
    // The folder a file came from decides both its source and its second category: the user folder
    // gives Custom, the imported folder Imported.
    for (const char* name : {"Warm", "Warm(1)"}) {
        EXPECT_EQ(rows.at(name).source, preset::Custom) << name;
        EXPECT_EQ(rows.at(name).categoryIds, links({" All Personal", "Custom"})) << name;
    }
    for (const char* name : {"Sunset(1)", "Sunset(2)"}) {
        EXPECT_EQ(rows.at(name).source, preset::Imported) << name;
        EXPECT_EQ(rows.at(name).categoryIds, links({" All Personal", "Imported"})) << name;
    }
    EXPECT_TRUE(log.contains(spdlog::level::err, "Incorrect corrections, failed to create preset!"));

    // Warm(1) stays unmarked, because favourites are matched against the final stored name and the
    // file lists only "Warm".
    EXPECT_EQ(controller().presetNames(kHdr, true), (std::set<std::string>{"Blue Monday", "Warm"}));
    const auto filters = controller().filterNames(kHdr, true);
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0].second, "HDRTone");
}

TEST_F(PresetTakeover, TheOldestGenerationsTextsAreReadByTheEngineAndOneBadFileStopsNoOther)
{
    const PluginVersion v = PluginVersion::V0;
    // The name is taken from the UI.name line, so One.np is stored as "Old Warm".
    testsupport::writeBytes(userFolder(v) / "One.np", legacyText("Old Warm"));
    std::string slots;
    // One .qss file holds several presets, each introduced by a slot line. The repeated Q1 must be
    // kept as a preset of its own, "Q1(1)", and not replace the first.
    for (const char* name : {"Q1", "Q2", "Q1"})
        slots += std::string("__SLOTNAME=") + name + "\r\n" + legacyText(name);
    testsupport::writeBytes(userFolder(v) / "Three.qss", slots);
    // In this generation a modern JSON file is passed over, just as the legacy file was in V2.
    testsupport::writeBytes(userFolder(v) / "Modern.json", presetFile("Modern"));
    testsupport::writeBytes(userFolder(v) / "Empty.np", "");
    testsupport::writeBytes(importedFolder(v) / "Garbled.np", "VELSERIAL 1\nnot a line\n");
    // A string that is no UTF-8 cannot become JSON: converting it throws.
    testsupport::writeBytes(importedFolder(v) / "Broken.np",
                            legacyText("Broken", "Engine.LocalParameters[0].Name=s:\xff\xfe\n"));
    // Fine lies in the same folder as the two bad files, so it has to arrive whichever of them is
    // read before it.
    testsupport::writeBytes(importedFolder(v) / "Fine.np", legacyText("Fine"));

    addedNames();
    ASSERT_TRUE(convertor().importPresets());

    EXPECT_EQ(addedNames(), (std::set<std::string>{"Fine", "Old Warm", "Q1", "Q1(1)", "Q2"}));
    const auto rows = stored();
    const nlohmann::json& warm = rows.at("Old Warm").dictionary;
    EXPECT_EQ(warm["HDRLumoToneMappingParams"]["Exposure"], 1.5);
    // The legacy text has no such entry; the conversion to the modern form adds it.
    EXPECT_EQ(warm["LocalParamsAPIVersion"], "V2");
    EXPECT_EQ(rows.at("Fine").categoryIds, links({" All Personal", "Imported"}));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Provided preset file is empty!"));
    EXPECT_TRUE(log.contains(spdlog::level::err, "preset folder iterating error"));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Legacy preset text holds no preset"));
}

TEST_F(PresetTakeover, TheOldestGenerationsPresetsThatLostCustomValuesAreRecordedUnderTheNamesTheyGet)
{
    const PluginVersion v = PluginVersion::V0;
    // A stored resolution of no known setting, and one of another kind.
    const std::string lost = "Errors.0.LegacyRazodivazParameter=s:ZRT_3_0.OutputSharpening.Other\n"
                             "Errors.1.LegacyRazodivazParameter=s:ZRT_3_0.OutputSharpening.Second\n";
    testsupport::writeBytes(userFolder(v) / "Lost.np", legacyText("Lost", lost));
    testsupport::writeBytes(userFolder(v) / "Kept.np", legacyText("Kept"));
    // The name is taken before the import, so the imported preset becomes "Lost(1)", and the issue
    // has to report that name for a user to find the right preset.
    storePreset("Lost");

    std::vector<PresetConvertor::PresetIssue> issues;
    ASSERT_TRUE(convertor().importOldestPresetsWithIssues("", issues));
    // Kept has no Errors lines and so raises no issue. The two lost values of the other preset are
    // gathered in one issue, in the order of their index.
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].presetName, "Lost(1)");
    EXPECT_EQ(issues[0].parameters,
              (std::vector<std::string>{"ZRT_3_0.OutputSharpening.Other", "ZRT_3_0.OutputSharpening.Second"}));
    EXPECT_TRUE(stored().count("Kept"));
}

// A FIFO where a preset or favourites file would be is passed over at once;
// the presets beside it are taken over.
TEST_F(PresetTakeover, AFifoAmongThePresetFilesIsPassedOverAtOnce)
{
    // Opening a FIFO for reading normally waits until someone opens it for writing, so an import
    // that simply opened every matching name would hang here.
    const auto favouritesFile = [](PluginVersion v) {
        return fs::path(vuz::toUtf8(vuz::getFavoritesFolder(productOf(v), v))) / "Favorites_Styles.xml";
    };
    const struct {
        PluginVersion version;
        fs::path pipe;
    } cases[] = {
        {PluginVersion::V3, userFolder(PluginVersion::V3) / "a.json"},
        {PluginVersion::V3, favouritesFile(PluginVersion::V3)},
        {PluginVersion::V0, userFolder(PluginVersion::V0) / "a.np"},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pipe.string());
        // The V3 folders of the earlier cases have to go, or they would be chosen before the V0
        // folder of the last one.
        fs::remove_all(dataHome() / "Orv");
        // Presets from earlier runs stay in the database, so reusing a name would give "Good(1)"
        // and fail the comparison.
        const std::string name = "Good" + std::to_string(++run);
        if (c.version == PluginVersion::V0)
            testsupport::writeBytes(userFolder(c.version) / (name + ".np"), legacyText(name));
        else
            testsupport::writeBytes(userFolder(c.version) / (name + ".json"), presetFile(name));
        // The good preset's file does not bring the favourites folder into being, and a FIFO needs
        // its folder to exist.
        fs::create_directories(c.pipe.parent_path());
        testsupport::NamedPipe pipe(c.pipe);
        addedNames();

        bool found = false;
        // The limit turns an import that blocks into a failed test instead of one that never ends.
        ASSERT_TRUE(pipe.returnsWithin(60, [&] { found = convertor().importPresets(); })) << "blocked";
        EXPECT_TRUE(found);
        EXPECT_EQ(addedNames(), std::set<std::string>{name});
    }
}

TEST_F(PresetTakeover, AMissingStandardCategoryIsLeftOutOfTheLinks)
{
    // Both second categories are removed, so a user preset and an imported one each lose the link
    // they would normally get and keep only the first.
    ASSERT_TRUE(controller().removeCategory(categoryIds.at("Imported")));
    ASSERT_TRUE(controller().removeCategory(categoryIds.at("Custom")));
    testsupport::writeBytes(userFolder(PluginVersion::V3) / "Mine.json", presetFile("Mine"));
    testsupport::writeBytes(importedFolder(PluginVersion::V3) / "Theirs.json", presetFile("Theirs"));

    ASSERT_TRUE(convertor().importPresets());

    EXPECT_TRUE(log.contains(spdlog::level::err, "Not all standart categories found"));
    const auto rows = stored();
    for (const char* name : {"Mine", "Theirs"}) {
        // Ends the test if the preset is missing, since at() below would throw.
        ASSERT_TRUE(rows.contains(name)) << name;
        EXPECT_EQ(rows.at(name).categoryIds, links({" All Personal"})) << name;
    }
    dbtest::Peek peek(userFile());
    // Counts links to categories that do not exist, straight from the table; a removed category's
    // old id must not be written.
    EXPECT_EQ(peek.scalar("SELECT COUNT(*) FROM CategoriesPresets WHERE categoryId NOT IN (SELECT id FROM Categories)")
                  .toInt(),
              0);
}

} // namespace
