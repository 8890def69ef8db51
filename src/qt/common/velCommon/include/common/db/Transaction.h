#pragma once

#include <QSqlDatabase>
#include <QString>

namespace common::db {

// Makes the statements of one scope atomic with the savepoint "TR": opened on
// construction, released by commit, rolled back when the guard ends without
// a successful commit. Never throws; failures are logged.
class SQLTransaction {
public:
    explicit SQLTransaction(const QSqlDatabase& database);
    ~SQLTransaction();
    SQLTransaction(const SQLTransaction&) = delete;
    SQLTransaction& operator=(const SQLTransaction&) = delete;

    // Releases the savepoint; true when that succeeded. A second call
    // executes nothing and returns the first result.
    bool commit();
    bool isActive() const { return m_active; }

private:
    bool execute(const char* statement);

    QSqlDatabase m_database;
    QString m_lastError; // of the statement that failed last
    bool m_committed = false;
    bool m_active = false;
};

// Ends whatever transaction the connection has open, discarding its changes.
// For a release that fails because it has to commit and cannot: left open,
// the transaction would swallow every later change and lock the others out.
void abandonTransaction(const QSqlDatabase& database);

} // namespace common::db
