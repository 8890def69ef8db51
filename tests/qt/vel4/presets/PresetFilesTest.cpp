/*
 * Follows a preset out to a JSON file and back, and checks what happens when the name, the folder
 * or the file is not as expected. Exporting and reading raw files are static calls on
 * PresetConvertor, while taking corrections out of a text needs an instance that knows the
 * application's activation key. The tests write below the fixture's temporary root, inspect the
 * bytes on disk themselves and pass them to extractModernPreset. Refusals are checked three ways:
 * by the return value, by the files left behind and by the captured log.
 */
#include <preset/PresetConvertor.h>

#include "DbFixture.h"

#include <testsupport/LogCapture.h>

#include <optional>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;
using ui::preset::PresetConvertor;
using Orv::Dictionary;
using Orv::Value;

// The convertor is built with this key and accepts only corrections that contain it; a file with
// another application's key yields its name but no corrections.
constexpr const char* kActivationKey = "HDRLumoToneMappingActive";

// Lists every file below a folder.
std::set<fs::path> filesBelow(const fs::path& folder)
{
    // The directory iterator throws when the folder does not exist, so call this only once
    // something has created it.
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory())
            files.insert(entry.path());
    return files;
}

// Holds one value of each kind whose way through JSON matters: a whole double, a negative integer,
// a flag, a text, a nested dictionary and a byte array.
Dictionary hdrCorrections()
{
    Dictionary tone;
    tone.SetValueForKey("Exposure", Value(2.0));
    tone.SetValueForKey("Detail", Value(std::int32_t(-15)));
    Dictionary d;
    d.SetValueForKey(kActivationKey, Value(true));
    d.SetValueForKey("LocalParamsAPIVersion", Value("V2"));
    d.SetValueForKey("HDRLumoToneMappingParams", Value(tone));
    d.SetValueForKey("Bytes", Value(Orv::ByteArray(std::vector<std::uint8_t>{7, 255})));
    return d;
}

class PresetFiles : public dbtest::DbFixture {
protected:
    std::wstring folder() const { return (root.path() / "export").wstring(); }
    // Built on first use, so tests that need only the static functions never create one.
    PresetConvertor& convertor()
    {
        if (!m_convertor)
            m_convertor = std::make_unique<PresetConvertor>(&controller(), 4, kActivationKey, [] { return false; });
        return *m_convertor;
    }

    // A member, so it captures from before the test body until after it.
    testsupport::LogCapture log;

private:
    // Destroyed before the DbFixture base, whose controller it was given by address.
    std::unique_ptr<PresetConvertor> m_convertor;
};

TEST_F(PresetFiles, AnExportedFileIsExactAndReadsBackWithNormalisedNumbers)
{
    // The name mixes accented letters with quotes. Both stay as they are in the file name, while
    // the JSON text needs the quotes escaped.
    ASSERT_TRUE(PresetConvertor::exportPreset(hdrCorrections(), "Nuit étoilée \"2\"", folder()));
    const std::string text = testsupport::readBytes(root.path() / "export" / "Nuit étoilée \"2\".json");
    // Compared byte for byte: keys come out in alphabetical order and not in the order they were
    // set, the indent is two spaces, the double keeps its ".0" and no line end follows the last
    // brace.
    EXPECT_EQ(text, "{\n"
                    "  \"Corrections\": {\n"
                    "    \"Bytes\": [\n"
                    "      7,\n"
                    "      255\n"
                    "    ],\n"
                    "    \"HDRLumoToneMappingActive\": true,\n"
                    "    \"HDRLumoToneMappingParams\": {\n"
                    "      \"Detail\": -15,\n"
                    "      \"Exposure\": 2.0\n"
                    "    },\n"
                    "    \"LocalParamsAPIVersion\": \"V2\"\n"
                    "  },\n"
                    "  \"Info\": {\n"
                    "    \"name\": \"Nuit étoilée \\\"2\\\"\"\n"
                    "  }\n"
                    "}");

    Dictionary corrections;
    std::string name;
    convertor().extractModernPreset(text, corrections, name);
    EXPECT_EQ(name, "Nuit étoilée \"2\"");
    Dictionary expected = hdrCorrections();
    // JSON has no byte array, so the bytes 7 and 255 come back as a plain list of unsigned
    // numbers.
    Orv::ValueArray bytes;
    bytes.Append(Value(std::uint32_t(7)));
    bytes.Append(Value(std::uint32_t(255)));
    expected.SetValueForKey("Bytes", Value(bytes));
    Dictionary tone = expected.GetValueForKey("HDRLumoToneMappingParams").AsDictionary();
    // A double without a fraction is read back as an integer: 2.0 in the file becomes unsigned 2.
    // The negative Detail stays a signed integer and needs no change here.
    tone.SetValueForKey("Exposure", Value(std::uint32_t(2)));
    expected.SetValueForKey("HDRLumoToneMappingParams", Value(tone));
    EXPECT_EQ(corrections, expected) << corrections.StringRepr();
}

