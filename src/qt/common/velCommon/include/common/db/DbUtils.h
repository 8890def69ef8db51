#pragma once

#include "common/db/Types.h"

#include <QDebug>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <stdexcept>
#include <type_traits>

namespace common::db {

namespace detail {

inline QVariant toBindValue(const QString& value) { return value; }
inline QVariant toBindValue(int value) { return value; }
inline QVariant toBindValue(bool value) { return value; }
inline QVariant toBindValue(qlonglong value) { return value; }
inline QVariant toBindValue(long value) { return qlonglong(value); }
inline QVariant toBindValue(const QDateTime& value) { return value; }
inline QVariant toBindValue(const QVariant& value) { return value; }
inline QVariant toBindValue(const char* value) { return QString::fromUtf8(value); }
inline QVariant toBindValue(ApplicationType value) { return static_cast<int>(value); }
inline QVariant toBindValue(category::Type value) { return static_cast<int>(value); }
inline QVariant toBindValue(preset::Type value) { return static_cast<int>(value); }
inline QVariant toBindValue(const QList<QVariant>& value) { return value; }

template <typename T>
inline constexpr bool isBatchColumn = std::is_same_v<std::decay_t<T>, QList<QVariant>>;

} // namespace detail

// True when a statement failed only because another connection holds the
// file longer than the driver waits: the file itself is sound.
bool isBusy(const QSqlError& error);

// Names the statement that this thread prepares and runs next, so that a
// wait for another application's hold of the file knows whether it reads or
// writes, and says which statement waits.
void announceStatement(QStringView statement);

// The one way a statement of the database runs: every value is bound as a
// positional parameter, never written into the statement text. Lists bind as
// the columns of a batch that runs once per row. Failures throw
// std::runtime_error carrying the statement and the driver's error text.
template <typename... Values>
void executeSqlQuery(QSqlQuery& query, const QString& statement, Values... values)
{
    announceStatement(statement);
    if (!query.prepare(statement)) {
        const QString message = statement + " preparation wasn't successfull: " + query.lastError().text();
        qCritical().noquote() << message;
        throw std::runtime_error(message.toStdString());
    }
    (query.addBindValue(detail::toBindValue(values)), ...);

    constexpr bool batch = sizeof...(Values) > 0 && (detail::isBatchColumn<Values> && ...);
    const bool executed = batch ? query.execBatch() : query.exec();
    if (!executed) {
        const QString message = statement + " execution wasn't successfull: " + query.lastError().text();
        throw std::runtime_error(message.toStdString());
    }
}

} // namespace common::db
