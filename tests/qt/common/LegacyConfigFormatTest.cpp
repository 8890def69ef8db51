#include "testsupport/QtMessageCapture.h"

#include <settings/LegacyConfigFormat.h>
#include <vuz/ConfigUtils.h>
#include <vuz/Utf8.h>

#include <QBuffer>
#include <QSaveFile>
#include <QSettings>
#include <gtest/gtest.h>
#include <testsupport/TestRoot.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using testsupport::QtMessageCapture;
using settings::legacy::readXmlFile;
using settings::legacy::writeXmlFile;

QString qt(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

bool readBytes(const QByteArray& bytes, QSettings::SettingsMap& map)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readXmlFile(buffer, map);
}

QByteArray writeBytes(const QSettings::SettingsMap& map)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(writeXmlFile(buffer, map));
    return buffer.data();
}

TEST(LegacyConfigFormatTest, WritesGroupsInKeyOrderOneElementPerLine)
{
    const QSettings::SettingsMap map{
        {QStringLiteral("Checkforupdate/LastCheck"), QStringLiteral("1700000000")},
        {QStringLiteral("Checkforupdate/IsEnabled"), true},
        {QStringLiteral("Alpha/Off"), false},
        {QStringLiteral("Alpha/Number"), 42},
        {QStringLiteral("Alpha/Text"), QStringLiteral("a & <b> \"c\"")},
        {QStringLiteral("general/input-images"), QStringList{QStringLiteral("/a/1.tif"), QStringLiteral("/b/2.tif")}},
        {QStringLiteral("general/none"), QStringList{}},
    };
    EXPECT_EQ(writeBytes(map).toStdString(), R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
    <group name="Alpha">
        <key name="Number" type="string" value="42"/>
        <key name="Off" type="bool" value="0"/>
        <key name="Text" type="string" value="a &amp; &lt;b&gt; &quot;c&quot;"/>
    </group>
    <group name="Checkforupdate">
        <key name="IsEnabled" type="bool" value="1"/>
        <key name="LastCheck" type="string" value="1700000000"/>
    </group>
    <group name="general">
        <key name="input-images" type="string_array">
            <string value="/a/1.tif"/>
            <string value="/b/2.tif"/>
        </key>
        <key name="none" type="string_array"/>
    </group>
</configuration>
)");
}

TEST(LegacyConfigFormatTest, WrittenValuesReadBackWithTheirTypes)
{
    const QSettings::SettingsMap map{
        {QStringLiteral("G/on"), true},
        {QStringLiteral("G/off"), false},
        {QStringLiteral("G/text"), QStringLiteral("Türkçe 日本語 <&>")},
        {QStringLiteral("G/empty"), QString()},
        {QStringLiteral("G/list"), QStringList{QStringLiteral("x"), QString(), QStringLiteral("x, y")}},
        {QStringLiteral("H/variants"), QVariantList{1, QStringLiteral("two")}},
    };
    QSettings::SettingsMap read;
    ASSERT_TRUE(readBytes(writeBytes(map), read));
    auto expected = map;
    expected[QStringLiteral("G/empty")] = QStringLiteral(""); // a text, not a null variant
    expected[QStringLiteral("H/variants")] = QStringList{QStringLiteral("1"), QStringLiteral("two")};
    EXPECT_EQ(read, expected);
    EXPECT_EQ(read.value(QStringLiteral("G/on")).typeId(), QMetaType::Bool);
    EXPECT_EQ(read.value(QStringLiteral("G/list")).typeId(), QMetaType::QStringList);
}

TEST(LegacyConfigFormatTest, KeysWithoutExactlyOneSlashAreSkippedWithAWarning)
{
    QtMessageCapture messages;
    const auto bytes = writeBytes({{QStringLiteral("toplevel"), 1}, {QStringLiteral("a/b/c"), 2}, {QStringLiteral("a/b"), 3}});
    QSettings::SettingsMap read;
    ASSERT_TRUE(readBytes(bytes, read));
    EXPECT_EQ(read, (QSettings::SettingsMap{{QStringLiteral("a/b"), QStringLiteral("3")}}));
    const auto warnings = messages.messages();
    ASSERT_EQ(warnings.size(), 2u);
    for (const auto& [type, text] : warnings) {
        EXPECT_EQ(type, QtWarningMsg);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Invalid group provided to the legacy VEL format writer "))) << text.toStdString();
    }
    EXPECT_TRUE(warnings[0].second.contains(QStringLiteral("\"a\", \"b\", \"c\""))) << warnings[0].second.toStdString();
    EXPECT_TRUE(warnings[1].second.contains(QStringLiteral("\"toplevel\""))) << warnings[1].second.toStdString();
}

