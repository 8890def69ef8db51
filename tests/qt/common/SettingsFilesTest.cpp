// Settings stores whose file is a FIFO or a device, too large, or holds a
// stored value of a kind the settings do not hold: refused at once with a
// warning, read as empty, and the file left as it was or kept aside.
#include <settings/SettingsFiles.h>

#include <testsupport/ChildProcess.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>

#include <QDateTime>
#include <QPointF>
#include <QRect>
#include <QSettings>
#include <QSizeF>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

QString qtPath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

TEST(SettingsFiles, AUserStoreIsItsFilesAndTheOrganisationsBelowEachFolder)
{
    testsupport::TestRoot root;
    const QStringList files = settings::userScopeFiles(QStringLiteral("Orv"), QStringLiteral("App"));
    ASSERT_GE(files.size(), 2);
    EXPECT_EQ(files[0], qtPath(root.configHome() / "Orv/App.conf"));
    EXPECT_EQ(files[1], qtPath(root.configHome() / "Orv.conf"));
    // What QSettings itself names as the store's file.
    EXPECT_EQ(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orv"), QStringLiteral("App"))
                  .fileName(),
              files[0]);
}

TEST(SettingsFiles, AFifoInAStoresPlaceIsNotWaitedOnAndStaysAsItIs)
{
    testsupport::TestRoot root;
    fs::create_directories(root.configHome() / "Orv");
    const struct {
        const char* name;
        fs::path fifo;
        std::function<std::unique_ptr<QSettings>()> open;
    } cases[] = {
        {"the application's file", root.configHome() / "Orv/App.conf",
         [] { return settings::openUserSettings(QStringLiteral("Orv"), QStringLiteral("App")); }},
        {"the organisation's file", root.configHome() / "Orv.conf",
         [] { return settings::openUserSettings(QStringLiteral("Orv"), QStringLiteral("App")); }},
        {"a file by its path", root.path() / "prefs.ini",
         [&root] { return settings::openSettingsFile(qtPath(root.path() / "prefs.ini"), QSettings::IniFormat); }},
    };
    for (const auto& c : cases) {
        testsupport::NamedPipe pipe(c.fifo);
        testsupport::QtMessageCapture messages;
        std::unique_ptr<QSettings> store;
        ASSERT_TRUE(pipe.returnsWithin(30, [&] { store = c.open(); })) << c.name << " blocked";
        EXPECT_TRUE(messages.contains(QtWarningMsg, "Settings file " + qtPath(c.fifo) + " is not read: a FIFO")) << c.name;
        EXPECT_EQ(store->value(QStringLiteral("key"), QStringLiteral("default")).toString(), QStringLiteral("default"));
        store->setValue(QStringLiteral("key"), QStringLiteral("written"));
        ASSERT_TRUE(pipe.returnsWithin(30, [&] { store->sync(); })) << c.name << " blocked";
        EXPECT_TRUE(fs::is_fifo(c.fifo)) << c.name;
        EXPECT_NE(store->fileName(), qtPath(c.fifo)) << c.name;
    }
}

TEST(SettingsFiles, ADeviceIsRefusedAndARegularFileIsRead)
{
    testsupport::TestRoot root;
    {
        // Only read: nothing is written to the refused store.
        testsupport::QtMessageCapture messages;
        const auto device = settings::openSettingsFile(QStringLiteral("/dev/null"), QSettings::IniFormat);
        EXPECT_TRUE(messages.contains(QtWarningMsg, "Settings file /dev/null is not read: a device"));
        EXPECT_EQ(device->allKeys(), QStringList());
        EXPECT_NE(device->fileName(), QStringLiteral("/dev/null"));
    }
    testsupport::writeBytes(root.configHome() / "Orv/App.conf", "[General]\nkey=stored\n");
    testsupport::QtMessageCapture messages;
    const auto store = settings::openUserSettings(QStringLiteral("Orv"), QStringLiteral("App"));
    EXPECT_EQ(store->value(QStringLiteral("key")).toString(), QStringLiteral("stored"));
    EXPECT_EQ(store->fileName(), qtPath(root.configHome() / "Orv/App.conf"));
    EXPECT_FALSE(messages.contains(QtWarningMsg, "is not read"));
}