TEST_F(PresetFiles, NamesFromOutsideNeverLeadTheFileOutOfTheFolder)
{
    struct Case {
        std::string name;
        std::string fileName;
    };
    // Each slash, backslash and control character turns into one underscore, while dots stay:
    // "../escape" gives ".._escape.json". Without a separator dots are harmless, so ".." simply
    // becomes a file called "...json".
    const Case cases[] = {
        {"../escape", ".._escape.json"},
        {"../../../.config/autostart/x", ".._.._.._.config_autostart_x.json"},
        {"/tmp/absolute", "_tmp_absolute.json"},
        {"..", "...json"},
        {"a\\b", "a_b.json"},
        {"line\nbreak\x7f", "line_break_.json"},
    };
    // The folder outside is the machine's: another program may hold a file of that name.
    const fs::path outside = "/tmp/absolute.json";
    std::error_code ec;
    // No value means that the file did not exist. Comparing this with the state after the loop
    // notices both a new file and an overwritten one, and the error code overloads keep a failing
    // lookup from throwing.
    const auto outsideBefore = fs::exists(outside, ec) ? std::optional(fs::last_write_time(outside, ec)) : std::nullopt;
    for (const Case& c : cases) {
        ASSERT_TRUE(PresetConvertor::exportPreset(hdrCorrections(), c.name, folder())) << c.name;
        const fs::path written = root.path() / "export" / c.fileName;
        ASSERT_TRUE(fs::is_regular_file(written)) << c.name;
        Dictionary corrections;
        std::string name;
        convertor().extractModernPreset(testsupport::readBytes(written), corrections, name);
        // Only the file name is altered; the name stored inside the JSON comes back with its
        // slashes and line break intact.
        EXPECT_EQ(name, c.name) << "the file keeps the name as it was";
        // Removed so that the folder must be empty after the loop; any file left there then has a
        // name the table did not foresee.
        fs::remove(written);
    }
    const auto outsideAfter = fs::exists(outside, ec) ? std::optional(fs::last_write_time(outside, ec)) : std::nullopt;
    EXPECT_TRUE(outsideAfter == outsideBefore) << "a file was written outside the folder";
    EXPECT_TRUE(filesBelow(root.path() / "export").empty());
    // The whole root is searched because "../escape", taken literally from the export folder,
    // would end up there. Other files of the fixture may exist, so only names with ".json" count.
    for (const auto& file : filesBelow(root.path()))
        EXPECT_EQ(file.filename().string().find(".json"), std::string::npos) << file;
}

TEST_F(PresetFiles, ALinkInTheFolderIsNotWrittenThrough)
{
    const fs::path outside = root.path() / "outside.txt";
    testsupport::writeBytes(outside, "kept");
    fs::create_directories(root.path() / "export");
    // The link bears exactly the name the export would choose for "Linked", so a plain open for
    // writing would follow it and replace the text outside.
    fs::create_symlink(outside, root.path() / "export" / "Linked.json");
    EXPECT_FALSE(PresetConvertor::exportPreset(hdrCorrections(), "Linked", folder()));
    EXPECT_EQ(testsupport::readBytes(outside), "kept");
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Preset was not exported!"));
}

TEST_F(PresetFiles, ExportRefusalsWriteNothing)
{
    // Empty corrections and an empty name are each refused before anything touches the disk, which
    // is why the export folder must not exist afterwards.
    EXPECT_FALSE(PresetConvertor::exportPreset({}, "Empty", folder()));
    EXPECT_FALSE(PresetConvertor::exportPreset(hdrCorrections(), "", folder()));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Incorrect corrections or preset name, failed to export provided preset!"));
    EXPECT_FALSE(fs::exists(root.path() / "export"));

    // A regular file cannot have a subfolder, so creating "blocked/sub" has to fail and the export
    // must report it instead of throwing.
    testsupport::writeBytes(root.path() / "blocked", "a file where the folder should be");
    EXPECT_FALSE(PresetConvertor::exportPreset(hdrCorrections(), "X", (root.path() / "blocked" / "sub").wstring()));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Preset was not exported!"));

    // The marker exists in the first export only. One file without it afterwards proves that the
    // second export replaced the content and did not pick another name or add to the old text.
    Dictionary first = hdrCorrections();
    first.SetValueForKey("Marker", Value("first"));
    ASSERT_TRUE(PresetConvertor::exportPreset(first, "Twice", folder()));
    ASSERT_TRUE(PresetConvertor::exportPreset(hdrCorrections(), "Twice", folder()));
    EXPECT_EQ(filesBelow(root.path() / "export").size(), 1u);
    EXPECT_EQ(testsupport::readBytes(root.path() / "export" / "Twice.json").find("first"), std::string::npos);
}