TEST(LegacyConfigFormatTest, ReadsTypedKeysOfGroups)
{
    struct Case {
        const char* name;
        const char* xml;
        bool ok;
        QSettings::SettingsMap expected;
    };
    const auto list = [](std::initializer_list<const char*> items) {
        QStringList result;
        for (const auto* item : items)
            result << QString::fromUtf8(item);
        return QVariant(result);
    };
    const Case cases[] = {
        {"bool texts",
         R"(<configuration><group name="G">
              <key name="one" type="bool" value="1"/><key name="zero" type="bool" value="0"/>
              <key name="false" type="bool" value="false"/><key name="FALSE" type="bool" value="FALSE"/>
              <key name="yes" type="bool" value="yes"/><key name="empty" type="bool" value=""/>
              <key name="absent" type="bool"/></group></configuration>)",
         true,
         {{"G/one", true}, {"G/zero", false}, {"G/false", false}, {"G/FALSE", false}, {"G/yes", true},
          {"G/empty", false}, {"G/absent", false}}},
        {"list items in order, other children skipped",
         R"(<configuration><group name="general"><key name="input-images" type="string_array">
              <string value="c.tif"/><!-- note --><other value="x"/><string value="a.tif"/><string value="b.tif"/>
            </key></group></configuration>)",
         true,
         {{"general/input-images", list({"c.tif", "a.tif", "b.tif"})}}},
        {"unknown or missing type ignored, text kept as is",
         R"(<?xml version="1.0"?><configuration><group name="G"><key name="n" type="int" value="3"/>
              <key name="untyped" value="3"/><key name="s" type="string" value=" spaced &amp; "/></group></configuration>)",
         true,
         {{"G/s", " spaced & "}}},
        {"last of equal keys wins, names are exact",
         R"(<configuration><group name="G"><key name="k" type="string" value="first"/></group>
              <group name="G"><key name="k" type="string" value="last"/><key name="K" type="string" value="upper"/></group>
              <group name="g"><key name="k" type="string" value="lower"/></group></configuration>)",
         true,
         {{"G/k", "last"}, {"G/K", "upper"}, {"g/k", "lower"}}},
        {"only keys of groups of the root",
         R"(<configuration><key name="loose" type="string" value="1"/>
              <section name="S"><key name="k" type="string" value="1"/></section>
              <group name="G"><group name="Inner"><key name="k" type="string" value="1"/></group>
              <item name="k" type="string" value="2"/></group></configuration>)",
         true,
         {}},
        {"other root", R"(<settings><group name="G"><key name="k" type="string" value="1"/></group></settings>)", true, {}},
        {"empty", "", false, {}},
        {"no element", "<!-- nothing -->", false, {}},
        {"not xml", "VelZuradezudi", false, {}},
        {"broken after a key",
         R"(<configuration><group name="G"><key name="k" type="string" value="kept"/></group><group name="H"><key)", false,
         {{"G/k", "kept"}}},
    };
    for (const auto& c : cases) {
        QSettings::SettingsMap read;
        EXPECT_EQ(readBytes(c.xml, read), c.ok) << c.name;
        EXPECT_EQ(read, c.expected) << c.name;
    }
}

// Nesting is bounded: a document nested deeper than any settings file is
// refused, instead of exhausting the stack, and what came before it is read.
TEST(LegacyConfigFormatTest, DocumentsNestedTooDeeplyAreRefused)
{
    const auto nested = [](int depth) {
        std::string elements;
        for (int i = 0; i < depth; ++i)
            elements += "<x>";
        for (int i = 0; i < depth; ++i)
            elements += "</x>";
        return QByteArray::fromStdString(R"(<configuration><group name="G"><key name="k" type="string" value="kept"/>)"
                                         "</group>" + elements + "</configuration>");
    };
    QSettings::SettingsMap read;
    EXPECT_TRUE(readBytes(nested(200), read));
    EXPECT_EQ(read.value(QStringLiteral("G/k")), QStringLiteral("kept"));
    for (const int depth : {300, 500000}) {
        read.clear();
        EXPECT_FALSE(readBytes(nested(depth), read)) << depth;
        EXPECT_EQ(read.value(QStringLiteral("G/k")), QStringLiteral("kept")) << depth;
    }
}

