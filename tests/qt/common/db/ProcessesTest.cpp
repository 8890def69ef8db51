/*
 * Starts separate writer processes on one shared database file, lets them race, finish or be
 * killed, and then reads the result directly from the file. A writer reports its progress on
 * standard output, which is how a test knows that rows are in before it kills the writer or takes
 * a backup. Tests that use the fixture's own controller close it before they look into the
 * database, so that Peek sees what is on disk. The row counts and the links of each preset then
 * show whether a write was lost or cut in half.
 */
#include "DbFixture.h"

#include "testsupport/TestRoot.h"

#include <QProcess>
#include <csignal>

using namespace dbtest;
using common::db::ApplicationType;

namespace {

class Processes : public DbFixture {
protected:
    // The caller owns the process and has to hold on to it, because destroying a running QProcess
    // kills it. A failed start is recorded but does not stop the test here. The prefix differs
    // from writer to writer, so their rows can be told apart.
    std::unique_ptr<QProcess> startWriter(int count, const QString& prefix)
    {
        auto process = std::make_unique<QProcess>();
        // Only the error output is passed through to the test's own; standard output stays
        // readable for waitForRows.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(DB_WRITER_PATH, {QString::fromStdString(dbFolder().string()),
                                        QString::fromStdString(installFolder().string()), QString::number(count),
                                        prefix});
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }
    // Waits until the writer has reported at least n rows.
    static bool waitForRows(QProcess& process, int n)
    {
        // The output is collected across reads because a report line can arrive in pieces.
        QByteArray output;
        // The 20 seconds apply to each wait for new output, not to the whole loop. The loop also
        // ends with false when the writer exits before it has reported row n.
        while (process.waitForReadyRead(20000)) {
            output += process.readAllStandardOutput();
            // The closing newline makes the number match whole: waiting for 50 is not satisfied by
            // "wrote 500".
            if (output.contains("wrote " + QByteArray::number(n) + "\n"))
                return true;
        }
        return false;
    }
    // The presets of the writers, each of which must have both of its links.
    static void expectWholePresets(Peek& peek, int expected)
    {
        EXPECT_EQ(peek.scalar("SELECT COUNT(*) FROM Presets WHERE applicationId = 6").toInt(), expected);
        // Counts the presets whose number of links is not exactly two, so a missing link and a
        // surplus one both show up.
        EXPECT_EQ(peek.scalar("SELECT COUNT(*) FROM Presets WHERE applicationId = 6 AND "
                              "(SELECT COUNT(*) FROM CategoriesPresets WHERE presetId = Presets.id) != 2")
                      .toInt(),
                  0);
    }
};

TEST_F(Processes, TwoApplicationsWritingAtOnceLoseNoWrite)
{
    controller().removeCategory(-1); // the file exists before both start
    closeController();
    // Both writers are started before either is waited for; otherwise they would run one after the
    // other. With 150 rows each, a single lost write leaves fewer than 300.
    auto first = startWriter(150, "first ");
    auto second = startWriter(150, "second ");
    ASSERT_TRUE(first->waitForFinished(120000));
    ASSERT_TRUE(second->waitForFinished(120000));
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_EQ(second->exitCode(), 0);

    Peek peek(userFile());
    expectWholePresets(peek, 300);
}

struct TogetherCase {
    const char* name;
    bool damaged; // a damaged file lies there, else none
};

class StartingTogether : public Processes, public ::testing::WithParamInterface<TogetherCase> {};

TEST_P(StartingTogether, FourApplicationsEndWithOneGoodDatabaseAndLoseNoWrite)
{
    // 8192 bytes of 'x' lack the header of an SQLite file, so this cannot be opened as a database.
    const std::string garbage(8192, 'x');
    // The races are in the copy and the repair: several rounds give them their chances.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Clearing the folder makes the backup counts below belong to this round alone.
        fs::remove_all(dbFolder());
        if (GetParam().damaged)
            testsupport::writeBytes(userFile(), garbage);
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int i = 0; i < 4; ++i)
            writers.push_back(startWriter(2, QString("round %1 writer %2 ").arg(round).arg(i)));
        for (auto& writer : writers) {
            ASSERT_TRUE(writer->waitForFinished(120000));
            EXPECT_EQ(writer->exitCode(), 0) << "a writer found no good database";
        }
        // Only the database and the backup folder may remain; a leftover "data.db-journal", for
        // example, fails the round.
        for (const auto& entry : fs::directory_iterator(dbFolder())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "data.db" || name == "dbBackups") << "left behind: " << name;
        }
        ASSERT_TRUE(fs::is_regular_file(userFile()));
        EXPECT_GT(fs::file_size(userFile()), 0u);
        EXPECT_EQ(backupCount(".cbak"), GetParam().damaged ? 1 : 0) << "the damaged file is kept once";
        // Started within one second, each still keeps a backup of its own.
        EXPECT_EQ(backupCount(".bak"), 4);
        Peek peek(userFile());
        EXPECT_EQ(peek.scalar("PRAGMA quick_check").toString(), "ok");
        expectWholePresets(peek, 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, StartingTogether,
                         ::testing::Values(TogetherCase{"FirstStart", false}, TogetherCase{"DamagedFile", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Processes, AWriterKilledMidWayLeavesADatabaseThatOpensAndPassesItsCheck)
{
    controller().removeCategory(-1);
    closeController();
    // A million rows keep the writer busy until it is killed.
    auto writer = startWriter(1000000, "killed ");
    ASSERT_TRUE(waitForRows(*writer, 50));
    ::kill(static_cast<pid_t>(writer->processId()), SIGKILL);
    writer->waitForFinished();
    // Drops the backups made so far, so the counts below show only what the next opening does: one
    // ordinary backup and no file set aside as damaged.
    fs::remove_all(backupFolder());

    Reply<bool> opened;
    controller().isOpened(&opened.receiver, opened.byValue());
    EXPECT_TRUE(opened.get());
    EXPECT_EQ(backupCount(".bak"), 1);
    EXPECT_EQ(backupCount(".cbak"), 0);
    closeController();
    Peek peek(userFile());
    EXPECT_EQ(peek.scalar("PRAGMA quick_check").toString(), "ok");
    // How far the writer got beyond the 50 reported rows is not known, so the count found is
    // itself passed on, and the check of the links is what matters in expectWholePresets.
    const int rows = peek.scalar("SELECT COUNT(*) FROM Presets WHERE applicationId = 6").toInt();
    EXPECT_GE(rows, 50);
    expectWholePresets(peek, rows);
}

TEST_F(Processes, ABackupTakenWhileAnotherApplicationWritesIsConsistent)
{
    controller().removeCategory(-1);
    closeController();
    fs::remove_all(backupFolder());
    auto writer = startWriter(1000000, "busy ");
    ASSERT_TRUE(waitForRows(*writer, 50));
    fs::remove_all(backupFolder()); // the writer's own start made one
    controller().removeCategory(-1); // this start backs the file up mid-write
    writer->kill();
    writer->waitForFinished();
    closeController();

    // Has to be fatal: with an empty folder the loop below would check nothing and still pass.
    ASSERT_EQ(backupCount(".bak"), 1);
    for (const auto& entry : fs::directory_iterator(backupFolder())) {
        Peek peek(entry.path());
        EXPECT_EQ(peek.scalar("PRAGMA quick_check").toString(), "ok");
        const int rows = peek.scalar("SELECT COUNT(*) FROM Presets WHERE applicationId = 6").toInt();
        // The 50 rows were reported before the backup began, so it must contain them.
        EXPECT_GE(rows, 50);
        expectWholePresets(peek, rows);
    }
}

} // namespace
