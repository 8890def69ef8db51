/*
 * Checks reading and changing single values in the XML configuration file. Each test puts a file
 * at the path given by file(), calls the getter or setter through a wide path, then compares the
 * result, the bytes on disk and the captured log. The getter answers "" for whatever it can't find
 * or read, so the log is what separates a plain absence from an error. The setter changes existing
 * keys and must leave the rest of the file, or the whole file on failure, as it was.
 */
#include <vuz/ConfigUtils.h>
#include <vuz/Utf8.h>

#include <gtest/gtest.h>
#include <testsupport/ChildProcess.h>
#include <testsupport/LogCapture.h>
#include <testsupport/TestRoot.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::readBytes;
using testsupport::writeBytes;

// Laid out as the installer writes the file, with what other programs may
// add: comments, a second group of the same name, a list and a key whose
// "value" attribute is missing.
const std::string kInstallerFile = R"(<?xml version="1.0" encoding="utf-8"?>
<configuration>
    <!-- written by the installer -->
    <group name="Instrumentation">
        <key name="AllowSending" type="bool" value="1"/>
        <key name="ShowInstrumentationScreen" type="bool" value="0"/>
    </group>
    <group name="Update">
        <key name="Version" type="string" value="7.0.4"/>
        <key name="NoValue" type="string"/>
        <key name="Version" type="string" value="second"/>
    </group>
    <group name="Installer">
        <key name="Version" type="string" value="7.0.4"/>
        <key name="Paths" type="string_array"><string value="a"/><string value="b"/></key>
        <key name="Quoted" type="string" value="a &amp; &lt;b&gt; &quot;c&quot;"/>
    </group>
    <group name="Language">
        <key name="Language" type="string" value="de"/>
    </group>
    <group name="Instrumentation">
        <key name="MixpanelSandbox" type="string" value="1"/>
    </group>
</configuration>
)";

// The root and the log capture are made anew for each test, so files and log lines don't carry
// over.
class ConfigUtilsTest : public testing::Test {
protected:
    // The folder is not created here; tests that need it write the file or create the folder
    // themselves.
    fs::path file() const { return m_root.machineRoot() / "Orv/Vel Zuradezudi 7/VelZuradezudi.cfg"; }
    std::wstring widePath() const { return vuz::fromUtf8(file().string()); }
    std::string get(const std::string& group, const std::string& key) const
    {
        return vuz::getVelConfigParameterValue(widePath(), group, key);
    }

    testsupport::TestRoot m_root;
    testsupport::LogCapture m_log;
};