// The file as the installer leaves it, with what other programs may add.
const char* const kInstallerFile = R"(<?xml version="1.0" encoding="utf-8"?>
<configuration version="2">
    <!-- Written by the installer; do not edit -->
    <group name="Instrumentation">
        <key name="AllowSending" type="bool" value="true"/>
        <key name="ShowInstrumentationScreen" type="bool" value="0"/>
    </group>
    <group name="Update">
        <key name="Version" type="string" value="7.0.4" origin="setup"/>
        <key name="Channel" type="int" value="3"/>
    </group>
    <group name="Installer">
        <key name="Version" type="string" value="7.0.4"/>
        <key name="Components" type="string_array">
            <string value="apps"/>
            <string value="plugins"/>
        </key>
        <options><option id="quiet"/></options>
    </group>
    <group name="Language">
        <key name="Language" type="string" value="de"/>
    </group>
</configuration>
)";

class SharedFileTest : public testing::Test {
protected:
    fs::path file() const { return m_root.machineRoot() / "Orv/Vel Zuradezudi 7/VelZuradezudi.cfg"; }
    std::string vuzValue(const char* group, const char* key) const
    {
        return vuz::getVelConfigParameterValue(vuz::fromUtf8(file().string()), group, key);
    }
    std::string text() const { return testsupport::readBytes(file()); }
    bool has(const std::string& part) const { return text().find(part) != std::string::npos; }

    testsupport::TestRoot m_root;
};

TEST_F(SharedFileTest, UpdateCheckWriteKeepsTheInstallersContent)
{
    testsupport::writeBytes(file(), kInstallerFile);
    {
        QSettings settings(qt(file()), settings::legacy::configFormat);
        settings.setValue(QStringLiteral("Checkforupdate/LastCheck"), QStringLiteral("1700000000"));
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }

    // The installer's keys, also through the plain reader, and the new key.
    EXPECT_EQ(vuzValue("Instrumentation", "AllowSending"), "true");
    EXPECT_EQ(vuzValue("Update", "Version"), "7.0.4");
    EXPECT_EQ(vuzValue("Update", "Channel"), "3");
    EXPECT_EQ(vuzValue("Installer", "Version"), "7.0.4");
    EXPECT_EQ(vuzValue("Language", "Language"), "de");
    EXPECT_EQ(vuzValue("Checkforupdate", "LastCheck"), "1700000000");
    // What the settings map cannot hold, and the installer's order of groups.
    EXPECT_TRUE(has("<configuration version=\"2\">")) << text();
    EXPECT_TRUE(has("<!-- Written by the installer; do not edit -->")) << text();
    EXPECT_TRUE(has("<key name=\"Channel\" type=\"int\" value=\"3\"/>")) << text();
    EXPECT_TRUE(has("<key name=\"Version\" type=\"string\" value=\"7.0.4\" origin=\"setup\"/>")) << text();
    EXPECT_TRUE(has("<options>")) << text();
    EXPECT_TRUE(has("<option id=\"quiet\"/>")) << text();
    EXPECT_LT(text().find("\"Instrumentation\""), text().find("\"Language\""));
    EXPECT_LT(text().find("\"Language\""), text().find("\"Checkforupdate\""));

    QSettings reread(qt(file()), settings::legacy::configFormat);
    EXPECT_EQ(reread.value(QStringLiteral("Installer/Components")),
              QVariant(QStringList{QStringLiteral("apps"), QStringLiteral("plugins")}));
    EXPECT_EQ(reread.value(QStringLiteral("Instrumentation/AllowSending")), QVariant(true));
    EXPECT_FALSE(reread.contains(QStringLiteral("Update/Channel")));
}

