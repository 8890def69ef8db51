/*
 * Checks the plugin helpers of vuz: plugin paths from the registry, translation between plugin
 * names, preset folders and camera data in XMP text. Tests that touch the registry, folders or the
 * log share a fixture with a TestRoot and a LogCapture; they set up values or files, call a
 * helper, then check the result and often the logged message. The tests for names and constants
 * need neither and stand outside the fixture. Many expectations are tables walked by one loop,
 * which prints the input of a failing row.
 */
#include "vuz/PluginUtils.h"
#include "vuz/Utf8.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <os/Registry.h>
#include <testsupport/LogCapture.h>
#include <testsupport/TestRoot.h>

namespace fs = std::filesystem;

namespace {

class PluginUtilsTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test. The test of unset names relies on that: it
    // expects no path for hdrlumo although the test before it writes one.
    testsupport::TestRoot root;
    // Collects over a whole test until clear() is called, so a check that a message is absent must
    // come before any step that logs it, or after a clear().
    testsupport::LogCapture log;
};

TEST_F(PluginUtilsTest, PluginPathComesFromMachineWideProductKey)
{
    // The value name becomes part of the path written, so a plugin mapped to the wrong value shows
    // in the result: hdrlumo must give /opt/vel/HDRLumoPath/app é. Some value names bear no
    // likeness to the plugin, such as ZRTOSPath for sharpenout.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"tamberapp", "TamberPath"},   {"silverlumo", "DuvuroLumoPath"}, {"colorlumo", "ColorLumoPath"},
        {"analoglumo", "ZozuraLumoPath"}, {"hdrlumo", "HDRLumoPath"},    {"quellapp", "QuellPath"},
        {"veradoreza", "ZRTRPSPath"},  {"sharpenout", "ZRTOSPath"},      {"Vel 7 Perspective", "PerspectivePath"},
    };
    for (const auto& [name, value] : rows)
        ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::LocalMachine,
                                             "Software\\WOW6432Node\\Orv\\Vel Zuradezudi 7", value,
                                             "/opt/vel/" + value + "/app \u00e9",
                                             os::registry::WriteMode::CreateKey));
    // The same names under the current user's key must not be read.
    ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7",
                                         "HDRLumoPath", "/wrong", os::registry::WriteMode::CreateKey));

    // The stored path is UTF-8 and the result is wide. The é at its end takes two bytes in the
    // registry but one wide character here, so a byte-by-byte copy would fail.
    for (const auto& [name, value] : rows)
        EXPECT_EQ(vuz::getPluginPath(name), L"/opt/vel/" + vuz::fromUtf8(value) + L"/app \u00e9") << name;

    // The log names the settings by maker and product, joined with a slash, and not by the key
    // path with WOW6432Node.
    EXPECT_TRUE(log.contains(spdlog::level::debug, "Use settings Orv/Vel Zuradezudi 7"));
    EXPECT_TRUE(log.contains(spdlog::level::debug, "Plugin path for name hdrlumo: /opt/vel/HDRLumoPath/app \u00e9"));
}

TEST_F(PluginUtilsTest, PluginPathOfUnknownOrUnsetName)
{
    EXPECT_EQ(vuz::getPluginPath("hdrlumo"), L""); // nothing installed
    EXPECT_TRUE(log.contains(spdlog::level::debug, "Plugin path for name hdrlumo: "));
    // A known name without a value is logged at debug level only; the warning is kept for names
    // that have no mapping.
    EXPECT_FALSE(log.contains(spdlog::level::warn, "Cant find path"));

    // Names must match exactly: other case, a trailing space and an older product name all count
    // as unknown. "Tamber 3" is not translated to tamberapp first, though toCurrentPluginName
    // would do so.
    for (const std::string name : {"HDRLumo", "hdrlumo ", "Tamber 3"}) {
        log.clear();
        EXPECT_EQ(vuz::getPluginPath(name), L"") << name;
        EXPECT_TRUE(log.contains(spdlog::level::warn, "Cant find path for name " + name)) << name;
    }
}

