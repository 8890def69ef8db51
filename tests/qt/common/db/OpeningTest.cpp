/*
 * Puts the user's file, the installed copy and the backup folder into a chosen state, starts a
 * controller on them and checks what it opened, restored, kept and logged. The state has to be
 * laid out before the start it is meant for; closing the controller ends one run, and the next use
 * begins another. A Peek is a second connection to a file, used to read rows directly and to hold
 * locks against the controller. Where only names and counts of backups matter, small text files
 * take their place.
 */
#include "DbFixture.h"

#include "testsupport/TestRoot.h"

#include <QDateTime>
#include <algorithm>
#include <cstddef>
#include <fcntl.h>
#include <future>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    // An ordinary start adds to the .bak series. The .cbak series is for damaged files, so it has
    // to stay empty here.
    EXPECT_EQ(backupCount(".bak"), 1);
    EXPECT_EQ(backupCount(".cbak"), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Opening, ForeignKeysAreEnforcedOnTheConnection)
{
    // SQLite does not enforce foreign keys by default; each connection has to switch them on. A
    // link to the absent category 999999 would otherwise be stored without complaint.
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
    // With neither a user file nor an installed copy there is nothing to open. The calls below
    // must still come back, each with the empty value of its own type: false, no value or an empty
    // set.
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
    // The folder is made before a source is looked for, but a start that finds none leaves no
    // database file and no backup folder in it.
    EXPECT_FALSE(fs::exists(userFile()));
    EXPECT_FALSE(fs::exists(backupFolder()));
}

TEST_F(Opening, AFailedFirstCopyLeavesNoEmptyFileAndTheNextStartCopiesAgain)
{
    // An installation copy that cannot be read (a folder in its place).
    fs::rename(installFolder() / "data.db", root.path() / "shipped.db");
    fs::create_directories(installFolder() / "data.db");
    {
        // The block ends this start before the installed copy is put back, so that controller()
        // below makes a new one.
        auto db = makeController();
        EXPECT_FALSE(db->categoryId(ApplicationType::Quell, "Custom").has_value());
    }
    // The source exists but cannot be read as a file, hence this message and not the one about
    // finding no database file.
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Unable to copy the database file"));
    EXPECT_FALSE(fs::exists(userFile()));

    fs::remove_all(installFolder() / "data.db");
    fs::rename(root.path() / "shipped.db", installFolder() / "data.db");
    EXPECT_TRUE(controller().categoryId(ApplicationType::Quell, "Custom").has_value());
}

