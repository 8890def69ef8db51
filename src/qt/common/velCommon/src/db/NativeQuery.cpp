/*
 * Runs one prepared statement on a connection it borrows: the constructor prepares and binds,
 * next() moves to a row, and the readers take values from that row. The statement belongs to the
 * object, but the connection and the statement's text must outlive it.
 */
#include "db/NativeQuery.h"

#include "common/db/DbUtils.h"
#include "db/Database.h"

#include <QDebug>
#include <cstring>
#include <sqlite3.h>
#include <stdexcept>

namespace common::db {

NativeQuery::NativeQuery(const QSqlDatabase& db, const char* statement, std::initializer_list<int> values)
    : m_db(nativeHandle(db)), m_text(statement)
{
    // Preparing can already have to wait for the file, and the busy handler then chooses its time
    // limit by the announced statement.
    announceStatement(QString::fromUtf8(statement));
    if (!m_db || sqlite3_prepare_v2(m_db, statement, -1, &m_statement, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(statement) + " preparation wasn't successfull: " +
                                (m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString("Driver not loaded"));
        qCritical().noquote() << message;
        throw std::runtime_error(message.toStdString());
    }
    int index = 1;
    for (int value : values) {
        if (sqlite3_bind_int(m_statement, index++, value) != SQLITE_OK)
            fail("execution");
    }
}

NativeQuery::~NativeQuery()
{
    sqlite3_finalize(m_statement);
}

bool NativeQuery::next()
{
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        fail("execution");
    }
}

// The comparison is case-sensitive, and the first of several equal names wins.
int NativeQuery::column(const char* name) const
{
    const int count = sqlite3_column_count(m_statement);
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(sqlite3_column_name(m_statement, i), name) == 0)
            return i;
    }
    return -1;
}

long long NativeQuery::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::string_view NativeQuery::text(int column) const
{
    // The text must be fetched before its length: fetching converts the value to UTF-8, and the
    // length is then that of the converted bytes. NULL gives an empty view.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return bytes ? std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                 : std::string_view();
}

QString NativeQuery::string(int column) const
{
    const std::string_view bytes = text(column);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void NativeQuery::fail(const char* what) const
{
    throw std::runtime_error(std::string(m_text) + " " + what +
                             " wasn't successfull: " + sqlite3_errmsg(m_db));
}

} // namespace common::db
