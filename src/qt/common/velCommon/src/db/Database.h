#pragma once

#include "common/db/Restoration.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

struct sqlite3;

// Opening of the per-user database file, run once by the controller's first
// task on its worker thread.
namespace common::db {

struct OpenedDatabase {
    // Open only when the file can be used.
    QSqlDatabase database;
    // Set when the file was damaged and has been replaced.
    std::optional<Restoration> restoration;
};

// Registers the default "QSQLITE" connection and opens databaseFolder's
// "data.db", copying the installation folder's one first when it is missing.
// Enables foreign keys, checks the file and backs it up. A damaged file is
// kept in the ".cbak" series and replaced by the newest backup that passes
// its check, else by the installed copy.
OpenedDatabase getDb(const QString& databaseFolder, const QString& installationFolder);

enum class Health {
    Sound,
    Busy, // another application holds the file beyond a read's wait
    Damaged
};

struct Check {
    Health health;
    QString problem; // what was wrong, for the log
};

// Sound when "PRAGMA quick_check" answers "ok" only (or nothing) and the file
// holds tables: an empty file is a valid, but useless, database.
Check integrityCheck(const QSqlDatabase& database);

// A dated ".bak" snapshot of the open database, taken as one consistent copy
// and kept only when it passes its check.
void backup(const QSqlDatabase& database, const QString& databaseFolder);

// The driver's own connection, for the reads that Qt's value conversions make
// too slow; null when the database is not open.
sqlite3* nativeHandle(const QSqlDatabase& database);

} // namespace common::db
