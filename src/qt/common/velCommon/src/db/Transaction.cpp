/*
 * Ties a savepoint to the lifetime of an object: the constructor opens it, commit() releases it,
 * and the destructor undoes the work if it is still active. m_active carries that state between
 * the three.
 */
#include "common/db/Transaction.h"

#include "db/Database.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace common::db {

SQLTransaction::SQLTransaction(const QSqlDatabase& database) : m_database(database)
{
    // Outside a transaction SQLite starts one here; inside one the savepoint nests, and the name
    // TR then means the innermost.
    m_active = execute("SAVEPOINT TR");
    if (!m_active)
        qCritical().noquote() << "DB begin transaction failed: " + m_lastError;
}

SQLTransaction::~SQLTransaction()
{
    if (!m_active)
        return;
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE must follow.
    if (!execute("ROLLBACK TO TR"))
        qCritical().noquote() << "DB rollback transaction failed: " + m_lastError;
    if (!execute("RELEASE TR"))
        qCritical().noquote() << "DB end transaction failed: " + m_lastError;
}

bool SQLTransaction::commit()
{
    if (!m_active)
        return m_committed;
    m_committed = execute("RELEASE TR");
    // Cleared on failure too, so the destructor does not touch TR again and a repeated commit()
    // returns the first result.
    m_active = false;
    if (!m_committed) {
        qCritical().noquote() << "DB commit transaction failed: " + m_lastError;
        // A release fails only when it has to commit (this is the outermost
        // savepoint) and another process keeps the file busy.
        abandonTransaction(m_database);
    }
    return m_committed;
}

void abandonTransaction(const QSqlDatabase& database)
{
    sqlite3* handle = nativeHandle(database);
    // Non-zero autocommit means no transaction is open, and ROLLBACK would then be an error.
    if (!handle || sqlite3_get_autocommit(handle))
        return; // nothing open
    QSqlQuery query(database);
    if (!query.exec("ROLLBACK"))
        qCritical().noquote() << "DB rollback transaction failed: " + query.lastError().text();
}

bool SQLTransaction::execute(const char* statement)
{
    QSqlQuery query(m_database);
    const bool executed = query.exec(statement);
    if (!executed)
        m_lastError = query.lastError().text();
    return executed;
}

} // namespace common::db