TEST_F(Opening, ADamagedFileWithNothingToReplaceItStaysClosedAndIsKeptOnce)
{
    const std::string garbage(8192, 'x');
    testsupport::writeBytes(userFile(), garbage);
    fs::remove(installFolder() / "data.db");

    // Both starts meet the same bytes. The second has to recognise them as already kept, or the
    // damaged series would grow with each start.
    for (int start = 0; start < 2; ++start) {
        if (start > 0) {
            // The second start's backup would get a name of its own.
            const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss");
            // Backup names carry the time to the second. Waiting for the next second rules out
            // that a mere clash of names, and not the recognition of the kept file, holds the
            // count at 1.
            waitUntil([&] { return QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss") != stamp; });
        }
        Reply<bool> opened;
        controller().isOpened(&opened.receiver, opened.byValue());
        EXPECT_FALSE(opened.get());
        EXPECT_FALSE(controller().removeCategory(1));
        EXPECT_FALSE(controller().restoration().has_value());
        closeController();
    }

    EXPECT_EQ(testsupport::readBytes(userFile()), garbage) << "the damaged file must stay as it was";
    ASSERT_EQ(backupCount(".cbak"), 1) << "one file is kept once, however often it is found";
    EXPECT_EQ(backupCount(".bak"), 0);
    for (const auto& entry : fs::directory_iterator(backupFolder()))
        EXPECT_EQ(testsupport::readBytes(entry.path()), garbage);
    // Either message will do: SQLite may refuse to run the check on such a file, or run it and
    // report a failure.
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Execution of PRAGMA quick_check wasn't successful: ") ||
                messages.contains(QtCriticalMsg, "Database quick check failed: "));
}

// What can lie in place of the database file.
enum class InPlace { Garbage, Empty, Tableless, Sparse, Fifo };

// Makes the parent folder too, so that it can serve for the user's file before the first start and
// for a backup alike.
void putInPlace(InPlace kind, const fs::path& file)
{
    fs::create_directories(file.parent_path());
    switch (kind) {
    case InPlace::Garbage:
        testsupport::writeBytes(file, std::string(8192, 'x'));
        break;
    case InPlace::Empty:
        testsupport::writeBytes(file, "");
        break;
    case InPlace::Tableless: {
        Peek peek(file);
        peek.exec("PRAGMA user_version = 7"); // a valid database without a table
        break;
    }
    case InPlace::Sparse: // a few bytes of data in a large, mostly unwritten file
        testsupport::writeBytes(file, std::string(4096, 'x'));
        // The length grows from 4096 bytes to 16 << 20 = 16777216 without writing the rest, which
        // a file system with sparse files leaves unallocated.
        fs::resize_file(file, 16 << 20);
        break;
    // Opening a FIFO for reading blocks until a writer comes, so an opening that does not look at
    // the kind of file first would hang on it.
    case InPlace::Fifo:
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        break;
    }
}

// Gives the space a file takes and not its length. Here st_blocks counts units of 512 bytes, so 8
// blocks are 4096 bytes even if the file is 16 MiB long. A failed stat yields 0.
std::uintmax_t allocatedBytes(const fs::path& file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? static_cast<std::uintmax_t>(info.st_blocks) * 512 : 0;
}

struct DamageCase {
    const char* name;
    InPlace kind;
    bool kept; // a regular file is kept in the damaged series; a FIFO is not a file to keep
};

class DamagedFile : public DbFixture, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsKeptAsItWasAndReplacedByTheInstalledCopy)
{
    const auto param = GetParam();
    putInPlace(param.kind, userFile());
    // Reading the FIFO here would block the test itself, so its earlier content is left empty and
    // is not compared later.
    const std::string before = param.kind == InPlace::Fifo ? std::string() : testsupport::readBytes(userFile());

    Reply<bool> opened;
    controller().isOpened(&opened.receiver, opened.byValue());
    // Polling with a limit, where get would wait for the reply, turns a blocked opening into a
    // failed assertion.
    const bool replied = waitUntil([&] { return opened.value.has_value(); });
    // If the FIFO is still there, the opening may be stuck reading it. O_NONBLOCK makes the open
    // fail at once when there is no reader, so this step cannot block in turn; when there is one,
    // opening and closing the write end releases it.
    if (fs::is_fifo(userFile())) {
        // A reader blocked on the FIFO gets its end of file, or the test would never end.
        const int writer = ::open(userFile().c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    // Asserted only after the release above, because leaving the test earlier would leave a
    // blocked reader behind.
    ASSERT_TRUE(replied) << "the opening blocked";
    EXPECT_TRUE(*opened.value);
    EXPECT_TRUE(fs::is_regular_file(userFile()));
    EXPECT_TRUE(controller().categoryId(ApplicationType::Quell, "Custom").has_value()) << "the shipped rows";

    const auto restoration = controller().restoration();
    ASSERT_TRUE(restoration.has_value());
    // No backup exists in these cases, so the installed copy is the only source left.
    EXPECT_EQ(restoration->source, common::db::Restoration::Source::InstallationCopy);
    EXPECT_EQ(restoration->from.toStdString(), (installFolder() / "data.db").string());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "was replaced by"));