// The values the settings store, as QSettings writes them: read back as
// they were, and the file stays where it is.
TEST(SettingsFiles, EveryKindOfValueTheSettingsStoreIsReadBack)
{
    testsupport::TestRoot root;
    const QDateTime local = QDateTime::currentDateTime();
    const QList<std::pair<QString, QVariant>> values = {
        {QStringLiteral("position"), QPointF(-12.5, 1e300)},
        {QStringLiteral("size"), QSizeF(1280.25, 0)},
        {QStringLiteral("lastAccess"), local},
        {QStringLiteral("utc"), local.toUTC()},
        {QStringLiteral("offset"), QDateTime(local.date(), local.time(), Qt::OffsetFromUTC, -3 * 3600)},
        {QStringLiteral("Group/point"), QPoint(3, 4)},
        {QStringLiteral("Group/rect"), QRect(1, 2, 3, 4)},
        {QStringLiteral("Group/size"), QSize(5, 6)},
        {QStringLiteral("bytes"), QByteArray("@Variant(\0\0\0\n\x7f\xff\xff\xf0)\x01\xff", 20)},
        {QStringLiteral("text"), QString::fromUtf8("@Variant(\\0\\0\\0\\n) and \"quotes\", commas; \xc3\xbcnicode")},
        {QStringLiteral("list"), QStringList{QStringLiteral("@DateTime("), QStringLiteral(" spaced "), QString()}},
        {QStringLiteral("number"), QVariant::fromValue<quint64>(18446744073709551615ull)},
        {QStringLiteral("flag"), true},
    };
    const fs::path file = root.configHome() / "Orv/App.conf";
    {
        QSettings writer(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orv"), QStringLiteral("App"));
        for (const auto& [key, value] : values)
            writer.setValue(key, value);
    }
    const std::string written = testsupport::readBytes(file);
    ASSERT_NE(written.find("@Variant("), std::string::npos) << written;
    ASSERT_NE(written.find("@DateTime("), std::string::npos) << written;
    testsupport::QtMessageCapture messages;
    const auto store = settings::openUserSettings(QStringLiteral("Orv"), QStringLiteral("App"));
    EXPECT_EQ(store->fileName(), qtPath(file));
    for (const auto& [key, value] : values)
        EXPECT_EQ(store->value(key).toString(), value.toString()) << key.toStdString();
    EXPECT_EQ(store->value(QStringLiteral("position")).toPointF(), QPointF(-12.5, 1e300));
    EXPECT_EQ(store->value(QStringLiteral("size")).toSizeF(), QSizeF(1280.25, 0));
    EXPECT_EQ(store->value(QStringLiteral("offset")).toDateTime(), values[4].second.toDateTime());
    EXPECT_FALSE(messages.contains(QtWarningMsg, QStringLiteral("is not read")));
    EXPECT_EQ(testsupport::readBytes(file), written);
}

std::string warnings(const testsupport::QtMessageCapture& messages)
{
    std::string text;
    for (const auto& [type, message] : messages.messages())
        text += message.toStdString() + "\n";
    return text;
}

std::string zeros(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += R"(\0)";
    return text;
}

// A file that asks for more than settings hold, in one stored value however
// it is written: its store starts from the defaults and writes them in the
// file's place, and the file is kept aside whole.
TEST(SettingsFiles, AStoredValueOfAKindTheSettingsDoNotHoldIsKeptAside)
{
    // A list of 2^31 entries: QSettings would ask for 64 GiB.
    const std::string huge = R"(@Variant(\0\0\0\t\x7f\xff\xff\xf0))";
    const struct {
        const char* name;
        std::string value; // of "key" in [General], or a whole file when it begins with '['
    } cases[] = {
        {"a list that asks for 2^31 entries", huge},
        {"a text that asks for 2 GiB", R"(@Variant(\0\0\0\n\x7f\xff\xff\xf0))"},
        {"a list of texts", R"(@Variant(\0\0\0\v\0\0\0\x1\0\0\0\x2\0\x61))"},
        {"a point cut short", R"(@Variant(\0\0\0\x1a?\xf0\0\0))"},
        {"a point with more behind it", R"(@Variant(\0\0\0\x1a)" + zeros(17) + ")"},
        {"a date in a time zone", R"(@DateTime(\0\0\0\x10)" + zeros(13) + R"(\x3)" + zeros(4) + ")"},
        {"its marker written as escapes", R"(\x40V\141riant(\0\0\0\t\x7f\xff\xff\xf0))"},
        {"its marker in quotes and with a skipped character", R"("@Var"i\qant(\0\0\0\t\x7f\xff\xff\xf0))"},
        {"its marker carried over a line end", R"(@Vari\)" "\n" R"(ant(\0\0\0\t\x7f\xff\xff\xf0))"},
        {"in a list", "a, " + huge},
        {"in a group", "[General]\nother=1\n[Group]\nkey=" + huge + "\n"},
        // The decoder of the value's text drops a byte order mark at its start.
        {"a byte order mark before its marker", "\xef\xbb\xbf" + huge},
    };
    // One home for all: QSettings keeps the user's folder it saw first.
    testsupport::TestRoot root;
    const fs::path file = root.configHome() / "Orv/App.conf";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file.string() + ".refused");
        const std::string text = c.value.rfind('[', 0) == 0 ? c.value : "[General]\nkey=" + c.value + "\nother=1\n";
        testsupport::writeBytes(file, text);
        testsupport::QtMessageCapture messages;
        {
            const auto store = settings::openUserSettings(QStringLiteral("Orv"), QStringLiteral("App"));
            EXPECT_EQ(store->fileName(), qtPath(file)) << warnings(messages);
            EXPECT_FALSE(store->contains(QStringLiteral("other")));
            store->setValue(QStringLiteral("key"), QStringLiteral("afresh"));
        }
        EXPECT_TRUE(messages.contains(QtWarningMsg, "Settings file " + qtPath(file) +
                                                        " is not read: it holds a stored value of a kind the settings "
                                                        "do not hold - it is kept as " +
                                                        qtPath(file) + ".refused and the defaults are used"));
        EXPECT_EQ(testsupport::readBytes(file.string() + ".refused"), text);
        EXPECT_EQ(QSettings(qtPath(file), QSettings::IniFormat).value(QStringLiteral("key")),
                  QVariant(QStringLiteral("afresh")));
    }
}

