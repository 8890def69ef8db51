#pragma once

#include <QSqlDatabase>

// Waiting for another application that holds the database file. A statement
// that only reads gives up after a moment, and at once while the file was
// found held a moment ago: its caller then goes on with what it has without
// the database, and nothing stored is lost. A statement that writes, or the
// commit of what a task wrote, waits as long as the driver always did, so
// that a holder that keeps the file for a while does not cost the change. A
// wait that lasts is logged with the statement that waits.
namespace common::db {

// Takes over the open connection's waits; used on the connection's thread.
void waitForHolders(const QSqlDatabase& database);

} // namespace common::db
