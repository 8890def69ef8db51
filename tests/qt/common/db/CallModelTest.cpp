/*
 * Tests the calling rules of the database controller: explicit transactions, the order and thread
 * of replies, shutdown with queued work, and commits that fail because another connection is
 * reading. Calls without a receiver return their result directly, while calls with one post a
 * reply that arrives through the receiver's event loop. A waiting call therefore doubles as a
 * barrier: when it returns, work queued earlier is done, though its replies may still be
 * undelivered. To see what really reached the file, some tests read it through a connection of
 * their own.
 */
#include "DbFixture.h"

#include <QThread>
#include <atomic>
#include <sqlite3.h>
#include <thread>

using namespace dbtest;
using common::db::ApplicationType;
namespace preset = common::db::preset;

namespace {

class CallModel : public DbFixture {
protected:
    // Throws through value() when the controller returns no result, so a failed insert ends the
    // test instead of yielding a bogus id.
    int addPreset(const QString& name)
    {
        preset::Data data;
        data.name = name;
        return *controller().addPreset(data, ApplicationType::Tamber).value().id;
    }
    // Waits for the answer, so tests also call it to make sure that earlier queued work has
    // finished.
    std::set<std::string> names() { return controller().presetNames(ApplicationType::Tamber, false); }
};

TEST_F(CallModel, ARolledBackExplicitTransactionUndoesEveryOperationInIt)
{
    auto& db = controller();
    const int kept = addPreset("Kept");
    ASSERT_TRUE(db.beginTransaction());
    Reply<bool> deleted;
    db.deletePreset(kept, &deleted.receiver, deleted.byValue());
    EXPECT_TRUE(deleted.get()) << "the operation reports its own outcome";
    const auto category = db.createCategory(ApplicationType::Tamber, "Temporary", false);
    ASSERT_TRUE(category);
    EXPECT_TRUE(db.endTransaction(false));
    // Both operations are undone: the deleted preset is back, and the category is gone.
    EXPECT_EQ(names(), std::set<std::string>{"Kept"});
    EXPECT_FALSE(db.categoryId(ApplicationType::Tamber, "Temporary").has_value());
}

TEST_F(CallModel, NestedExplicitTransactionsCommitOnlyThroughTheOuterOne)
{
    auto& db = controller();
    ASSERT_TRUE(db.beginTransaction());
    addPreset("Outer");
    ASSERT_TRUE(db.beginTransaction());
    addPreset("Inner");
    // Ending the inner level with true makes nothing permanent; the outer rollback on the next
    // line discards "Inner" along with "Outer".
    EXPECT_TRUE(db.endTransaction(true));
    EXPECT_TRUE(db.endTransaction(false));
    EXPECT_TRUE(names().empty());

    ASSERT_TRUE(db.beginTransaction());
    const int id = addPreset("Committed");
    EXPECT_TRUE(db.endTransaction(true));
    // Closed first, so that the name is read from the file after the controller has let go of it.
    closeController();
    Peek peek(userFile());
    EXPECT_EQ(peek.scalar("SELECT name FROM Presets WHERE id = " + QString::number(id)).toString(), "Committed");
}

TEST_F(CallModel, EndingATransactionThatWasNeverBegunFailsAndChangesNothing)
{
    addPreset("Stays");
    EXPECT_FALSE(controller().endTransaction(true));
    EXPECT_FALSE(controller().endTransaction(false));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Failed to execute: "));
    EXPECT_EQ(names(), std::set<std::string>{"Stays"});
    // The two failed ends must not disturb the nesting level, so an ordinary begin and end still
    // has to work.
    EXPECT_TRUE(controller().beginTransaction());
    EXPECT_TRUE(controller().endTransaction(true));
}

TEST_F(CallModel, RepliesArriveInCallOrderAfterALaterWaitingCall)
{
    auto& db = controller();
    QObject receiver;
    std::vector<int> order;
    db.isOpened(&receiver, [&](bool) { order.push_back(1); });
    db.isOpened(&receiver, [&](bool) { order.push_back(2); });
    // When this returns, both isOpened calls have run, yet order stays empty because the test
    // thread has not processed events.
    db.presetNames(ApplicationType::Tamber, false);
    EXPECT_TRUE(order.empty()) << "replies come through the receiver's event loop";
    EXPECT_TRUE(waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(CallModel, ADestroyedReceiverGetsNoReplyButTheWorkIsDone)
{
    const int id = addPreset("Doomed");
    bool called = false;
    {
        QObject receiver;
        controller().deletePreset(id, &receiver, [&](bool) { called = true; });
    }
    EXPECT_TRUE(names().empty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);

    // Destroyed after the reply was posted: the posted reply goes with it.
    auto receiver = std::make_unique<QObject>();
    controller().isOpened(receiver.get(), [&](bool) { called = true; });
    // Waits until isOpened has run and its reply is posted, so the reset below hits a reply
    // already in the event queue.
    names();
    receiver.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);

    // No receiver: the work still runs.
    addPreset("Again");
    // Relies on "Again" getting the id right after the deleted one, for example 8 after 7. If
    // freed ids were reused, this would delete nothing and the next check would fail.
    controller().deletePreset(id + 1, nullptr, [&](bool) { called = true; });
    EXPECT_TRUE(names().empty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST_F(CallModel, AReceiverOnAnotherThreadGetsItsReplyThere)
{
    QThread thread;
    thread.start();
    QObject receiver;
    receiver.moveToThread(&thread);
    std::atomic<QThread*> repliedOn{nullptr};
    controller().isOpened(&receiver, [&](bool) { repliedOn = QThread::currentThread(); });
    EXPECT_TRUE(waitUntil([&] { return repliedOn.load() != nullptr; }));
    EXPECT_EQ(repliedOn.load(), &thread);
    // The thread must have finished before the locals go: destroying a running QThread aborts the
    // program, and receiver belongs to that thread.
    thread.quit();
    thread.wait();
}

TEST_F(CallModel, DestroyingTheControllerRunsQueuedWorkFirst)
{
    QObject receiver;
    {
        auto db = makeController();
        preset::Data data;
        data.name = "Queued";
        const int id = *db->addPreset(data, ApplicationType::Tamber)->id;
        data.id = id;
        data.name = "Renamed while queued";
        // Repeats the same update so that the controller is likely destroyed with work still
        // queued.
        for (int i = 0; i < 20; ++i)
            db->updatePreset(data, &receiver, [](bool) {});
        db->profiles(&receiver, [](auto&&) {});
    }
    QCoreApplication::processEvents(); // the pending first stage of profiles finds no controller
    closeController();
    // The block had its own controller, so this opens a new one and reads the name back from the
    // file.
    EXPECT_EQ(names(), std::set<std::string>{"Renamed while queued"});
}

// Another application reading the file: a commit cannot take it and fails busy.
class Reader {
public:
    explicit Reader(const fs::path& file)
    {
        // A plain BEGIN takes no lock yet; the SELECT acquires the shared lock, which lasts until
        // stopReading commits.
        EXPECT_EQ(sqlite3_open(file.c_str(), &m_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_db, "BEGIN; SELECT COUNT(*) FROM Categories;", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(m_db);
    }
    ~Reader() { sqlite3_close(m_db); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    void stopReading() { EXPECT_EQ(sqlite3_exec(m_db, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK); }
    // Fails busy while another connection keeps a transaction open.
    bool canWrite() { return sqlite3_exec(m_db, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK; }
    int count(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        // Gives -1 when there is no row or the SQL did not compile, which keeps a failed query
        // distinct from a count of 0.
        const int value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* m_db = nullptr;
};

struct FailedCommitCase {
    const char* name;
    bool explicitTransaction; // ended by endTransaction, else the operation's own savepoint
    // Passed to endTransaction; has no effect when explicitTransaction is false.
    bool commit;
};

class FailedCommit : public CallModel, public ::testing::WithParamInterface<FailedCommitCase> {};

TEST_P(FailedCommit, EndsTheTransactionSoThatLaterWorkIsDurableAndOthersCanWrite)
{
    auto& db = controller();
    // Gets the opening work over before a Reader locks the file, so that the lock meets the commit
    // under test and not the opening.
    db.removeCategory(-1); // opened
    if (GetParam().explicitTransaction) {
        ASSERT_TRUE(db.beginTransaction());
        ASSERT_TRUE(db.createCategory(ApplicationType::Tamber, "Busy", false).has_value());
        // Starts after the write: SQLite still admits readers beside an uncommitted writer, but
        // the commit needs the file to itself.
        Reader reader(userFile());
        EXPECT_FALSE(db.endTransaction(GetParam().commit));
        reader.stopReading();
    } else {
        Reader reader(userFile());
        EXPECT_FALSE(db.createCategory(ApplicationType::Tamber, "Busy", false).has_value());
        EXPECT_TRUE(messages.contains(QtCriticalMsg, "DB commit transaction failed: "));
        reader.stopReading();
    }

    Reader other(userFile());
    // Ends the read at once, leaving a plain connection that holds no lock and cannot itself block
    // the controller.
    other.stopReading();
    EXPECT_TRUE(other.canWrite()) << "the controller still holds the file";
    EXPECT_TRUE(db.createCategory(ApplicationType::Tamber, "Later", false).has_value());
    // Seen from another connection, a count of 1 proves "Later" was committed and is not sitting
    // in a transaction left open. The 0 for "Busy" shows that the later commit did not carry the
    // failed work along.
    EXPECT_EQ(other.count("SELECT COUNT(*) FROM Categories WHERE name = 'Later'"), 1);
    EXPECT_EQ(other.count("SELECT COUNT(*) FROM Categories WHERE name = 'Busy'"), 0);
}

// The case names become part of the test names, so they must be unique and contain only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Commits, FailedCommit,
                         ::testing::Values(FailedCommitCase{"OperationSavepoint", false, true},
                                           FailedCommitCase{"ExplicitCommit", true, true},
                                           FailedCommitCase{"ExplicitRollback", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
