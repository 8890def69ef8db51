#pragma once

#include <QSqlDatabase>
#include <QString>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace common::db {

// One statement run straight on the driver's SQLite connection, for the big
// reads: Qt's per-value conversions cost more than the read itself. Failures
// throw std::runtime_error with the texts that executeSqlQuery gives.
class NativeQuery {
public:
    // Prepares the statement and binds the integers in order.
    NativeQuery(const QSqlDatabase& db, const char* statement, std::initializer_list<int> values);
    ~NativeQuery();
    NativeQuery(const NativeQuery&) = delete;
    NativeQuery& operator=(const NativeQuery&) = delete;

    // Steps to the next row; false after the last one.
    bool next();
    // Index of a named result column, -1 when there is none.
    int column(const char* name) const;

    long long integer(int column) const;
    // The text's UTF-8 bytes, valid until the next step.
    std::string_view text(int column) const;
    QString string(int column) const;

private:
    [[noreturn]] void fail(const char* what) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    const char* m_text;
};

} // namespace common::db
