#include "db/HeldDatabase.h"

#include "common/db/DbUtils.h"
#include "db/Database.h"

#include <QDebug>
#include <QString>
#include <chrono>
#include <optional>
#include <sqlite3.h>
#include <thread>

namespace common::db {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kReadWait{1000};
constexpr milliseconds kWriteWait{5000}; // the driver's own
constexpr milliseconds kPoll{10};
// Another application's commit holds the file for moments; a wait beyond
// this is worth a line.
constexpr milliseconds kLoggedAfter{100};
constexpr qsizetype kLoggedStatementLength = 80;

// The statement of this thread's connection that is being prepared or run:
// a wait comes from it.
struct Statement {
    bool readOnly = true;
    QString text;
};

// The wait under way on this thread, and when a read last gave up.
struct Waits {
    Clock::time_point since;
    bool logged = false;
    std::optional<Clock::time_point> readGaveUp;
};

thread_local Statement current;
thread_local Waits waits;

bool onlyReads(QStringView text)
{
    const QStringView start = text.trimmed();
    for (const char* reading : {"SELECT", "PRAGMA", "WITH"})
        if (start.startsWith(QLatin1String(reading), Qt::CaseInsensitive))
            return true;
    return false;
}

// Every statement as it begins to run, also those that were not announced.
int statementStarted(unsigned, void*, void* statement, void*)
{
    auto* running = static_cast<sqlite3_stmt*>(statement);
    current.readOnly = sqlite3_stmt_readonly(running) != 0;
    current.text = QString::fromUtf8(sqlite3_sql(running));
    return 0;
}

// SQLite asks whether to try again: nonzero after a pause, zero to give up.
int busy(void* handle, int attempt)
{
    auto* db = static_cast<sqlite3*>(handle);
    const Clock::time_point now = Clock::now();
    if (attempt == 0) {
        waits.since = now;
        waits.logged = false;
    }
    const bool writes = !current.readOnly || sqlite3_txn_state(db, "main") == SQLITE_TXN_WRITE;
    if (!writes && waits.readGaveUp && now - *waits.readGaveUp < kReadWait) {
        waits.readGaveUp = now; // held a moment ago, and still
        return 0;
    }
    const Clock::duration limit = writes ? Clock::duration(kWriteWait) : Clock::duration(kReadWait);
    const Clock::duration waited = now - waits.since;
    if (waited >= limit) {
        if (!writes)
            waits.readGaveUp = now;
        return 0;
    }
    if (!waits.logged && waited >= kLoggedAfter) {
        waits.logged = true;
        qWarning().noquote() << QStringLiteral("The database %1 is held by another application: \"%2\" waits up to "
                                               "%3 ms for it")
                                    .arg(QString::fromUtf8(sqlite3_db_filename(db, "main")),
                                         current.text.left(kLoggedStatementLength))
                                    .arg(std::chrono::duration_cast<milliseconds>(limit).count());
    }
    std::this_thread::sleep_for(std::min(Clock::duration(kPoll), limit - waited));
    return 1;
}

} // namespace

void announceStatement(QStringView statement)
{
    current.readOnly = onlyReads(statement);
    current.text = statement.toString();
}

void waitForHolders(const QSqlDatabase& database)
{
    sqlite3* handle = nativeHandle(database);
    if (!handle)
        return;
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, statementStarted, nullptr);
    sqlite3_busy_handler(handle, busy, handle);
}

} // namespace common::db
