// Settings stores whose file is a FIFO or a device: refused at once with a
// warning, read as empty, and the file left as it was.
#include <settings/SettingsFiles.h>

#include <testsupport/ChildProcess.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>

#include <QSettings>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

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

} // namespace