TEST_F(PresetFiles, CutMutatedAndForeignFilesGiveNoCorrections)
{
    ASSERT_TRUE(PresetConvertor::exportPreset(hdrCorrections(), "Sound", folder()));
    const std::string sound = testsupport::readBytes(root.path() / "export" / "Sound.json");
    std::string mutated = sound;
    // The first colon follows the "Corrections" key, so this one changed byte makes the whole
    // document invalid.
    mutated[mutated.find(':')] = ';';
    std::string crlf;
    // Only the line ends change, and JSON treats both characters as white space, so this text must
    // read like the original.
    for (char c : sound)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case {
        const char* what;
        std::string text;
        std::string name;
        bool hasCorrections;
    };
    // Name and corrections are judged separately: another application's preset still gives its
    // name, and a preset without a name still gives its corrections. A text that is no JSON object
    // gives neither.
    const Case cases[] = {
        {"sound", sound, "Sound", true},
        {"written with CR LF", crlf, "Sound", true},
        {"cut", sound.substr(0, sound.size() / 2), "", false},
        {"mutated byte", mutated, "", false},
        {"corrections no object", R"({"Corrections": [1, 2], "Info": {"name": "Odd"}})", "Odd", false},
        {"another application's", R"({"Corrections": {"TamberActive": true}, "Info": {"name": "Tamber look"}})",
         "Tamber look", false},
        {"no name", R"({"Corrections": {"HDRLumoToneMappingActive": true}, "Info": {}})", "", true},
        {"a list", "[1, 2, 3]", "", false},
        {"no JSON", "VELSERIAL 1\n", "", false},
        {"empty", "", "", false},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that no case can pass on what the previous one filled in.
        Dictionary corrections;
        std::string name;
        convertor().extractModernPreset(c.text, corrections, name);
        EXPECT_EQ(name, c.name) << c.what;
        EXPECT_EQ(!corrections.Empty(), c.hasCorrections) << c.what;
    }
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Preset file is no JSON document"));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Preset \"Tamber look\" has no corrections of this application"));
}

TEST_F(PresetFiles, AMultiPresetFileSplitsAtEveryLineHoldingTheSlotMark)
{
    struct Case {
        const char* what;
        std::string text;
        std::list<std::string> pieces;
    };
    // A line that holds the mark anywhere starts a new piece, and text before the first mark is a
    // piece of its own. In "a\nx__SLOTNAMEy\nb\n" the second line opens piece two and "b" joins
    // it. Every line is given a plain line feed, whether it ended in CR LF or in nothing.
    const Case cases[] = {
        {"no mark", "a\nb", {"a\nb\n"}},
        {"mark on the first line", "__SLOTNAME=A\nx\n__SLOTNAME=B\ny\n", {"__SLOTNAME=A\nx\n", "__SLOTNAME=B\ny\n"}},
        {"text before the first mark", "head\n__SLOTNAME=A\nx\n", {"head\n", "__SLOTNAME=A\nx\n"}},
        {"mark inside a line", "a\nx__SLOTNAMEy\nb\n", {"a\n", "x__SLOTNAMEy\nb\n"}},
        {"CR LF line ends", "__SLOTNAME=A\r\nx\r\n__SLOTNAME=B\r\n", {"__SLOTNAME=A\nx\n", "__SLOTNAME=B\n"}},
        {"empty", "", {""}},
    };
    for (const Case& c : cases) {
        const fs::path file = root.path() / "presets.qss";
        testsupport::writeBytes(file, c.text);
        EXPECT_EQ(PresetConvertor::readSplittedFile(file.wstring()), c.pieces) << c.what;
    }

    // A missing file gives no pieces at all, unlike an empty file, which gives one empty piece.
    EXPECT_TRUE(PresetConvertor::readSplittedFile((root.path() / "missing.qss").wstring()).empty());
    // For readFile a missing file and an empty one return the same empty string; the warning in
    // the log tells them apart.
    EXPECT_EQ(PresetConvertor::readFile((root.path() / "missing.np").wstring()), "");
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Error reading preset file: " + (root.path() / "missing.np").string()));
}

} // namespace
