// The string, list, configuration, folder and XML layer that the palette's
// logic is written against: where it differs from what its names suggest.
#include "PaletteFixture.h"

#include "settings/KestrelSettings.h"
#include "wrappers/wxConfig.h"
#include "wrappers/wxDir.h"
#include "wrappers/wxStandardPaths.h"
#include "wrappers/wxString.h"
#include "wrappers/wxXml.h"

#include <os/Registry.h>

#include <QDomDocument>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace wrappers;

namespace {

// Holds the wrapper classes to the results the palette's logic gets from them, using small inputs
// and no window or host. The string and XML tests work on values in memory; the folder,
// configuration and path tests first make a temporary TestRoot for their files. The configuration
// object is the same one for the whole process, so the test that registers settings with it also
// takes them out again, and the XML test clears the node registry at its end.
TEST(CompatibilityLayer, StringCutsGiveTheWholeStringWhenTheCharacterIsMissing)
{
    struct Case {
        const char* text;
        // A pointer to a const member function lets one table drive the four cuts, which therefore
        // have to keep the same signature.
        wxString (wxString::*cut)(QChar) const;
        QChar c;
        const char* expected;
    };
    // In the last four rows the character is missing and each cut returns the whole text, so a
    // caller cannot learn from an empty result that nothing was found.
    const Case cases[] = {
        {"a/b/c", &wxString::AfterFirst, '/', "b/c"},   {"a/b/c", &wxString::AfterLast, '/', "c"},
        {"a/b/c", &wxString::BeforeFirst, '/', "a"},    {"a/b/c", &wxString::BeforeLast, '/', "a/b"},
        {"abc", &wxString::AfterFirst, '/', "abc"},     {"abc", &wxString::BeforeLast, '/', "abc"},
        {"abc", &wxString::AfterLast, '/', "abc"},      {"abc", &wxString::BeforeFirst, '/', "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ((wxString(c.text).*c.cut)(c.c).toQString(), QString::fromUtf8(c.expected)) << c.text;
}

TEST(CompatibilityLayer, ReplaceReplacesEveryOccurrenceWhateverTheFlag)
{
    wxString text("a-b-c");
    // The false does not limit the call to the first match: both hyphens are replaced, and the
    // result is the number of replacements.
    EXPECT_EQ(text.Replace("-", "+", false), 2);
    EXPECT_EQ(text.toQString(), QStringLiteral("a+b+c"));
    EXPECT_EQ(text.Replace("x", "y"), 0);
}

TEST(CompatibilityLayer, LeftAndRightGiveTheWholeStringOutsideTheLength)
{
    const wxString text("abcd");
    EXPECT_EQ(text.Left(2).toQString(), QStringLiteral("ab"));
    EXPECT_EQ(text.Right(2).toQString(), QStringLiteral("cd"));
    // The text has four characters. A length of -1 and one of 9 both give it back whole, without
    // an error or an empty result.
    EXPECT_EQ(text.Left(-1).toQString(), QStringLiteral("abcd"));
    EXPECT_EQ(text.Right(9).toQString(), QStringLiteral("abcd"));
}

TEST(CompatibilityLayer, NumbersAreReadOnlyIntoAPointer)
{
    long value = 7;
    // Without a target the call fails even for a well-formed number, so it cannot serve as a mere
    // check of the text.
    EXPECT_FALSE(wxString("12").ToLong(nullptr));
    EXPECT_TRUE(wxString("12").ToLong(&value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(wxString("x").ToLong(&value));
    // A failed read still writes: the 12 from the call before is replaced by 0, so a default put
    // there beforehand would be lost.
    EXPECT_EQ(value, 0);
}

TEST(CompatibilityLayer, TokenizerSplitsAtTheWholeDelimiterAndDropsEmptyPieces)
{
    struct Case {
        const char* text;
        const char* delimiter;
        std::vector<QString> tokens;
    };
    // The delimiter is matched as one string and not as a set of characters. With ";," the text
    // "a;b" has no match and stays whole, while "a;,b;,,c" is cut at its two matches into a, b and
    // ",c", the spare comma staying with the last piece.
    const Case cases[] = {
        {"a;;b;", ";", {"a", "b"}},
        {"a;b", ";,", {"a;b"}},
        {"a;,b;,,c", ";,", {"a", "b", ",c"}},
        {"", ";", {}},
    };
    for (const Case& c : cases) {
        wxStringTokenizer tokenizer(c.text, c.delimiter);
        std::vector<QString> tokens;
        while (tokenizer.HasMoreTokens())
            tokens.push_back(tokenizer.GetNextToken().toQString());
        EXPECT_EQ(tokens, c.tokens) << c.text;
        // Asking once more after the last token gives an empty string.
        EXPECT_TRUE(tokenizer.GetNextToken().IsEmpty());
    }
}

TEST(CompatibilityLayer, AllFilesListsEveryLevelAndIgnoresThePattern)
{
    testsupport::TestRoot root;
    const fs::path folder = root.path() / "tree";
    testsupport::writeBytes(folder / "a.config", "a");
    testsupport::writeBytes(folder / "sub" / "b.txt", "b");
    testsupport::writeBytes(folder / "sub" / "deeper" / "c.config", "c");
    testsupport::writeBytes(folder / ".hidden", "h");
    wxArrayString files;
    // An entry from before the call, which must be gone afterwards: the list is replaced and not
    // added to.
    files.Add("left over");
    EXPECT_EQ(wxDir::GetAllFiles(QString::fromStdString(folder.string()), &files, "*.config"), 3);
    // Sorted because a folder's entries come in no fixed order. b.txt is found although the
    // pattern asks for .config files, and the hidden file is left out of both the list and the
    // count.
    QStringList found = files.list();
    found.sort();
    const QString base = QString::fromStdString(folder.string());
    EXPECT_EQ(found, QStringList({base + "/a.config", base + "/sub/b.txt", base + "/sub/deeper/c.config"}));
    // Without a list the files are just counted.
    EXPECT_EQ(wxDir::GetAllFiles(base, nullptr), 3);
}

TEST(CompatibilityLayer, AnAttributeThatIsThereButEmptyReadsAsAbsent)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QStringLiteral("<r><e full=\"x\" empty=\"\"/><f/></r>")));
    std::unique_ptr<wxXmlNode> top(xml::documentElement(document));
    wxXmlNode* element = top->GetChildren();
    ASSERT_TRUE(element);
    wxString value("before");
    EXPECT_FALSE(element->GetPropVal("empty", &value));
    EXPECT_FALSE(element->GetPropVal("missing", &value));
    // Neither failed read touched the target, so a caller may put its own default there first.
    EXPECT_EQ(value.toQString(), QStringLiteral("before"));
    EXPECT_TRUE(element->GetPropVal("full", &value));
    EXPECT_EQ(value.toQString(), QStringLiteral("x"));
    // This overload returns the text itself, and the given default where the attribute is absent.
    EXPECT_EQ(element->GetPropVal("missing", wxString("default")).toQString(), QStringLiteral("default"));
    EXPECT_EQ(element->GetNext()->GetName().toQString(), QStringLiteral("f"));
    EXPECT_EQ(element->GetNext()->GetNext(), nullptr);
    xml::clearNodeRegistry();
}

TEST(CompatibilityLayer, ConfigurationReadsOnlyOnceSettingsAreRegistered)
{
    testsupport::TestRoot root;
    auto settings = std::make_shared<KestrelSettings>(QString::fromStdString((root.path() / "s.ini").string()),
                                                      QSettings::IniFormat);
    settings->setValue("Stored", 5);
    wxConfigBase* configuration = wxConfigBase::Get();
    // Starts from a configuration without settings, whatever the process did before.
    configuration->RegisterSettings(nullptr);
    int value = 3;
    EXPECT_FALSE(configuration->Read("Stored", &value, 1));
    // Neither the stored 5 nor the default 1 arrives: without settings the target keeps what it
    // held.
    EXPECT_EQ(value, 3);

    configuration->RegisterSettings(settings);
    // With settings registered, a null target is accepted and the call still succeeds.
    EXPECT_TRUE(configuration->Read("Stored", nullptr, 1));
    EXPECT_TRUE(configuration->Read("Stored", &value, 1));
    EXPECT_EQ(value, 5);
    // True is returned for a missing key too, with the default 9 written, so the result does not
    // tell whether the key is stored.
    EXPECT_TRUE(configuration->Read("Absent", &value, 9));
    EXPECT_EQ(value, 9);
    // Set gives another configuration and leaves the registered one alone.
    EXPECT_NE(wxConfigBase::Set(configuration), configuration);
    EXPECT_FALSE(wxConfigBase::Set(nullptr)->Read("Stored", &value, 1));
    EXPECT_EQ(wxConfigBase::Get(), configuration);
    // The configuration outlives this test, and the settings' file lies in the test's temporary
    // folder.
    configuration->RegisterSettings(nullptr);
}

TEST(CompatibilityLayer, PathsFollowTheMachineStoreAndTheUsersDataFolder)
{
    testsupport::TestRoot root;
    auto& paths = wxStandardPathsBase::Get();
    // Without a recorded installation the base folder is the relative part alone.
    EXPECT_EQ(paths.GetApplicationBaseDir().toQString(), QStringLiteral("Orv3/Vel Zuradezudi 7/Kestrel Tool"));
    // Made after the check above, which needs a machine without a recorded installation.
    palettetest::InstallTree tree(root);
    // The root as the installer records it: a host's folder as the host
    // reported it, with or without a separator at its end.
    for (const std::string& stored : {tree.root().string() + "/", tree.root().string()}) {
        SCOPED_TRACE(stored);
        // Both forms of the root have to lead to the same base folder, so the separator is neither
        // doubled nor left out when the relative part is joined on.
        ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::LocalMachine,
                                             "SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi 7\\Locations", "0_Path",
                                             stored, os::registry::WriteMode::CreateKey));
        EXPECT_EQ(paths.GetApplicationBaseDir().toQString(), QString::fromStdString(tree.baseFolder().string()));
    }
    const QString data = QString::fromStdString(root.dataHome().string());
    EXPECT_EQ(wxStandardPathsBase::GetLastEditConfigPath().toQString(),
              data + "/Orv/Vel Zuradezudi 7/Vel Zuradezudi 7 Palette/com.orv.Vel7.kestrel.lastedit.prefs");
    EXPECT_EQ(wxStandardPathsBase::GetStoredMessageFilePath().toQString(),
              data + "/Orv/Vel Zuradezudi 7/Vel Zuradezudi 7 Palette/com.orv.Vel7.kestrel.inappmessage.inappmessage");
}

} // namespace