// The recorded path starts the application while it names an executable;
// a stale one is passed over, for where the running program finds it.
TEST_F(PluginUtilsTest, ProgramOfAnApplicationIsItsRecordedPathWhileThatIsExecutable)
{
    const fs::path program = root.path() / "opt" / "tamberapp";
    testsupport::writeBytes(program, "#!/bin/sh\n");
    // The execute permission is set explicitly because a recorded path is accepted only while it
    // names an executable file.
    fs::permissions(program, fs::perms::owner_all);
    // A failed ASSERT_TRUE returns from this lambda only, so the test is marked as failed but
    // still runs the checks after the call.
    const auto record = [](const fs::path& path) {
        ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::LocalMachine,
                                             "Software\\WOW6432Node\\Orv\\Vel Zuradezudi 7", "TamberPath",
                                             path.string(), os::registry::WriteMode::CreateKey));
    };
    EXPECT_EQ(vuz::findPluginProgram("tamberapp"), L"");
    record(program);
    EXPECT_EQ(vuz::toUtf8(vuz::findPluginProgram("tamberapp")), program.string());
    // Overwrites the good path with one that was never created. The result must be empty, with a
    // warning that names the stale path, and not the path itself.
    record(root.path() / "opt" / "gone");
    EXPECT_EQ(vuz::findPluginProgram("tamberapp"), L"");
    EXPECT_TRUE(log.contains(spdlog::level::warn, "The installation path of tamberapp names no executable file: " +
                                                      (root.path() / "opt" / "gone").string()));
    EXPECT_EQ(vuz::findPluginProgram("Tamber 3"), L"");
}

