#include "DbFixture.h"

#include "testsupport/TestRoot.h"

#include <QDateTime>

using namespace dbtest;
using common::db::ApplicationType;

namespace {

class Opening : public DbFixture {};

TEST_F(Opening, FirstStartCopiesTheShippedFileOpensItAndMakesOneBackup)
{
    // A waiting call made right after construction sees the opened file.
    EXPECT_EQ(controller().categoryId(ApplicationType::Quell, " All Personal").has_value(), true);
    Reply<bool> opened;
    controller().isOpened(&opened.receiver, opened.byValue());
    EXPECT_TRUE(opened.get());
    EXPECT_TRUE(fs::exists(userFile()));
    EXPECT_EQ(backupCount(".bak"), 1);
    EXPECT_EQ(backupCount(".cbak"), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Opening, ForeignKeysAreEnforcedOnTheConnection)
{
    common::db::preset::Data preset;
    preset.name = "Linked to nothing";
    preset.categoryIds = {999999};
    // The link is refused, and the preset row goes with it.
    EXPECT_FALSE(controller().addPreset(preset, ApplicationType::Tamber).has_value());
    EXPECT_TRUE(controller().presetNames(ApplicationType::Tamber, false).empty());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Failed to execute SQL transaction: "));
}

TEST_F(Opening, WithoutAnyFileEveryOperationYieldsItsFallback)
{
    fs::remove(installFolder() / "data.db");
    auto& db = controller();

    Reply<bool> opened;
    db.isOpened(&opened.receiver, opened.byValue());
    EXPECT_FALSE(opened.get());
    Reply<std::optional<std::vector<common::db::category::Data>>> categories;
    db.categories(ApplicationType::Quell, &categories.receiver, categories.byRvalue());
    EXPECT_FALSE(categories.get().has_value());
    EXPECT_FALSE(db.createCategory(ApplicationType::Quell, "A", false).has_value());
    EXPECT_FALSE(db.removeCategory(1));
    EXPECT_TRUE(db.presetNames(ApplicationType::Quell, false).empty());
    EXPECT_FALSE(db.beginTransaction());

    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Unable to find a database file."));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "DB begin transaction failed: "));
    EXPECT_TRUE(fs::exists(dbFolder()));
    EXPECT_FALSE(fs::exists(userFile()));
    EXPECT_FALSE(fs::exists(backupFolder()));
}

TEST_F(Opening, AFailedFirstCopyLeavesNoEmptyFileAndTheNextStartCopiesAgain)
{
    // An installation copy that cannot be read (a folder in its place).
    fs::rename(installFolder() / "data.db", root.path() / "shipped.db");
    fs::create_directories(installFolder() / "data.db");
    {
        auto db = makeController();
        EXPECT_FALSE(db->categoryId(ApplicationType::Quell, "Custom").has_value());
    }
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Unable to copy the database file"));
    EXPECT_FALSE(fs::exists(userFile()));

    fs::remove_all(installFolder() / "data.db");
    fs::rename(root.path() / "shipped.db", installFolder() / "data.db");
    EXPECT_TRUE(controller().categoryId(ApplicationType::Quell, "Custom").has_value());
}

TEST_F(Opening, ADamagedFileIsKeptClosedAndCopiedIntoTheDamagedSeries)
{
    const std::string garbage(8192, 'x');
    testsupport::writeBytes(userFile(), garbage);

    Reply<bool> opened;
    controller().isOpened(&opened.receiver, opened.byValue());
    EXPECT_FALSE(opened.get());
    EXPECT_FALSE(controller().removeCategory(1));

    EXPECT_EQ(testsupport::readBytes(userFile()), garbage) << "the damaged file must stay as it was";
    ASSERT_EQ(backupCount(".cbak"), 1);
    EXPECT_EQ(backupCount(".bak"), 0);
    for (const auto& entry : fs::directory_iterator(backupFolder()))
        EXPECT_EQ(testsupport::readBytes(entry.path()), garbage);
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Execution of PRAGMA quick_check wasn't successful: ") ||
                messages.contains(QtCriticalMsg, "Database quick check failed: "));
}

struct RotationCase {
    int bakBefore;
    int cbakBefore;
    int bakAfter;
};

class BackupRotation : public DbFixture, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(BackupRotation, DeletesOnlyTheOldestOfAFullSeries)
{
    const auto param = GetParam();
    fs::create_directories(backupFolder());
    for (int i = 0; i < param.bakBefore; ++i)
        testsupport::writeBytes(backupFolder() / ("data.db_2000010" + std::to_string(i) + "_000000.bak"), "old");
    for (int i = 0; i < param.cbakBefore; ++i)
        testsupport::writeBytes(backupFolder() / ("data.db_2000010" + std::to_string(i) + "_000000.cbak"), "old");

    controller().removeCategory(-1);

    EXPECT_EQ(backupCount(".bak"), param.bakAfter);
    EXPECT_EQ(backupCount(".cbak"), param.cbakBefore);
    if (param.bakBefore >= 10) {
        EXPECT_FALSE(fs::exists(backupFolder() / "data.db_20000100_000000.bak"));
    }
}

INSTANTIATE_TEST_SUITE_P(Series, BackupRotation,
                         ::testing::Values(RotationCase{0, 0, 1}, RotationCase{9, 3, 10}, RotationCase{10, 3, 10},
                                           RotationCase{11, 0, 11}));

TEST_F(Opening, ABackupNameTakenInTheSameSecondIsReportedAndNotOverwritten)
{
    fs::create_directories(backupFolder());
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 3; ++s) {
        const std::string name =
            "data.db_" + now.addSecs(s).toString("yyyyMMdd_HHmmss").toStdString() + ".bak";
        testsupport::writeBytes(backupFolder() / name, "taken");
    }
    controller().removeCategory(-1);
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Database backup creation failed."));
    EXPECT_EQ(backupCount(".bak"), 3);
    for (const auto& entry : fs::directory_iterator(backupFolder()))
        EXPECT_EQ(testsupport::readBytes(entry.path()), "taken");
}

TEST_F(Opening, ABackupThatCannotBeMadeLeavesAFullSeriesWhole)
{
    fs::create_directories(backupFolder());
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 3; ++s) { // every name the opening may take
        const std::string stamp = now.addSecs(s).toString("yyyyMMdd_HHmmss").toStdString();
        testsupport::writeBytes(backupFolder() / ("data.db_" + stamp + ".bak"), "taken");
    }
    for (int i = 0; i < 7; ++i)
        testsupport::writeBytes(backupFolder() / ("data.db_2000010" + std::to_string(i) + "_000000.bak"), "old");
    controller().removeCategory(-1);
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Database backup creation failed."));
    EXPECT_EQ(backupCount(".bak"), 10);
    EXPECT_TRUE(fs::exists(backupFolder() / "data.db_20000100_000000.bak"));
}

TEST_F(Opening, TheBackupIsAnOpenableCopyOfTheDatabase)
{
    controller().createCategory(ApplicationType::Tamber, "Before backup", false);
    closeController();
    fs::remove_all(backupFolder());
    controller().removeCategory(-1); // second start: its backup holds the category
    closeController();
    int found = 0;
    for (const auto& entry : fs::directory_iterator(backupFolder())) {
        Peek peek(entry.path());
        if (peek.scalar("SELECT COUNT(*) FROM Categories WHERE name = 'Before backup'").toInt() == 1)
            ++found;
        EXPECT_EQ(peek.scalar("PRAGMA quick_check").toString(), "ok");
    }
    EXPECT_EQ(found, 1);
}

} // namespace
