/*
 * Builds old profile databases by hand, has them converted through the controller and compares
 * what the controller reads back afterwards. The import tests share one path: the old file is
 * written first, the conversion is started and waited for, and then the profiles are read. What
 * was found or could not be read is checked in the log. The last test opens no database and
 * compares records only.
 */
#include "DbFixture.h"

#include "common/db/DbMigration.h"

using namespace dbtest;
using common::db::ApplicationType;

namespace {

class Migration : public DbFixture {
protected:
    fs::path oldFolder() const { return root.dataHome() / "Orv" / "Vel Zuradezudi 6" / "Vel 6 Quell"; }
    // The text is split at every semicolon, so no statement may hold one inside a literal.
    // ASSERT_TRUE leaves only this helper: after a failed statement the calling test goes on,
    // already marked as failed.
    void writeOldFile(const QString& createAndFill)
    {
        fs::create_directories(oldFolder());
        Peek peek(oldFolder() / "profiles.sqlite");
        for (const QString& statement : createAndFill.split(';', Qt::SkipEmptyParts))
            ASSERT_TRUE(peek.exec(statement)) << statement.toStdString();
    }
    // Returns how often the callback ran, which is 1 after an import of three rows and 0 when
    // there was nothing to import.
    int import(const QList<int>& categoryIds)
    {
        int done = 0;
        common::db::convertVel6QuellProfilesToVel7(controller(), &receiver,
                                                   QString::fromStdString(oldFolder().string()), categoryIds,
                                                   [&] { ++done; });
        // Every addProfile has run and posted its reply once a later waiting call returns.
        controller().presetNames(ApplicationType::Quell, false);
        // The callback holds the local done by reference, so the posted reply has to run here,
        // before the function returns.
        QCoreApplication::processEvents();
        return done;
    }
    // A reply without a value becomes an empty vector, so an empty result alone does not tell a
    // failed read from a table without rows.
    std::vector<common::db::profile::Data> profiles()
    {
        Reply<std::optional<std::vector<common::db::profile::Data>>> reply;
        controller().profiles(&reply.receiver, reply.byRvalue());
        return reply.get().value_or(std::vector<common::db::profile::Data>{});
    }
    QObject receiver;
};

TEST_F(Migration, ImportsEveryOldProfileInOrderAndCallsBackOnce)
{
    writeOldFile("CREATE TABLE profiles (path TEXT, isFavorite BOOLEAN, additionTime INTEGER, lastUseTime INTEGER);"
                 "INSERT INTO profiles VALUES ('/old/a', 1, 1600000000000, 1600000000500);"
                 "INSERT INTO profiles VALUES ('/old/b', 0, 1600000001000, 1600000001500);"
                 "INSERT INTO profiles VALUES ('/old/c', 0, '1600000002000', 1600000002500)");
    // The leading space belongs to the stored name; without it the lookup would search for another
    // category.
    const int all = controller().categoryId(ApplicationType::Quell, " All Personal").value();
    const int custom = controller().categoryId(ApplicationType::Quell, "Custom").value();

    EXPECT_EQ(import({all, custom}), 1);
    const auto rows = profiles();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].path, "/old/a");
    EXPECT_TRUE(rows[0].isFavorite);
    EXPECT_EQ(rows[0].additionTime, QDateTime::fromMSecsSinceEpoch(1600000000000));
    // This time was inserted as quoted text. The INTEGER affinity of the column turns it into a
    // number, and the date must be that of 1600000002000 ms.
    EXPECT_EQ(rows[2].additionTime, QDateTime::fromMSecsSinceEpoch(1600000002000));
    EXPECT_EQ(rows[2].categoryIds, (QList<int>{all, custom}));
    EXPECT_TRUE(messages.contains(QtInfoMsg, "About to import 3 profiles from Vel6"));

    // A second import reuses the connection and imports again.
    EXPECT_EQ(import({all}), 1);
    // Paths already present are not skipped: 3 rows from the first import and 3 from the second
    // make 6.
    EXPECT_EQ(profiles().size(), 6u);
}

TEST_F(Migration, WithoutAnOldFileNothingIsImportedAndNoCallbackRuns)
{
    EXPECT_EQ(import({}), 0);
    EXPECT_TRUE(messages.contains(QtInfoMsg, "No vel6 quell DB found in "));
    EXPECT_TRUE(profiles().empty());
}

TEST_F(Migration, AnOldFileWithoutTheProfileTableIsReportedWithoutCrashing)
{
    writeOldFile("CREATE TABLE other (x INTEGER)");
    EXPECT_EQ(import({}), 0);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Unable to read the vel6 quell profiles: "));
    EXPECT_TRUE(profiles().empty());
}

TEST_F(Migration, AnEmptyOldTableImportsNothing)
{
    writeOldFile("CREATE TABLE profiles (path TEXT, isFavorite BOOLEAN, additionTime INTEGER, lastUseTime INTEGER)");
    // Zero rows are announced in the log but bring no callback, so a caller cannot rely on it to
    // learn that the import is over.
    EXPECT_EQ(import({}), 0);
    EXPECT_TRUE(messages.contains(QtInfoMsg, "About to import 0 profiles from Vel6"));
}

TEST(RowEquality, ComparesWhatTheListModelsShow)
{
    using common::db::filter::BasicInfo;
    using common::db::filter::PresetInfo;
    using common::db::profile::Data;
    // The order of the categories counts for a profile: {1, 2} differs from {2, 1}.
    EXPECT_NE((Data{1, "p", false, {}, {}, {1, 2}}), (Data{1, "p", false, {}, {}, {2, 1}}));
    // The ids 1 and 2 are left out of the comparison, while a last value of 3 against 4 makes two
    // records differ.
    EXPECT_EQ((BasicInfo{1, "n", "k", {}, 3}), (BasicInfo{2, "n", "k", {}, 3}));
    EXPECT_NE((BasicInfo{1, "n", "k", {}, 3}), (BasicInfo{1, "n", "k", {}, 4}));
    EXPECT_EQ((PresetInfo{1, "FILTER[k]a", "a", 1, true, false}), (PresetInfo{2, "FILTER[k]a", "a", 2, false, true}));
    // Through QVariant the registered equality holds too.
    EXPECT_EQ(QVariant::fromValue(BasicInfo{1, "n", "k", {}, 3}), QVariant::fromValue(BasicInfo{9, "n", "k", {}, 3}));
}

} // namespace
