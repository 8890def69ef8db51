/*
 * Checks the registry interface that keeps keys and values in INI files, and the IniFile parser
 * and formatter beneath it. Key paths are first mapped to files and groups; writes, reads,
 * listings, removals and renames are then checked through the interface and by looking at the
 * files themselves. QSettings acts as a second reader and writer of the same files, so the format
 * has to agree in both directions. The RegistryTree fixture gives the last tests a filled
 * machine-wide store.
 */
#include "IniFile.h"
#include "os/Registry.h"
#include "testsupport/TestRoot.h"
#include "testsupport/ChildProcess.h"

#include <QCoreApplication>
#include <QSettings>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using os::registry::Hive;
using os::registry::WriteMode;

TEST(Registry, KeyPathsMapToTheFilesThatQSettingsUses)
{
    testsupport::TestRoot root;
    // The part after Software names a folder, the next one a .conf file in it, and the rest
    // becomes the group, joined by slashes: a key ending in Legacy\Sub\Deep gives Legacy.conf and
    // the group "Sub/Deep". With only one part the file lies directly in the root. WOW6432Node,
    // the case of "Software" and a trailing backslash make no difference.
    struct Case {
        Hive hive;
        const char* key;
        fs::path file;
        const char* group;
    } cases[] = {
        {Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7", root.configHome() / "Orv/Vel Zuradezudi 7.conf", ""},
        {Hive::CurrentUser, "Software\\Orv", root.configHome() / "Orv.conf", ""},
        {Hive::CurrentUser, "Software\\Orv\\Legacy\\Sub\\Deep", root.configHome() / "Orv/Legacy.conf", "Sub/Deep"},
        {Hive::LocalMachine, "Software\\WOW6432Node\\Orv\\Vel Zuradezudi 7", root.machineRoot() / "Orv/Vel Zuradezudi 7.conf", ""},
        {Hive::LocalMachine, "SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi 7\\", root.machineRoot() / "Orv/Vel Zuradezudi 7.conf", ""},
    };
    for (const auto& c : cases) {
        const auto location = os::registry::locateKey(c.hive, c.key);
        ASSERT_TRUE(location) << c.key;
        EXPECT_EQ(location->file, c.file) << c.key;
        EXPECT_EQ(location->group, c.group) << c.key;
    }
    // With nothing after Software there is no name for a file, so no location is returned.
    EXPECT_FALSE(os::registry::locateKey(Hive::CurrentUser, "Software\\"));

    // This overload takes the hive from the first part of the path instead of a separate argument.
    const auto full = os::registry::locateKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi 7\\");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->file, root.machineRoot() / "Orv/Vel Zuradezudi 7.conf");
}

TEST(Registry, WritingToAMissingKeyFailsAndCreatesNothing)
{
    testsupport::TestRoot root;
    const char* key = "Software\\Orv\\Vel Zuradezudi 7";
    // ExistingKey must not bring a key into being, neither as a file nor in memory, so the file
    // and keyExists are both checked before CreateKey makes the key. After that the same mode
    // succeeds for "b".
    EXPECT_FALSE(os::registry::writeValue(Hive::CurrentUser, key, "a", "1", WriteMode::ExistingKey));
    EXPECT_FALSE(fs::exists(root.configHome() / "Orv/Vel Zuradezudi 7.conf"));
    EXPECT_FALSE(os::registry::keyExists(Hive::CurrentUser, key));

    EXPECT_TRUE(os::registry::writeValue(Hive::CurrentUser, key, "a", "1", WriteMode::CreateKey));
    EXPECT_TRUE(os::registry::keyExists(Hive::CurrentUser, key));
    EXPECT_TRUE(os::registry::writeValue(Hive::CurrentUser, key, "b", "2", WriteMode::ExistingKey));
    EXPECT_EQ(os::registry::readValue(Hive::CurrentUser, key, "a"), "1");
    EXPECT_EQ(os::registry::readValue(Hive::CurrentUser, key, "b"), "2");
    // A missing value gives an empty optional, which keeps it apart from a value that is an empty
    // string.
    EXPECT_FALSE(os::registry::readValue(Hive::CurrentUser, key, "c"));
    // A group key exists only once it holds a value.
    EXPECT_FALSE(os::registry::keyExists(Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7\\Sub"));
}

TEST(Registry, ValuesWrittenHereAreReadByQSettingsAndTheOtherWayRound)
{
    testsupport::TestRoot root;
    // QCoreApplication keeps a reference to argc, so the variable is declared first and outlives
    // it.
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    const char* key = "Software\\Orv\\Vel Zuradezudi 7";
    // Each pair strains another part of the syntax: a space in a name, outer blanks that need
    // quotes, separators and escapes, a leading @ that QSettings uses to mark typed values, text
    // beyond ASCII, and a value with nothing in it.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"app_loglevel", "warning"},
        {"spaced name", " leading and trailing "},
        {"quoted", "a\"b,c;d=e\\f\ng\th"},
        {"at", "@Variant"},
        {"unicode", "Grüße 日本"},
        {"empty", ""},
    };
    for (const auto& [name, value] : values)
        ASSERT_TRUE(os::registry::writeValue(Hive::CurrentUser, key, name, value, WriteMode::CreateKey));
    ASSERT_TRUE(os::registry::writeValue(Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7\\Sub\\Deep", "name",
                                         "deep", WriteMode::CreateKey));
    {
        // The block matters: the destructor of QSettings writes pending changes to the file, and
        // the reads after the block go to that file.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Orv", "Vel Zuradezudi 7");
        for (const auto& [name, value] : values)
            EXPECT_EQ(settings.value(QString::fromStdString(name)).toString().toStdString(), value) << name;
        EXPECT_EQ(settings.value("Sub/Deep/name").toString(), "deep");

        settings.setValue("qt_loglevel", "off");
        // QSettings treats an unquoted comma as a list separator, so it writes this text in
        // quotes. The reader has to give back one string and not two items.
        settings.setValue("Orv_loglevel", "error, with comma");
        settings.setValue("number", 42);
        settings.setValue("group/key", "in group");
        // General is also the section in which QSettings stores keys without a group, so a key of
        // that name must not be mistaken for the section.
        settings.setValue("General", "literal");
    }
    EXPECT_EQ(os::registry::readValue(Hive::CurrentUser, key, "qt_loglevel"), "off");
    EXPECT_EQ(os::registry::readValue(Hive::CurrentUser, key, "Orv_loglevel"), "error, with comma");
    EXPECT_EQ(os::registry::readValue(Hive::CurrentUser, key, "number"), "42");
    EXPECT_EQ(os::registry::readValue(Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7\\group", "key"), "in group");
    EXPECT_EQ(os::registry::readValue(Hive::CurrentUser, key, "General"), "literal");

    // Our rewrite keeps what QSettings wrote.
    ASSERT_TRUE(os::registry::writeValue(Hive::CurrentUser, key, "app_loglevel", "trace", WriteMode::ExistingKey));
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Orv", "Vel Zuradezudi 7");
    EXPECT_EQ(settings.value("number").toInt(), 42);
    EXPECT_EQ(settings.value("app_loglevel").toString(), "trace");
    EXPECT_EQ(settings.value("General").toString(), "literal");
}

TEST(Registry, AnUnreadableFileIsNeverReplaced)
{
    // Root reads every file.
    EXPECT_EQ(testsupport::runUnprivileged([] {
        // The root is created inside the unprivileged process, so the file belongs to that user,
        // and removing all permissions really shuts its owner out.
        testsupport::TestRoot root;
        const fs::path file = root.configHome() / "Orv/Vel Zuradezudi 7.conf";
        testsupport::writeBytes(file, "[General]\nkeep=1\n");
        fs::permissions(file, fs::perms::none);
        // CreateKey is the risky mode here: a writer that took an unreadable file for a missing
        // one would store just "a" and lose "keep". The write has to fail instead.
        EXPECT_FALSE(os::registry::writeValue(Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7", "a", "1",
                                              WriteMode::CreateKey));
        // Read access comes back only so that the test can compare the content.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(testsupport::readBytes(file), "[General]\nkeep=1\n");
              }),
              0);
}

// A FIFO in the store's place is read as a missing key without waiting on
// it, and no write replaces it.
TEST(Registry, AFifoInTheStoresPlaceIsNeitherWaitedOnNorReplaced)
{
    testsupport::TestRoot root;
    const fs::path file = root.configHome() / "Orv/Vel Zuradezudi 7.conf";
    fs::create_directories(file.parent_path());
    testsupport::NamedPipe pipe(file);
    // Both variables start with the opposite of what is expected, so the checks pass only if the
    // two calls really ran and assigned them.
    std::optional<std::string> value = std::string("unset");
    bool written = true;
    // One limit covers the read and the write, as either could wait on a FIFO that nobody has open
    // at the other end.
    ASSERT_TRUE(pipe.returnsWithin(30, [&] {
        value = os::registry::readValue(Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7", "Language");
        written = os::registry::writeValue(Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7", "Language", "de",
                                           WriteMode::CreateKey);
    }));
    EXPECT_EQ(value, std::nullopt);
    EXPECT_FALSE(written);
    EXPECT_TRUE(fs::is_fifo(file));
}

TEST(IniFile, ParsesQuotedEscapedAndListValues)
{
    // Blanks around unquoted items are dropped, and commas split only outside quotes. In the
    // escape row \x41 is hexadecimal for 65, "A", and \102 is octal for 66, "B". A doubled @
    // stands for a single one, and an empty text gives a list with one empty item, not an empty
    // list.
    const struct {
        const char* raw;
        std::vector<std::string> items;
    } cases[] = {
        {"plain text", {"plain text"}},
        {"\" padded \"", {" padded "}},
        {"a, b ,c", {"a", "b", "c"}},
        {"\"a,b\"", {"a,b"}},
        {"tab\\tnew\\nline\\\\", {"tab\tnew\nline\\"}},
        {"\\x41\\102", {"AB"}},
        {"@@at", {"@at"}},
        {"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(os::IniFile::parseValue(c.raw), c.items) << c.raw;
}

TEST(IniFile, ValuesComeBackAsTheyWereWritten)
{
    // A control character is written as \xNN; the reader takes every hex
    // digit after \x, so a digit that follows must not be taken with it.
    const std::vector<std::string> values = {
        "\x01" "A", "\x1f" "f00", "\x7f" "9", "\x02\x03" "beef", "a\x04" "b\x05" "c", "\x06" "g", "tab\t1",
    };
    // The literals are split because the C++ compiler also takes every hex digit after \x. For the
    // byte 01 followed by "A", a raw text of \x01A would be read back as the single byte 1A, so
    // the formatter has to keep the two apart. The "g" row is the counterpart, since g is no hex
    // digit.
    for (const auto& value : values) {
        const std::string raw = os::IniFile::formatValue(value);
        EXPECT_EQ(os::IniFile::parseValue(raw), std::vector<std::string>{value}) << raw;
    }
}

TEST(Registry, RewritingTheStoreKeepsItsModeAndFollowsNoLinkBesideIt)
{
    testsupport::TestRoot root;
    const fs::path file = root.configHome() / "Orv/Vel Zuradezudi 7.conf";
    testsupport::writeBytes(file, "[General]\nkeep=1\n");
    // 0600 is narrower than what a new file gets under a common umask, so a rewrite that forgot to
    // carry the mode over would show.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // A link where a writer with a predictable temporary name would write.
    const fs::path victim = root.path() / "victim";
    testsupport::writeBytes(victim, "untouched");
    fs::create_symlink(victim, file.string() + ".tmp" + std::to_string(::getpid()));

    // The rewrite needs a temporary file beside the store. If it opened the name linked above and
    // followed the link, the new content would land in "victim".
    ASSERT_TRUE(os::registry::writeValue(Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7", "a", "1",
                                         WriteMode::ExistingKey));
    EXPECT_EQ(testsupport::readBytes(victim), "untouched");
    EXPECT_EQ(os::registry::readValue(Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7", "keep"), "1");
    EXPECT_EQ(os::registry::readValue(Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7", "a"), "1");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// A small tree on both levels of the store: the maker's folder with two
// products, and groups below one of them.
class RegistryTree : public ::testing::Test {
protected:
    // Googletest does not run the test body after a fatal failure in SetUp, so the tests can rely
    // on the whole tree being there.
    void SetUp() override
    {
        // Every value holds its own name plus "-value", so "version" reads as "version-value" and
        // a mix-up of values shows. The keys are written without WOW6432Node.
        for (const auto& [key, name] : std::vector<std::pair<std::string, std::string>>{
                 {"Software\\Orv\\Vel Zuradezudi 7", "version"},
                 {"Software\\Orv\\Vel Zuradezudi 7", "Path"},
                 {"Software\\Orv\\Vel Zuradezudi 7\\Bundle", "DisplayVersion"},
                 {"Software\\Orv\\Vel Zuradezudi 7\\Bundle\\Deep", "x"},
                 {"Software\\Orv\\Vel Zuradezudi 7\\Other", "y"},
                 {"Software\\Orv\\Legacy", "z"},
             })
            ASSERT_TRUE(os::registry::writeValue(Hive::LocalMachine, key, name, name + "-value", WriteMode::CreateKey));
    }
    static std::vector<std::string> sub(const char* key) { return os::registry::subKeys(Hive::LocalMachine, key); }
    static std::vector<std::string> values(const char* key) { return os::registry::valueNames(Hive::LocalMachine, key); }

    // Googletest builds a new fixture object for each test, so keys removed or renamed in one test
    // do not affect the next.
    testsupport::TestRoot root;
    // Spelled with WOW6432Node although SetUp writes without it: both spellings must lead to the
    // same file.
    const char* product = "Software\\WOW6432Node\\Orv\\Vel Zuradezudi 7";
};

TEST_F(RegistryTree, ListsSubKeysAndValuesOnEveryLevel)
{
    using Names = std::vector<std::string>;
    // At this level the sub keys are .conf files, while below a product they are groups inside one
    // file. The caller sees no difference.
    EXPECT_EQ(sub("Software\\Orv"), (Names{"Legacy", "Vel Zuradezudi 7"}));
    // Only direct children are listed: Deep lies below Bundle and shows up one level further down.
    EXPECT_EQ(sub(product), (Names{"Bundle", "Other"}));
    EXPECT_EQ(sub("Software\\Orv\\Vel Zuradezudi 7\\Bundle"), (Names{"Deep"}));
    EXPECT_EQ(sub("Software\\Orv\\Vel Zuradezudi 7\\Bundle\\Deep"), Names{});
    // A key that does not exist gives an empty list, the same answer as a key without children.
    EXPECT_EQ(sub("Software\\Nobody"), Names{});
    // The names come sorted and not in the order of writing, with capitals before small letters:
    // "Path" was written after "version" but comes first.
    EXPECT_EQ(values(product), (Names{"Path", "version"}));
    EXPECT_EQ(values("Software\\Orv\\Vel Zuradezudi 7\\Bundle"), (Names{"DisplayVersion"}));
    EXPECT_EQ(values("Software\\Orv\\Missing"), Names{});
}

TEST_F(RegistryTree, RemovingAKeyTakesEverythingBelowItAndNothingBeside)
{
    // Bundle and Bundle\Deep are separate groups in the same file, so both have to go while the
    // values of the product and the group Other stay.
    ASSERT_TRUE(os::registry::removeKey(Hive::LocalMachine, "Software\\Orv\\Vel Zuradezudi 7\\Bundle"));
    EXPECT_FALSE(os::registry::keyExists(Hive::LocalMachine, "Software\\Orv\\Vel Zuradezudi 7\\Bundle"));
    EXPECT_FALSE(os::registry::keyExists(Hive::LocalMachine, "Software\\Orv\\Vel Zuradezudi 7\\Bundle\\Deep"));
    EXPECT_EQ(os::registry::readValue(Hive::LocalMachine, product, "version"), "version-value");
    EXPECT_EQ(sub(product), std::vector<std::string>{"Other"});
    // A key that is not there is removed already.
    EXPECT_TRUE(os::registry::removeKey(Hive::LocalMachine, "Software\\Orv\\Vel Zuradezudi 7\\Bundle"));

    // A product key is its file; once the maker has none left its folder goes.
    ASSERT_TRUE(os::registry::removeKey(Hive::LocalMachine, product));
    EXPECT_FALSE(fs::exists(root.machineRoot() / "Orv/Vel Zuradezudi 7.conf"));
    // Legacy is the last product left in the folder, so its removal takes the folder along. The
    // removal before it could not do that yet.
    ASSERT_TRUE(os::registry::removeKey(Hive::LocalMachine, "Software\\Orv\\Legacy"));
    EXPECT_FALSE(fs::exists(root.machineRoot() / "Orv"));

    // The maker's key takes its products with it.
    ASSERT_TRUE(os::registry::writeValue(Hive::CurrentUser, "Software\\Orv\\A\\G", "v", "1", WriteMode::CreateKey));
    // A value directly on the maker's key lies in Orv.conf beside the folder Orv, which holds the
    // products. Removing the key has to take both, and the two checks below look for each.
    ASSERT_TRUE(os::registry::writeValue(Hive::CurrentUser, "Software\\Orv", "v", "1", WriteMode::CreateKey));
    ASSERT_TRUE(os::registry::removeKey(Hive::CurrentUser, "Software\\Orv"));
    EXPECT_FALSE(fs::exists(root.configHome() / "Orv.conf"));
    EXPECT_FALSE(fs::exists(root.configHome() / "Orv"));
}

TEST_F(RegistryTree, RenamingKeepsValuesAndSubKeysAndRefusesTakenOrBadNames)
{
    // The new name is a single path part and the key stays under its parent. Groups below it have
    // to move as well, which the read of Bundle_\Deep confirms.
    ASSERT_TRUE(os::registry::renameKey(Hive::LocalMachine, "Software\\Orv\\Vel Zuradezudi 7\\Bundle", "Bundle_"));
    EXPECT_FALSE(os::registry::keyExists(Hive::LocalMachine, "Software\\Orv\\Vel Zuradezudi 7\\Bundle"));
    EXPECT_EQ(os::registry::readValue(Hive::LocalMachine, "Software\\Orv\\Vel Zuradezudi 7\\Bundle_", "DisplayVersion"),
              "DisplayVersion-value");
    EXPECT_EQ(os::registry::readValue(Hive::LocalMachine, "Software\\Orv\\Vel Zuradezudi 7\\Bundle_\\Deep", "x"),
              "x-value");
    // The old name must be free again after the first rename, otherwise this one would be refused
    // as taken.
    ASSERT_TRUE(os::registry::renameKey(Hive::LocalMachine, "Software\\Orv\\Vel Zuradezudi 7\\Bundle_", "Bundle"));
    EXPECT_EQ(sub(product), (std::vector<std::string>{"Bundle", "Other"}));

    // An empty name or one with a separator is no single path part. As products are files, a name
    // like "../escape" could otherwise lead out of the folder. The last row repeats the taken name
    // at file level, where Legacy.conf already exists.
    struct Refused {
        const char* key;
        const char* name;
    } refused[] = {
        {"Software\\Orv\\Vel Zuradezudi 7\\Bundle", "Other"},     // taken by a sibling
        {"Software\\Orv\\Vel Zuradezudi 7\\Missing", "Anything"}, // no such key
        {"Software\\Orv\\Vel Zuradezudi 7\\Bundle", ""},
        {"Software\\Orv\\Vel Zuradezudi 7\\Bundle", "a\\b"},
        {"Software\\Orv\\Vel Zuradezudi 7\\Bundle", "../escape"},
        {"Software\\Orv\\Vel Zuradezudi 7", "Legacy"},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(os::registry::renameKey(Hive::LocalMachine, r.key, r.name)) << r.key << " -> " << r.name;
    // After all the refusals the nested value is still under its old key, so a refused rename has
    // not moved part of the tree.
    EXPECT_EQ(os::registry::readValue(Hive::LocalMachine, "Software\\Orv\\Vel Zuradezudi 7\\Bundle\\Deep", "x"), "x-value");

    // Products are files: renaming one moves the file.
    ASSERT_TRUE(os::registry::renameKey(Hive::LocalMachine, "Software\\Orv\\Legacy", "Older"));
    EXPECT_EQ(os::registry::readValue(Hive::LocalMachine, "Software\\Orv\\Older", "z"), "z-value");
    // Finding the value under the new name is not enough, as a copy would pass that too. The old
    // file must be gone.
    EXPECT_FALSE(fs::exists(root.machineRoot() / "Orv/Legacy.conf"));
}