// A file of any size is not read; a file kept aside earlier stays.
TEST(SettingsFiles, AFileLargerThanSettingsAreIsKeptAsideUnread)
{
    testsupport::TestRoot root;
    const fs::path file = root.configHome() / "Orv/App.conf";
    testsupport::writeBytes(file, "[General]\nkey=1\n");
    fs::resize_file(file, std::uintmax_t{1} << 30); // sparse: nothing more is written to the disk
    testsupport::writeBytes(file.string() + ".refused", "kept before");
    testsupport::QtMessageCapture messages;
    const auto store = settings::openUserSettings(QStringLiteral("Orv"), QStringLiteral("App"));
    EXPECT_FALSE(store->contains(QStringLiteral("key")));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Settings file " + qtPath(file) +
                                                    " is not read: it is 1073741824 bytes, more than the 4194304 a "
                                                    "settings file may hold - it is kept as " +
                                                    qtPath(file) + ".refused-2 and the defaults are used"));
    EXPECT_EQ(fs::file_size(file.string() + ".refused-2"), std::uintmax_t{1} << 30);
    EXPECT_EQ(testsupport::readBytes(file.string() + ".refused"), "kept before");
}

// The machine's files are only read: a refused one stays where it is.
TEST(SettingsFiles, ARefusedSystemWideFileIsLeftAndItsStoreStandsIn)
{
    testsupport::TestRoot root;
    root.setEnv("XDG_CONFIG_DIRS", (root.path() / "system").string());
    const fs::path file = root.path() / "system/Orv.conf";
    const std::string text = "[General]\nkey=" + std::string(R"(@Variant(\0\0\0\t\x7f\xff\xff\xf0))") + "\n";
    testsupport::writeBytes(file, text);
    ASSERT_EQ(settings::userScopeFiles(QStringLiteral("Orv"), QStringLiteral("App")).last(), qtPath(file));
    testsupport::QtMessageCapture messages;
    const auto store = settings::openUserSettings(QStringLiteral("Orv"), QStringLiteral("App"));
    EXPECT_NE(store->fileName(), qtPath(root.configHome() / "Orv/App.conf"));
    EXPECT_FALSE(store->contains(QStringLiteral("key")));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Settings file " + qtPath(file) +
                                                    " is not read: it holds a stored value of a kind the settings do "
                                                    "not hold - the defaults are used and the file is left as it is"));
    EXPECT_EQ(testsupport::readBytes(file), text);
}

