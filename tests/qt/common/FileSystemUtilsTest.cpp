#include "testsupport/QtMessageCapture.h"

#include <common/FileSystemUtils.h>

#include <QDir>
#include <gtest/gtest.h>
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

} // namespace