TEST_F(SharedFileTest, ChangedAndRemovedKeysAreWrittenAndOthersKept)
{
    testsupport::writeBytes(file(), kInstallerFile);
    {
        QSettings settings(qt(file()), settings::legacy::configFormat);
        settings.setValue(QStringLiteral("Installer/Components"), QStringList{QStringLiteral("apps")});
        settings.setValue(QStringLiteral("Instrumentation/AllowSending"), false);
        settings.setValue(QStringLiteral("Update/Channel"), QStringLiteral("beta")); // now a key of this format
        settings.remove(QStringLiteral("Language/Language"));
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    QSettings reread(qt(file()), settings::legacy::configFormat);
    EXPECT_EQ(reread.value(QStringLiteral("Installer/Components")), QVariant(QStringList{QStringLiteral("apps")}));
    EXPECT_EQ(reread.value(QStringLiteral("Instrumentation/AllowSending")), QVariant(false));
    EXPECT_EQ(reread.value(QStringLiteral("Update/Channel")), QVariant(QStringLiteral("beta")));
    EXPECT_FALSE(reread.contains(QStringLiteral("Language/Language")));
    EXPECT_EQ(vuzValue("Instrumentation", "AllowSending"), "0");
    EXPECT_EQ(vuzValue("Update", "Channel"), "beta");
    EXPECT_FALSE(has("plugins")) << text();
    EXPECT_TRUE(has("<key name=\"Version\" type=\"string\" value=\"7.0.4\" origin=\"setup\"/>")) << text();
    EXPECT_TRUE(has("<group name=\"Language\"")) << text();
}

TEST_F(SharedFileTest, FileThatCannotBeCarriedOverIsNotReplaced)
{
    for (const std::string content : {"<configuration><group name=\"G\">", "<other><group name=\"G\"/></other>"}) {
        testsupport::writeBytes(file(), content);
        QtMessageCapture messages;
        {
            QSettings settings(qt(file()), settings::legacy::configFormat);
            settings.setValue(QStringLiteral("Checkforupdate/LastCheck"), QStringLiteral("1"));
            settings.sync();
            EXPECT_NE(settings.status(), QSettings::NoError) << content;
        }
        EXPECT_EQ(text(), content);
        EXPECT_TRUE(messages.contains(QtWarningMsg, QStringLiteral("Not replacing"))) << content;
    }
}

TEST_F(SharedFileTest, WriterReplacesANewFileAndWritesAFreshOne)
{
    const QSettings::SettingsMap map{{QStringLiteral("Checkforupdate/LastCheck"), QStringLiteral("5")}};
    // No file yet, then a file: the second write keeps what the first one wrote apart from the map.
    for (int round = 0; round < 2; ++round) {
        QSaveFile out(qt(file()));
        fs::create_directories(file().parent_path());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(writeXmlFile(out, map));
        ASSERT_TRUE(out.commit());
    }
    EXPECT_EQ(text(), R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
    <group name="Checkforupdate">
        <key name="LastCheck" type="string" value="5"/>
    </group>
</configuration>
)");
}

TEST_F(SharedFileTest, GroupNamesDifferingInCaseAreDifferentGroups)
{
    {
        QSettings settings(qt(file()), settings::legacy::configFormat);
        settings.setValue(QStringLiteral("Checkforupdate/IsEnabled"), true);
        settings.setValue(QStringLiteral("checkforupdate/IsEnabled"), false);
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    QSettings reread(qt(file()), settings::legacy::configFormat);
    EXPECT_EQ(reread.value(QStringLiteral("Checkforupdate/IsEnabled")), QVariant(true));
    EXPECT_EQ(reread.value(QStringLiteral("checkforupdate/IsEnabled")), QVariant(false));
    EXPECT_EQ(reread.childGroups(), (QStringList{QStringLiteral("Checkforupdate"), QStringLiteral("checkforupdate")}));
}

TEST_F(SharedFileTest, ProcessWideSettingsLieOnTheSharedFile)
{
    using namespace settings::legacy;
    testsupport::writeBytes(file(), kInstallerFile);
    auto& holder = sharedConfigSettings();
    ASSERT_EQ(&holder, &sharedConfigSettings());
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->fileName(), qt(file()));

    EXPECT_EQ(readSharedConfigValue(holder, QStringLiteral("Checkforupdate/LastCheck"), QStringLiteral("0")),
              QVariant(QStringLiteral("0")));
    writeSharedConfigValue(holder, QStringLiteral("Checkforupdate/LastCheck"), QStringLiteral("1700000000"));
    // Written at once, not when the object goes.
    EXPECT_EQ(vuzValue("Checkforupdate", "LastCheck"), "1700000000");
    EXPECT_EQ(readSharedConfigValue(holder, QStringLiteral("Language/Language")), QVariant(QStringLiteral("de")));

    // Another file in the same format, e.g. a host's run configuration.
    const auto runFile = m_root.path() / "run.cfg";
    testsupport::writeBytes(runFile, R"(<configuration><group name="general">
        <key name="output-path" type="string" value="/out"/></group></configuration>)");
    SettingsHolder run = std::make_unique<QSettings>(qt(m_root.path() / "other.cfg"), configFormat);
    writeSharedConfigValue(run, QStringLiteral("general/pending"), QStringLiteral("x"));
    openConfigSettings(run, qt(runFile));
    EXPECT_EQ(readSharedConfigValue(run, QStringLiteral("general/output-path")), QVariant(QStringLiteral("/out")));
    EXPECT_TRUE(fs::exists(m_root.path() / "other.cfg"));
}

} // namespace
