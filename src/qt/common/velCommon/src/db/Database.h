#pragma once

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

// Opening of the per-user database file, run once by the controller's first
// task on its worker thread.
namespace common::db {

// Registers the default "QSQLITE" connection and opens databaseFolder's
// "data.db", copying the installation folder's one first when it is missing.
// Enables foreign keys, checks the file and backs it up. The handle is open
// only when the file can be used.
QSqlDatabase getDb(const QString& databaseFolder, const QString& installationFolder);

// True when "PRAGMA quick_check" answers "ok" only (or nothing).
bool integrityCheck(const QSqlDatabase& database);

// A dated copy of the file in "dbBackups": ".bak" taken from the open
// connection as a consistent snapshot, ".cbak" a copy of the damaged file as
// it lies. Each series keeps at most ten files.
void backup(const QSqlDatabase& database, const QString& databaseFolder, bool checkFailed);

// The driver's own connection, for the reads that Qt's value conversions make
// too slow; null when the database is not open.
sqlite3* nativeHandle(const QSqlDatabase& database);

} // namespace common::db