TEST(PluginNamesTest, Translations)
{
    struct Case {
        // A std::function lets one table mix the three translations, so each row states its own
        // direction.
        std::function<std::string(const std::string&)> translate;
        std::string input;
        std::string expected;
    };
    const auto current = vuz::toCurrentPluginName;
    const auto legacy = vuz::toLegacyProductName;
    const auto previous = vuz::toPreviousGenerationPluginName;
    // Names without a translation come back unchanged, not empty: "Tamber 2" and "tamber 3" stay
    // as they are, and so does tamberapp, which is already current. Two older names may share one
    // current name, as both Duvuro Lumo products give silverlumo, so only the way from current to
    // legacy and back is sure to return to its start.
    const std::vector<Case> cases = {
        {current, "Tamber 3", "tamberapp"},
        {current, "Duvuro Lumo Pro 3", "silverlumo"},
        {current, "Duvuro Lumo 3", "silverlumo"},
        {current, "Whetline 4 RAW Voruduzorari", "veradoreza"},
        {current, "Voruduzorari 4", "veradoreza"},
        {current, "Zaduzuvov Iravur 4", "sharpenout"},
        {current, "tamberapp", "tamberapp"},
        {current, "Tamber 2", "Tamber 2"},
        {current, "Vel 6 Tamber", "Vel 6 Tamber"},
        {current, "tamber 3", "tamber 3"},
        {legacy, "sharpenout", "Whetline 4 Output Razodivaz"},
        {legacy, "hdrlumo", "HDR Lumo Pro 3"},
        {legacy, "Vel 7 Perspective", "Vel 7 Perspective"},
        {legacy, "Tamber 3", "Tamber 3"},
        {previous, "quellapp", "Vel 6 Quell"},
        {previous, "sharpenout", "Vel 6 Zaduzuvov Iravur"},
        {previous, "Vel 6 Quell", "Vel 6 Quell"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.translate(c.input), c.expected) << c.input;

    // Every current name survives the way to the older product and back.
    for (const auto& [name, old] : vuz::kLegacyProductNames)
        EXPECT_EQ(vuz::toCurrentPluginName(old), name);
}

TEST_F(PluginUtilsTest, PresetLocationsLieBelowPluginData)
{
    // V4 data lies in the folder of product 7 and V3 data in that of product 6, so the version
    // picks the parent folder and the rest of the path stays the same.
    const fs::path data = root.dataHome() / "Orv" / "Vel Zuradezudi 7" / "hdrlumo";
    const fs::path previous = root.dataHome() / "Orv" / "Vel Zuradezudi 6" / "hdrlumo";
    const auto v4 = vuz::PluginVersion::V4;
    struct Case {
        std::wstring actual;
        fs::path expected;
    };
    // The helpers run while this table is built, before the loop looks at the disk. The existence
    // checks there thus show that asking for a path creates no folder.
    const std::vector<Case> cases = {
        {vuz::getFavoritesFolder("hdrlumo", v4), data / "Favorites"},
        {vuz::getFavoritesStylesFilePath("hdrlumo", v4), data / "Favorites" / "Favorites_Styles.xml"},
        {vuz::getFavoritesFiltersFilePath("hdrlumo", v4), data / "Favorites" / "Favorites_Filters.xml"},
        {vuz::getRecentlyUsedStylesFilePath("hdrlumo", v4), data / "Favorites" / "RecentlyUsed_Styles.xml"},
        {vuz::getRecentlyUsedFiltersFilePath("hdrlumo", v4), data / "Favorites" / "RecentlyUsed_Filters.xml"},
        {vuz::getImportedPresetsFolder("hdrlumo", v4), data / "ImportedPresets"},
        {vuz::getUserPresetsFolder("hdrlumo", v4), data / "UserPresets"},
        {vuz::getUserPresetsFolder("hdrlumo", vuz::PluginVersion::V3), previous / "UserPresets"},
        {vuz::getCommonUserPresetsFolder("hdrlumo"),
         fs::path(vuz::getProgramDataFolder()) / "Orv" / "Vel Zuradezudi 7" / "hdrlumo" / "UserPresets"},
        {vuz::getRoamingDataFolder("hdrlumo"), root.configHome() / "Orv" / "hdrlumo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected.wstring());
        EXPECT_FALSE(fs::exists(c.expected)) << "created " << c.expected;
    }
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means that the path starts with the test root.
    EXPECT_EQ(vuz::getProgramDataFolder().rfind(root.path().wstring(), 0), 0u);
}

TEST_F(PluginUtilsTest, UnknownGenerationGivesRelativePaths)
{
    // No folder belongs to the value 7, so the base comes out empty and the helpers still append
    // their part. The result is a relative path, not an empty string, and the error in the log is
    // the sign of the bad version.
    const auto unknown = static_cast<vuz::PluginVersion>(7);
    EXPECT_EQ(vuz::getFavoritesStylesFilePath("hdrlumo", unknown), L"Favorites/Favorites_Styles.xml");
    EXPECT_EQ(vuz::getUserPresetsFolder("hdrlumo", unknown), L"UserPresets");
    EXPECT_TRUE(log.contains(spdlog::level::err, "Invalid plugin version enum 7"));
}

TEST(PluginNamesTest, FileNamesAndProductConstants)
{
    // These are the same names that end the paths in PresetLocationsLieBelowPluginData, so a
    // change to one has to be made in both tests.
    EXPECT_EQ(vuz::getFavoritesStylesFileName(), "Favorites_Styles.xml");
    EXPECT_EQ(vuz::getFavoritesFiltersFileName(), "Favorites_Filters.xml");
    EXPECT_EQ(vuz::getRecentlyUsedStylesFileName(), "RecentlyUsed_Styles.xml");
    EXPECT_EQ(vuz::getRecentlyUsedFiltersFileName(), "RecentlyUsed_Filters.xml");
    EXPECT_EQ(vuz::getPlatformName(), "WIN");
    EXPECT_EQ(vuz::getProductName(), "Vel Zuradezudi 7");
    EXPECT_EQ(vuz::getMinimumImageSize(), 72);
}

// Wraps properties in a minimal XMP packet. The description goes in unescaped, so it must be
// well-formed XML by itself and use only prefixes declared here, such as tiff, exif and rdf.
std::string xmpPacket(const std::string& description)
{
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\""
           " xmlns:exif=\"http://ns.adobe.com/exif/1.0/\">" +
           description + "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

// The ISO speed is a list in XMP, so the text sits in an rdf:li inside an rdf:Seq. Empty text
// gives an entry that is present but blank, which the cases below tell apart from no entry at all.
std::string isoItem(const std::string& text)
{
    return "<exif:ISOSpeedRatings><rdf:Seq><rdf:li>" + text + "</rdf:li></rdf:Seq></exif:ISOSpeedRatings>";
}

TEST_F(PluginUtilsTest, ReadXmpField)
{
    const std::string model = "<tiff:Model>Camera X100</tiff:Model>";
    struct Case {
        std::string packet;
        int iso;
        std::string model;
        // Whether the ISO error must be logged. It is false for a good value, but also where there
        // is no ISO entry or the packet cannot be parsed.
        bool reported;
    };
    // The number is read from the front: blanks around it and text after it are ignored, so "800
    // (auto)" gives 800. "ISO400" has no leading digit and 99999999999 does not fit a 32-bit int;
    // both leave 0 and log an error, while a model in the same packet is still returned.
    const std::vector<Case> cases = {
        {xmpPacket(model), 0, "Camera X100", false},
        {xmpPacket(isoItem("400")), 400, "", false},
        {xmpPacket(model + isoItem(" 1600 ")), 1600, "Camera X100", false},
        {xmpPacket(isoItem("800 (auto)")), 800, "", false},
        // Text from an image file must not stop the image from opening.
        {xmpPacket(model + isoItem("ISO400")), 0, "Camera X100", true},
        {xmpPacket(isoItem("99999999999")), 0, "", true},
        {xmpPacket(isoItem("")), 0, "", true},
        {"<x:xmpmeta><unclosed>", 0, "", false},
        {"", 0, "", false},
    };
    for (const auto& c : cases) {
        // Without this, the error logged for the blank entry would still be there for the last two
        // rows, which expect none.
        log.clear();
        const vuz::XmpInfo info = vuz::readXmpField(c.packet);
        EXPECT_EQ(info.iso, c.iso) << c.packet;
        EXPECT_EQ(info.model, c.model) << c.packet;
        EXPECT_EQ(log.contains(spdlog::level::err, "Invalid ISO speed"), c.reported) << c.packet;
    }
}

} // namespace
