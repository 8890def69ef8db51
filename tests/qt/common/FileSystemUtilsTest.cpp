/*
 * Checks that a standard folder is created or replaced by the home folder, and that a whole file
 * is read only under set conditions. A TestRoot comes first in each test, and the files written
 * below it decide the outcome. In the folder tests the message capture starts after that setup and
 * before the call under test, whose messages are then looked up.
 */
#include "testsupport/QtMessageCapture.h"

#include <common/FileSystemUtils.h>

#include <QDir>
#include <gtest/gtest.h>
#include <testsupport/ChildProcess.h>
#include <testsupport/TestRoot.h>

namespace {

using testsupport::QtMessageCapture;

QString qt(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

TEST(FileSystemUtilsTest, MissingStandardFolderIsCreated)
{
    testsupport::TestRoot root;
    const auto pictures = root.path() / "media/My Pictures";
    // On Linux, Qt takes the pictures location from this file, so it must be written before the
    // call. The quotes hold a path with a blank in it.
    testsupport::writeBytes(root.configHome() / "user-dirs.dirs", "XDG_PICTURES_DIR=\"" + pictures.string() + "\"\n");
    QtMessageCapture messages;

    const QDir dir = common::FileSystemUtils::tryToGetOrCreateStandardDir(QStandardPaths::PicturesLocation);

    EXPECT_EQ(dir.absolutePath(), qt(pictures));
    EXPECT_TRUE(std::filesystem::is_directory(pictures));
    EXPECT_TRUE(messages.contains(QtInfoMsg, QStringLiteral("Got location: ") + qt(pictures)));
}

TEST(FileSystemUtilsTest, FolderThatCannotBeMadeGivesTheHomeFolder)
{
    testsupport::TestRoot root;
    // A file stands where a parent folder would have to be.
    testsupport::writeBytes(root.path() / "blocked", "");
    const auto pictures = root.path() / "blocked/Pictures";
    testsupport::writeBytes(root.configHome() / "user-dirs.dirs", "XDG_PICTURES_DIR=\"" + pictures.string() + "\"\n");
    QtMessageCapture messages;

    const QDir dir = common::FileSystemUtils::tryToGetOrCreateStandardDir(QStandardPaths::PicturesLocation);

    EXPECT_EQ(dir.absolutePath(), qt(root.home()));
    EXPECT_TRUE(messages.contains(QtWarningMsg, QStringLiteral("Cannot make path to the location")));
}

// Only a regular file within the size is read; anything else is refused at
// once with the reason.
TEST(FileSystemUtilsTest, ReadWholeFileReadsOnlyRegularFilesWithinTheSize)
{
    testsupport::TestRoot root;
    // The length is given because a plain literal would end at the zero byte and leave only "a".
    testsupport::writeBytes(root.path() / "small", std::string("a\0b", 3));
    // One byte more than the limit of 64 passed below.
    testsupport::writeBytes(root.path() / "big", std::string(65, 'x'));
    testsupport::NamedPipe pipe(root.path() / "pipe");
    const struct {
        std::filesystem::path path;
        const char* reason; // none: read
    } cases[] = {
        {root.path() / "small", nullptr},      {root.path() / "big", "file too large"},
        {root.path() / "missing", "No such file"}, {root.path(), "not a regular file"},
        {"/dev/zero", "not a regular file"},   {pipe.path(), "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::optional<QByteArray> content;
        QString error;
        // Opening a pipe with no writer can block, and /dev/zero never ends, so the call runs
        // under a time limit.
        ASSERT_TRUE(pipe.returnsWithin(10, [&] { content = common::FileSystemUtils::readWholeFile(qt(c.path), 64, error); }))
            << "blocked";
        if (!c.reason) {
            // An empty optional never equals a value, so this also fails when nothing was read.
            EXPECT_EQ(content, QByteArray("a\0b", 3));
            continue;
        }
        EXPECT_FALSE(content);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
}

} // namespace