// The installation's record below the machine-wide folder, as every user's
// applications read it, with one stored value of a kind the settings do not
// hold (a rectangle as a data stream).
const std::string kMachineFile =
    "[General]\nInstallPath=/opt/Orv/bin\ncurrentLanguage=2\n"
    "[Installation]\nHDRLumoPath=/opt/Orv/bin/hdrlumo\n"
    "windowArea=@Variant(\\0\\0\\0\\x13\\0\\0\\0\\x1\\0\\0\\0\\x2\\0\\0\\0\\x3\\0\\0\\0\\x4)\n"
    "[Locations]\n0_Path=/opt/Host/Plug-ins\n0_Name=Host\n";

// The file with about one bit in 250 flipped, the same for each seed.
std::string mutated(const std::string& text, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::string bytes = text;
    for (char& byte : bytes)
        for (int bit = 0; bit < 8; ++bit)
            if (random() % 250 == 0)
                byte = char(byte ^ (1 << bit));
    return bytes;
}

// The machine's file is only read, however damaged: it stays byte for byte
// where it is, nothing is put beside it, and a refused one's store stands in.
TEST(SettingsFiles, AMachineWideFileStaysInPlaceHoweverDamaged)
{
    testsupport::TestRoot root;
    const fs::path file = root.machineRoot() / "Orv/Vel Zuradezudi 7.conf";
    std::vector<std::pair<std::string, std::string>> cases = {{"a rectangle as a data stream", kMachineFile}};
    for (std::uint32_t seed = 1; seed <= 100; ++seed)
        cases.emplace_back("mutated with seed " + std::to_string(seed), mutated(kMachineFile, seed));
    int refused = 0;
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        testsupport::writeBytes(file, text);
        testsupport::QtMessageCapture messages;
        {
            const auto store = settings::openSettingsFile(qtPath(file), QSettings::IniFormat);
            (void)store->allKeys();
            if (messages.contains(QtWarningMsg, "Settings file " + qtPath(file) + " is not read")) {
                ++refused;
                EXPECT_NE(store->fileName(), qtPath(file));
                EXPECT_TRUE(messages.contains(QtWarningMsg, "the defaults are used and the file is left as it is"))
                    << warnings(messages);
            }
        }
        EXPECT_EQ(testsupport::readBytes(file), text);
        std::vector<fs::path> beside;
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            beside.push_back(entry.path());
        EXPECT_EQ(beside, std::vector<fs::path>{file});
    }
    // The damage the stored value stands for is seen in most of them.
    EXPECT_GT(refused, 50);
}

} // namespace
