#pragma once

#include <common/db/Restoration.h>

#include <QSqlDatabase>
#include <QString>

namespace ui::common::db {

// The identifier of the database-error popup: the queue shows it once at a time.
extern const QString kDbErrorPopupId;

// Opens (creating it when missing) the SQLite file "<connection><suffix>.sqlite"
// in the application's plug-in data folder and runs the table statement. A
// file that cannot be opened is moved aside, never deleted, and the user is
// told; one that another connection holds past the wait is only reported.
QSqlDatabase getDb(const QString& connectionName, const QString& createTableStatement, const QString& suffix);

// Tells the user that a database operation failed.
void showDatabaseErrorMessage();

// Tells the user that the filter database was damaged and what replaced it.
void showDatabaseRestoredMessage(const ::common::db::Restoration& restoration);

} // namespace ui::common::db