// The search goes on through later groups of the same name when the first lacks the key:
// MixpanelSandbox is found in the second Instrumentation group. Among equal keys the first wins,
// so Update/Version gives "7.0.4" and not "second". Names must match exactly, including case and
// trailing blanks.
TEST_F(ConfigUtilsTest, ReadsTheFirstMatchingKeyOfAnyGroupOfThatName)
{
    writeBytes(file(), kInstallerFile);
    struct Case {
        const char* group;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Instrumentation", "AllowSending", "1"},
        {"Instrumentation", "MixpanelSandbox", "1"}, // only in the second group of that name
        {"Update", "Version", "7.0.4"},              // the first of two keys
        {"Update", "NoValue", ""},
        {"Installer", "Quoted", "a & <b> \"c\""},
        {"Installer", "Paths", ""}, // a list has no value attribute
        {"instrumentation", "AllowSending", ""},
        {"Instrumentation", "allowsending", ""},
        {"Instrumentation ", "AllowSending", ""},
        {"Missing", "Version", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get(c.group, c.key), c.expected) << c.group << "/" << c.key;
    // An absent group, key or value is an ordinary result, so none of these lookups may log.
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(ConfigUtilsTest, MissingFileGivesNothingAndIsNotCreated)
{
    EXPECT_EQ(get("Update", "Version"), "");
    // The setter doesn't create a file or its folder; a missing file is a quiet false.
    EXPECT_FALSE(vuz::setVelConfigParameterValue(widePath(), "Update", "Version", "1"));
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_FALSE(fs::exists(file().parent_path()));
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(ConfigUtilsTest, FileThatIsNotXmlIsReportedAndKept)
{
    // The text opens a tag and ends inside it, so the parser has to fail.
    const std::string garbage = "this is not <xml";
    writeBytes(file(), garbage);

    EXPECT_EQ(get("Update", "Version"), "");
    EXPECT_TRUE(m_log.contains(spdlog::level::err, "Failed to read config value. "));
    // The parser's own message follows the fixed text.
    EXPECT_TRUE(m_log.containsText("VelZuradezudi.cfg"));

    // Cleared so that the setter's message, which has a different fixed text, is checked without
    // the getter's.
    m_log.clear();
    EXPECT_FALSE(vuz::setVelConfigParameterValue(widePath(), "Update", "Version", "1"));
    EXPECT_TRUE(m_log.contains(spdlog::level::err, "Failed to read config: "));
    EXPECT_EQ(readBytes(file()), garbage);
}

TEST_F(ConfigUtilsTest, AFileThatIsNoRegularOneOrTooLargeIsRefusedWithoutWaiting)
{
    // Every user may replace the machine's file: with a FIFO, which would
    // block a reader, or with more than any configuration holds.
    fs::create_directories(file().parent_path());
    {
        // The inner scope ends the pipe's lifetime before a regular file is written to the same
        // path. The 30 second limit turns a reader that blocks into a failed test instead of a
        // hung one.
        testsupport::NamedPipe pipe(file());
        EXPECT_TRUE(pipe.returnsWithin(30, [&] { EXPECT_EQ(get("Update", "Version"), ""); }));
        EXPECT_TRUE(pipe.returnsWithin(30, [&] {
            EXPECT_FALSE(vuz::setVelConfigParameterValue(widePath(), "Update", "Version", "1"));
        }));
    }
    std::string large = kInstallerFile;
    // 2 << 20 is 2097152, so about 2 MB of blanks go in before the closing tag. The XML stays
    // well-formed, which leaves the size as the reason for refusing it.
    large.insert(large.find("</configuration>"), std::string(2 << 20, ' '));
    writeBytes(file(), large);
    EXPECT_EQ(get("Update", "Version"), "");
    EXPECT_TRUE(m_log.contains(spdlog::level::err, "Failed to read config value. "));
    // The same content at its normal size is readable again, so the refusal depends on the file
    // alone and is not remembered.
    writeBytes(file(), kInstallerFile);
    EXPECT_EQ(get("Update", "Version"), "7.0.4");
}

TEST_F(ConfigUtilsTest, StatusThatCannotBeDeterminedCountsAsMissingForTheReaderOnly)
{
    // A name longer than the system allows cannot be looked up at all.
    const auto unreachable = vuz::fromUtf8((m_root.path() / std::string(300, 'x')).string());
    EXPECT_EQ(vuz::getVelConfigParameterValue(unreachable, "Update", "Version"), "");
    EXPECT_TRUE(m_log.lines().empty());

    // The getter treats this error as a missing file and stays quiet, whereas the setter reports
    // it.
    EXPECT_FALSE(vuz::setVelConfigParameterValue(unreachable, "Update", "Version", "1"));
    EXPECT_TRUE(m_log.contains(spdlog::level::err, "Failed to read config: "));
}

// The three calls miss by key, by group and by the case of the group name. The byte comparison
// would also catch a rewrite that changed nothing but layout.
TEST_F(ConfigUtilsTest, SettingAnAbsentKeyLeavesTheFileByteForByte)
{
    writeBytes(file(), kInstallerFile);
    EXPECT_FALSE(vuz::setVelConfigParameterValue(widePath(), "Update", "Missing", "1"));
    EXPECT_FALSE(vuz::setVelConfigParameterValue(widePath(), "Missing", "Version", "1"));
    EXPECT_FALSE(vuz::setVelConfigParameterValue(widePath(), "update", "Version", "1"));
    EXPECT_EQ(readBytes(file()), kInstallerFile);
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(ConfigUtilsTest, SettingAKeyKeepsEverythingElseOfTheFile)
{
    writeBytes(file(), kInstallerFile);
    // The three calls cover a key in the second group of its name, the first of two equal keys,
    // and a key that has no value attribute yet. The first value also needs escaping in XML.
    ASSERT_TRUE(vuz::setVelConfigParameterValue(widePath(), "Instrumentation", "MixpanelSandbox", "0 & <1>"));
    ASSERT_TRUE(vuz::setVelConfigParameterValue(widePath(), "Update", "Version", "7.1"));
    ASSERT_TRUE(vuz::setVelConfigParameterValue(widePath(), "Update", "NoValue", "now set"));

    EXPECT_EQ(get("Instrumentation", "MixpanelSandbox"), "0 & <1>");
    EXPECT_EQ(get("Update", "Version"), "7.1");
    EXPECT_EQ(get("Update", "NoValue"), "now set");
    EXPECT_EQ(get("Instrumentation", "AllowSending"), "1");
    EXPECT_EQ(get("Installer", "Version"), "7.0.4");
    EXPECT_EQ(get("Language", "Language"), "de");
    EXPECT_EQ(get("Installer", "Quoted"), "a & <b> \"c\"");

    const auto text = readBytes(file());
    // rfind with position 0 can match just at the start, so this tests that the XML declaration is
    // still the first thing in the file.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("<!-- written by the installer -->"), std::string::npos) << text;
    EXPECT_NE(text.find("value=\"second\""), std::string::npos) << text; // only the first key changed
    EXPECT_NE(text.find("<string value=\"a\"/><string value=\"b\"/>"), std::string::npos) << text;
    // "0 & <1>" must be stored with entities; the getter above turned it back into the plain text.
    EXPECT_NE(text.find("0 &amp; &lt;1&gt;"), std::string::npos) << text;
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(ConfigUtilsTest, AFailedWriteLeavesTheFileAsItWas)
{
    writeBytes(file(), kInstallerFile);
    // A disk that fills up while the file is written.
    EXPECT_EQ(testsupport::runInChild([&] {
                  // The limit is set in a child process, so the test process can still write files
                  // afterwards. 100 bytes are fewer than the configuration needs, so the write
                  // fails midway with EFBIG.
                  testsupport::limitFileSize(100);
                  EXPECT_FALSE(vuz::setVelConfigParameterValue(widePath(), "Update", "Version", "7.1"));
                  EXPECT_TRUE(m_log.contains(spdlog::level::err, "Failed to write config value."));
                  EXPECT_TRUE(m_log.containsText(std::strerror(EFBIG)));
              }),
              0);
    EXPECT_EQ(readBytes(file()), kInstallerFile);
    // The folder must hold one entry, the configuration itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), {}), 1) << "no temporary file is left";
}

TEST_F(ConfigUtilsTest, TheRewrittenFileKeepsItsModeAndNoLinkBesideItIsFollowed)
{
    writeBytes(file(), kInstallerFile);
    // Mode 0640 differs from what a newly created file usually gets, so a replacement that didn't
    // copy the mode would show.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path victim = m_root.path() / "victim";
    writeBytes(victim, "untouched");
    // A link already sits at a name formed from the file's path, ".tmp" and the process id. A
    // writer that opened this name for its temporary file and followed the link would overwrite
    // the victim.
    fs::create_symlink(victim, file().string() + ".tmp" + std::to_string(::getpid()));

    ASSERT_TRUE(vuz::setVelConfigParameterValue(widePath(), "Update", "Version", "7.1"));
    EXPECT_EQ(get("Update", "Version"), "7.1");
    EXPECT_EQ(readBytes(victim), "untouched");
    // The mask keeps the nine read, write and execute bits and drops the special ones from the
    // comparison.
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

} // namespace
