/*
 * Checks mask schemes at two levels: writeMaskScheme and readMaskScheme on text, then
 * XMLMaskAccessor on real files. On the text level a scheme is a flat sequence of entries, each
 * naming its group, while the accessor works with a MaskScheme that maps a group name to its
 * items. The tests fix the written bytes exactly but let reading accept much looser input, and
 * they tell failures that are logged from those that stay silent.
 */
#include "presetScheme/XMLMaskAccessor.h"

#include <gtest/gtest.h>
#include <testsupport/LogCapture.h>
#include <testsupport/TestRoot.h>

namespace {

using namespace vel::plugin::logic;

// GoogleTest builds a new fixture for every test, so files under root and captured log lines do
// not carry over from one test to the next.
class MaskSchemeFiles : public ::testing::Test {
protected:
    testsupport::TestRoot root;
    testsupport::LogCapture log;
    XMLMaskAccessor accessor;
};

TEST_F(MaskSchemeFiles, WrittenTextIsExact)
{
    EXPECT_EQ(writeMaskScheme({}), "<configuration />\n");
    EXPECT_EQ(writeMaskScheme({MaskSchemeEntry("G", "N", "", 0)}),
              "<configuration>\n"
              "\t<group name=\"G\">\n"
              "\t\t<key name=\"name\" type=\"string\" value=\"N\" />\n"
              "\t</group>\n"
              "</configuration>\n");
    // Entries are written one by one: two neighbours of group G give two group elements, not one
    // merged element. An empty ui name and a preset of 0 are left out, so M has only its name key.
    EXPECT_EQ(writeMaskScheme({MaskSchemeEntry("G", "N", "Shown", 12), MaskSchemeEntry("G", "M", "", 0)}),
              "<configuration>\n"
              "\t<group name=\"G\">\n"
              "\t\t<key name=\"name\" type=\"string\" value=\"N\" />\n"
              "\t\t<key name=\"ui_name\" type=\"string\" value=\"Shown\" />\n"
              "\t\t<key name=\"defaultPreset\" type=\"int\" value=\"12\" />\n"
              "\t</group>\n"
              "\t<group name=\"G\">\n"
              "\t\t<key name=\"name\" type=\"string\" value=\"M\" />\n"
              "\t</group>\n"
              "</configuration>\n");
}

TEST_F(MaskSchemeFiles, SavedSchemeReadsBackUnchanged)
{
    // Covers markup characters, a non-ASCII letter, an empty ui name with preset 0, and the
    // largest signed 32-bit number as a preset.
    const MaskScheme scheme{
        {"Favourites", {{"Detail & \"Tone\" <1>", "Détail", 3}, {"Glow", "", 0}}},
        {"Styles", {{"Warm", "Warm look", 2147483647}}},
    };
    // Neither "new" nor "folder" exists yet, so saving has to create both levels.
    const auto file = root.path() / "new" / "folder" / "scheme.xml";
    ASSERT_TRUE(accessor.saveMasks(file.string(), scheme));
    EXPECT_EQ(accessor.getMasks(file.string()), scheme);
    // The round trip compares only parsed values; this looks at the raw bytes to pin the escaping
    // itself.
    EXPECT_NE(testsupport::readBytes(file).find("&amp; &quot;Tone&quot; &lt;1"), std::string::npos);
}

TEST_F(MaskSchemeFiles, ReadingIsLenient)
{
    // Neither the element name "item" nor a wrong type attribute stops a value from being read.
    // "many" is no number and gives preset 0, the later of two name keys wins, and a group without
    // a name attribute gets the empty name.
    const auto entries = readMaskScheme(R"(<configuration>
        <group name="A"><key name="name" value="one"/><key name="defaultPreset" value="5"/></group>
        <group name="B"><item name="name" type="int" value="two"/><key name="defaultPreset" value="many"/></group>
        <group name="A"><key name="name" value="three"/><key name="name" value="four"/><key other="x"/></group>
        <group><key name="ui_name" value="shown"/></group>
    </configuration>)");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].defaultPreset, 5u);
    EXPECT_EQ(entries[1].name, "two");
    EXPECT_EQ(entries[1].defaultPreset, 0u);
    EXPECT_EQ(entries[2].name, "four");
    EXPECT_EQ(entries[2].defaultPreset, 0u);
    EXPECT_EQ(entries[3].group, "");
    EXPECT_EQ(entries[3].uiName, "shown");

    EXPECT_TRUE(readMaskScheme("<other><group name=\"A\"/></other>").empty());
    // Another root element merely gives no entries, but text without any XML is an exception,
    // which getMasks has to turn into an empty scheme.
    EXPECT_THROW(readMaskScheme(""), std::runtime_error);
}

TEST_F(MaskSchemeFiles, UnreadableFilesGiveAnEmptyScheme)
{
    EXPECT_TRUE(accessor.getMasks((root.path() / "missing.xml").string()).empty());
    // A file that does not exist is an ordinary case and logs nothing, unlike the malformed one
    // below.
    EXPECT_TRUE(log.lines().empty());

    const auto broken = root.path() / "broken.xml";
    testsupport::writeBytes(broken, "<configuration><group");
    EXPECT_TRUE(accessor.getMasks(broken.string()).empty());
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to read configuration file: Could not load scheme data."));

    // A regular file stands where a folder would be needed, so the save cannot succeed and must
    // report it by its return value.
    const auto blocked = root.path() / "file";
    testsupport::writeBytes(blocked, "x");
    EXPECT_FALSE(accessor.saveMasks((blocked / "scheme.xml").string(), {}));
}

TEST_F(MaskSchemeFiles, GroupsGatherTheirItemsInDocumentOrder)
{
    const auto file = root.path() / "scheme.xml";
    testsupport::writeBytes(file, "<configuration><group name=\"A\"><key name=\"name\" value=\"1\"/></group>"
                                  "<group name=\"B\"><key name=\"name\" value=\"2\"/></group>"
                                  "<group name=\"A\"><key name=\"name\" value=\"3\"/></group></configuration>");
    // The two A groups are separated by B, so gathering must go by name and not by adjacency; "3"
    // comes second because it stands later in the text.
    const MaskScheme scheme = accessor.getMasks(file.string());
    ASSERT_EQ(scheme.at("A").size(), 2u);
    EXPECT_EQ(scheme.at("A")[1].name, "3");
}

} // namespace