    ASSERT_EQ(backupCount(".cbak"), param.kept ? 1 : 0);
    // The path of the kept file is empty exactly when nothing was kept, which among these cases is
    // the FIFO.
    EXPECT_EQ(restoration->damagedCopy.isEmpty(), !param.kept);
    if (param.kept) {
        const fs::path kept = restoration->damagedCopy.toStdString();
        EXPECT_EQ(kept.parent_path(), backupFolder());
        EXPECT_EQ(testsupport::readBytes(kept), before);
        // The limit is 1048576 bytes. For the sparse file, a copy that writes out the unallocated
        // part would take about 16777216 bytes and fail here, while a rename or a link keeps the
        // allocation as it was.
        EXPECT_LT(allocatedBytes(kept), 1u << 20) << "no bytes are copied to keep it";
    }
    // The file put in place is backed up like that of an ordinary start.
    EXPECT_EQ(backupCount(".bak"), 1);
}

INSTANTIATE_TEST_SUITE_P(InPlaceOfTheFile, DamagedFile,
                         ::testing::Values(DamageCase{"Garbage", InPlace::Garbage, true},
                                           DamageCase{"Empty", InPlace::Empty, true},
                                           DamageCase{"Tableless", InPlace::Tableless, true},
                                           DamageCase{"Sparse", InPlace::Sparse, true},
                                           DamageCase{"Fifo", InPlace::Fifo, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// In the case "GXT" the backups 1 and 2 fail their check, so the database comes from backup 0. The
// same start then adds a backup of the restored file, which makes 1 + 1 = 2 sound ones. With ten
// sound backups the newest, 9, is chosen, and the new backup takes the place of the oldest, so
// that 10 remain.
struct RestoreCase {
    const char* name;
    const char* backups; // in name order: G one that passes its check, X garbage, T no tables
    int chosen;          // the backup the database is restored from; -1 for the installed copy
    int soundAfter;      // backups that pass their check afterwards
};

class RestoringFromBackups : public DbFixture, public ::testing::WithParamInterface<RestoreCase> {
protected:
    // Adding 10 keeps two digits for the indexes 0 to 9, so order by name is order by index: 0
    // gives data.db_20000110_000000.bak and 9 gives data.db_20000119_000000.bak.
    static std::string backupName(int index)
    {
        return "data.db_200001" + std::to_string(10 + index) + "_000000.bak";
    }
    // Names a category that exists in one backup only. Finding it after the start proves which
    // backup was restored.
    static QString marker(int index) { return QString("Backup %1").arg(index); }
    void makeBackups(const std::string& kinds)
    {
        fs::create_directories(backupFolder());
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const fs::path file = backupFolder() / backupName(static_cast<int>(i));
            if (kinds[i] == 'G') {
                fs::copy_file(VZ_SEED_DATABASE, file);
                Peek peek(file);
                // The row goes in under applicationId 0, which is the number of
                // ApplicationType::Tamber, the type the test later looks it up with.
                peek.exec("INSERT INTO Categories (name, applicationId, isFavorite, isPersonal, source) VALUES ('" +
                          marker(static_cast<int>(i)) + "', 0, 0, 1, 1)");
            } else {
                putInPlace(kinds[i] == 'X' ? InPlace::Garbage : InPlace::Tableless, file);
            }
        }
    }
    // Counts .bak files that could serve for a restoration. Both conditions are needed: a valid
    // database without tables also answers "ok" to quick_check, and only the count of tables tells
    // it from a usable one.
    int soundBackups()
    {
        int sound = 0;
        for (const auto& entry : fs::directory_iterator(backupFolder())) {
            if (entry.path().extension() != ".bak")
                continue;
            Peek peek(entry.path());
            if (peek.scalar("PRAGMA quick_check").toString() == "ok" &&
                peek.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'").toInt() > 0)
                ++sound;
        }
        return sound;
    }
};

TEST_P(RestoringFromBackups, AnEmptyDatabaseIsReplacedByTheNewestBackupThatPassesItsCheck)
{
    const auto param = GetParam();
    makeBackups(param.backups);
    // The empty file stands for the damage in all cases, so that only the backups differ between
    // them.
    putInPlace(InPlace::Empty, userFile());

    const auto restoration = controller().restoration();
    ASSERT_TRUE(restoration.has_value());
    if (param.chosen < 0) {
        EXPECT_EQ(restoration->source, common::db::Restoration::Source::InstallationCopy);
    } else {
        EXPECT_EQ(restoration->source, common::db::Restoration::Source::Backup);
        EXPECT_EQ(restoration->from.toStdString(), (backupFolder() / backupName(param.chosen)).string());
        EXPECT_TRUE(controller().categoryId(ApplicationType::Tamber, marker(param.chosen)).has_value());
    }
    // Holds for both sources, since a sound backup is a copy of the seed database with one more
    // row.
    EXPECT_TRUE(controller().categoryId(ApplicationType::Quell, "Custom").has_value());
    closeController();
    // The backup of this start is counted as well: "GG" gives 2 + 1 = 3, and no backup at all
    // gives 1. A rotation that dropped backup 0 of "GXT" to keep the garbage would leave 1 and not
    // 2.
    EXPECT_EQ(soundBackups(), param.soundAfter) << "no sound backup is given up for an unsound one";
}

INSTANTIATE_TEST_SUITE_P(Series, RestoringFromBackups,
                         ::testing::Values(RestoreCase{"None", "", -1, 1}, RestoreCase{"TwoSound", "GG", 1, 3},
                                           RestoreCase{"NewerOnesUnsound", "GXT", 0, 2},
                                           RestoreCase{"NoneSound", "XT", -1, 1},
                                           RestoreCase{"FullSeries", "GGGGGGGGGG", 9, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Opening, AFileHeldByAnotherApplicationIsOpenedAndNotTakenForDamaged)
{
    // No category has the id -1, so no row changes. The call is made because it waits, and so
    // returns only when the opening is over.
    controller().removeCategory(-1);
    closeController();
    fs::remove_all(backupFolder());
    const std::string before = testsupport::readBytes(userFile());
    {
        Peek holder(userFile());
        ASSERT_TRUE(holder.exec("BEGIN EXCLUSIVE"));
        // The check waits for the holder, which keeps the file longer than that.
        Reply<bool> opened;
        controller().isOpened(&opened.receiver, opened.byValue());
        // A check that cannot get at the file proves nothing about its content, so the opening
        // goes on with the file as it is.
        EXPECT_TRUE(opened.get());
        holder.exec("COMMIT");
    }
    EXPECT_FALSE(controller().restoration().has_value());
    EXPECT_TRUE(controller().createCategory(ApplicationType::Tamber, "After the holder", false).has_value());
    closeController();
    EXPECT_EQ(backupCount(".cbak"), 0);
    Peek peek(userFile());
    EXPECT_EQ(peek.scalar("SELECT COUNT(*) FROM Categories WHERE name = 'After the holder'").toInt(), 1);
    // One row more than in the seed: the file was neither replaced nor filled twice, and the
    // category made after the wait is in it.
    EXPECT_EQ(peek.scalar("SELECT COUNT(*) FROM Categories").toInt(),
              1 + Peek(VZ_SEED_DATABASE).scalar("SELECT COUNT(*) FROM Categories").toInt());
}

// While another application holds the file, a read gives up after a
// moment with its fallback, a write waits for the holder, and each says
// what waits.
TEST_F(Opening, WhileAnotherApplicationHoldsTheFileAReadGivesUpAndAWriteWaits)
{
    // Opens the file before it is held and stores a row that the read below would find. Its
    // missing value is then the fallback of a read that gave up, and not the answer that there is
    // no such category.
    ASSERT_TRUE(controller().createCategory(ApplicationType::Tamber, "Before the holder", false).has_value());
    const QString held =
        "The database " + QString::fromStdString(userFile().string()) + " is held by another application: \"";
    Peek holder(userFile());
    ASSERT_TRUE(holder.exec("BEGIN EXCLUSIVE"));
    EXPECT_FALSE(controller().categoryId(ApplicationType::Tamber, "Before the holder").has_value());
    EXPECT_TRUE(messages.contains(QtWarningMsg, held + "SELECT"));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "\" waits up to 1000 ms for it"));
    // The wait of 5000 ms belongs to writes. This has to be asked before the write below starts,
    // since that one logs the same text.
    EXPECT_FALSE(messages.contains(QtWarningMsg, "\" waits up to 5000 ms for it"));

    // The write blocks its caller until the holder commits, so it needs a thread of its own while
    // this one watches the log and then lets go.
    auto written = std::async(
        std::launch::async, [&] { return controller().createCategory(ApplicationType::Tamber, "While held", false); });
    // The holder lets go once the write is seen waiting for it.
    EXPECT_TRUE(waitUntil([&] { return messages.contains(QtWarningMsg, "\" waits up to 5000 ms for it"); }));
    EXPECT_TRUE(messages.contains(QtWarningMsg, held + "INSERT"));
    holder.exec("COMMIT");
    // get waits for the other thread, so the row is stored before it is looked up.
    EXPECT_TRUE(written.get().has_value());
    EXPECT_TRUE(controller().categoryId(ApplicationType::Tamber, "While held").has_value());
}

// A launch that cannot be recorded because another application holds the
// file beyond the wait of a write (the insertion waits for a writer, the
// commit for a reader) is lost, and the log says which.
TEST_F(Opening, ALaunchThatCannotBeRecordedWhileTheFileIsHeldIsLogged)
{
    // BEGIN alone takes no lock in SQLite. The SELECT after it takes a shared lock that lasts
    // until COMMIT, which lets a writer insert but stops its commit, whereas BEGIN EXCLUSIVE stops
    // the insertion already.
    const struct {
        const char* name;
        std::vector<QString> hold;
    } cases[] = {
        {"by a writer", {"BEGIN EXCLUSIVE"}},
        {"by a reader", {"BEGIN", "SELECT COUNT(*) FROM Categories"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens the database before the holder takes it, so that what waits below is the recording
        // of the launch and not the opening.
        ASSERT_TRUE(controller().categoryId(ApplicationType::Quell, "Custom").has_value());
        // The log of the first case is still there in the second. Only messages from this index on
        // are searched, or the second case could pass on the message of the first.
        const std::size_t earlier = messages.messages().size();
        {
            Peek holder(userFile());
            for (const QString& statement : c.hold)
                ASSERT_TRUE(holder.exec(statement));
            EXPECT_FALSE(controller().setApplicationLaunched(ApplicationType::Quell));
            holder.exec("COMMIT");
        }
        const auto logged = messages.messages();
        EXPECT_TRUE(std::any_of(logged.begin() + std::ptrdiff_t(earlier), logged.end(), [](const auto& message) {
            return message.first == QtWarningMsg &&
                   message.second == "The launch of application 5 was not recorded in LaunchedApplications";
        }));
        closeController();
        // Quell has the number 5 in the log and in the table. The row must be missing as well, so
        // that the message does not report the loss of a launch that was stored after all.
        EXPECT_EQ(Peek(userFile()).scalar("SELECT COUNT(*) FROM LaunchedApplications WHERE applicationId = 5").toInt(),
                  0);
    }
}

// Held from before the opening: each statement waits while it is prepared,
// and a write still waits for the holder as a write does.
TEST_F(Opening, AWriteWaitsForAHolderThatHeldTheFileFromTheStart)
{
    // The first run only makes the file. After it is closed, the holder takes the file before the
    // next start, so the statements are prepared against a locked database.
    ASSERT_TRUE(controller().createCategory(ApplicationType::Tamber, "Before the holder", false).has_value());
    closeController();
    Peek holder(userFile());
    ASSERT_TRUE(holder.exec("BEGIN EXCLUSIVE"));
    auto written = std::async(
        std::launch::async, [&] { return controller().createCategory(ApplicationType::Tamber, "While held", false); });
    // Other statements of the start can wait for the holder too, so the INSERT itself has to be
    // seen waiting before the holder lets go.
    EXPECT_TRUE(waitUntil(
        [&] { return messages.contains(QtWarningMsg, "is held by another application: \"INSERT INTO Categories"); }));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "\" waits up to 5000 ms for it"));
    holder.exec("COMMIT");
    EXPECT_TRUE(written.get().has_value());
}

// An application that starts while another one opens the database says
// that it waits, and opens it once the other is done.
TEST_F(Opening, AnApplicationOpeningTheDatabaseMeanwhileIsWaitedForAndNamed)
{
    // No start has made the folder yet, and it has to exist to be locked.
    fs::create_directories(dbFolder());
    const int folder = ::open(dbFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    // A flock lock belongs to the open file description and not to the process. The controller,
    // which opens the folder for itself, is therefore kept out just as by another application.
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    Reply<bool> opened;
    controller().isOpened(&opened.receiver, opened.byValue());
    EXPECT_TRUE(waitUntil([&] {
        return messages.contains(QtWarningMsg, "Another application is opening the database in " +
                                                   QString::fromStdString(dbFolder().string()) +
                                                   ": waiting up to 10 s for it");
    }));
    ::close(folder);
    // Closing the descriptor released the lock, so the opening goes on. It must do so because it
    // got the lock, and not because its 10 s ran out, which the log would tell.
    EXPECT_TRUE(opened.get());
    EXPECT_FALSE(messages.contains(QtWarningMsg, "without waiting any longer"));
}

// A start adds one backup and deletes at most one. With 9 before, 9 + 1 = 10 and nothing goes;
// with 10, one is added and the oldest goes; with 11 the count stays at 11, so a series that is
// too long is not cut down to ten.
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
    // For i = 10 the name has the nine digits 200001010, which still sort after 20000100, so the
    // file made for i = 0 is the oldest by name in each case.
    for (int i = 0; i < param.bakBefore; ++i)
        testsupport::writeBytes(backupFolder() / ("data.db_2000010" + std::to_string(i) + "_000000.bak"), "old");
    for (int i = 0; i < param.cbakBefore; ++i)
        testsupport::writeBytes(backupFolder() / ("data.db_2000010" + std::to_string(i) + "_000000.cbak"), "old");

    controller().removeCategory(-1);

    EXPECT_EQ(backupCount(".bak"), param.bakAfter);
    // The damaged series has a count of its own: a new .bak must neither delete from it nor be
    // counted against it.
    EXPECT_EQ(backupCount(".cbak"), param.cbakBefore);
    if (param.bakBefore >= 10) {
        EXPECT_FALSE(fs::exists(backupFolder() / "data.db_20000100_000000.bak"));
    }
}

INSTANTIATE_TEST_SUITE_P(Series, BackupRotation,
                         ::testing::Values(RotationCase{0, 0, 1}, RotationCase{9, 3, 10}, RotationCase{10, 3, 10},
                                           RotationCase{11, 0, 11}));

// The names the opening may give a backup in the next seconds: the plain
// one of each second and, once that is taken, the numbered ones.
std::vector<std::string> backupNames(int numbered, const char* suffix = ".bak")
{
    std::vector<std::string> names;
    const QDateTime now = QDateTime::currentDateTime();
    // Covers the current second and the next two, as the start comes a little later than this
    // call. A start after that would find a free plain name.
    for (int s = 0; s < 3; ++s) {
        const std::string stamp = "data.db_" + now.addSecs(s).toString("yyyyMMdd_HHmmss").toStdString();
        names.push_back(stamp + suffix);
        // Numbers below 10 get a leading zero, so that _02 sorts before _10 and order by name
        // stays order of creation up to 99.
        for (int n = 1; n <= numbered; ++n)
            names.push_back(stamp + "_" + (n < 10 ? "0" : "") + std::to_string(n) + suffix);
    }
    return names;
}

TEST_F(Opening, ABackupWhoseSecondIsTakenIsKeptUnderANumberedNameThatSortsAfterIt)
{
    // A full series whose newest names are those of this second and the next two.
    fs::create_directories(backupFolder());
    for (int i = 0; i < 7; ++i)
        testsupport::writeBytes(backupFolder() / ("data.db_2000010" + std::to_string(i) + "_000000.bak"), "old");
    // 7 old names and 3 taken ones make the full series of 10, so the new backup needs both a
    // numbered name and a rotation.
    for (const std::string& name : backupNames(0))
        testsupport::writeBytes(backupFolder() / name, "taken");
    controller().removeCategory(-1);
    EXPECT_FALSE(messages.contains(QtCriticalMsg, "Database backup creation failed."));
    EXPECT_EQ(backupCount(".bak"), 10);
    EXPECT_FALSE(fs::exists(backupFolder() / "data.db_20000100_000000.bak")) << "the oldest goes for the new one";
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(backupFolder())) {
        // An SQLite file begins with this text, which picks the real backup out from the files
        // holding "old" or "taken".
        if (testsupport::readBytes(entry.path()).rfind("SQLite format 3", 0) == 0)
            made.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0].ends_with("_01.bak")) << made[0];
    // By name it follows the second's own backup, and precedes the next second's.
    std::vector<std::string> sorted = backupNames(0);
    sorted.push_back(made[0]);
    // In ASCII '.' comes before '_', so a plain name ending in 05.bak sorts before 05_01.bak, and
    // both sort before 06.bak.
    std::sort(sorted.begin(), sorted.end());
    const auto at = std::find(sorted.begin(), sorted.end(), made[0]);
    // Guards the step back to at - 1, which does not exist for the first element.
    ASSERT_NE(at, sorted.begin());
    // "_01.bak" has 7 characters. Cutting them and adding ".bak" gives the plain name of the same
    // second, which must stand directly before the numbered one.
    EXPECT_EQ(made[0].substr(0, made[0].size() - 7) + ".bak", *(at - 1));
}

TEST_F(Opening, ABackupThatCannotBeMadeLeavesAFullSeriesWhole)
{
    fs::create_directories(backupFolder());
    for (const std::string& name : backupNames(99)) // every name the opening may take
        testsupport::writeBytes(backupFolder() / name, "taken");
    for (int i = 0; i < 7; ++i)
        testsupport::writeBytes(backupFolder() / ("data.db_2000010" + std::to_string(i) + "_000000.bak"), "old");
    // Three seconds with 1 + 99 names each and 7 old files make 307, far more than a full series,
    // so a rotation would find something to delete.
    const int before = backupCount(".bak");
    controller().removeCategory(-1);
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Database backup creation failed."));
    // The oldest may go only once a new backup exists. Deleting first would lose one backup at
    // each start that fails to make its own.
    EXPECT_EQ(backupCount(".bak"), before);
    EXPECT_TRUE(fs::exists(backupFolder() / "data.db_20000100_000000.bak"));
}

// A backup folder that takes no file (here a file in its place, as a
// read-only folder is for an ordinary user): the failure is said as such,
// with no complaint about a file that was never made, and the database opens.
TEST_F(Opening, ABackupFolderThatTakesNoFileFailsTheBackupAlone)
{
    fs::create_directories(dbFolder());
    testsupport::writeBytes(backupFolder(), "no folder");
    EXPECT_TRUE(controller().createCategory(ApplicationType::Tamber, "Without a backup", false).has_value());
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Database backup creation failed."));
    EXPECT_FALSE(messages.contains(QtWarningMsg, "Empty or null file name"));
    // What stands in the folder's place is left alone and not removed to make room.
    EXPECT_EQ(testsupport::readBytes(backupFolder()), "no folder");
}

TEST_F(Opening, TheBackupIsAnOpenableCopyOfTheDatabase)
{
    controller().createCategory(ApplicationType::Tamber, "Before backup", false);
    closeController();
    // The backup of the first start was taken before the category was added, so it is removed;
    // what is found below can only come from the second start.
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
