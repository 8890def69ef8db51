#include "db/Database.h"

#include "common/db/DbUtils.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <sqlite3.h>

namespace common::db {

namespace {

const QString kDatabaseFile = "data.db";
constexpr int kMaxBackupsPerSeries = 10;
constexpr qint64 kMappedBytes = 256LL << 20;
constexpr int kBackupBusyRetries = 50; // 100 ms apart: a writer holds the file for moments only

// The first start copies the shipped file. A failed copy must not go on to
// open the path: SQLite would create an empty file there that passes the
// check and is never replaced by the shipped one again.
bool copyInstallationCopy(const QString& source, const QString& target)
{
    if (!QFile::copy(source, target)) {
        qCritical().noquote() << "Unable to copy the database file " + source + " to " + target;
        QFile::remove(target);
        return false;
    }
    // A read-only installed file would give a read-only user copy.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// SQLite's online backup: one consistent snapshot even while other processes write.
bool snapshotTo(const QSqlDatabase& database, const QString& target)
{
    sqlite3* source = nativeHandle(database);
    if (!source)
        return false;
    sqlite3* destination = nullptr;
    const QByteArray targetPath = QFile::encodeName(target);
    if (sqlite3_open_v2(targetPath.constData(), &destination, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(destination);
        return false;
    }
    int rc = SQLITE_ERROR;
    if (sqlite3_backup* run = sqlite3_backup_init(destination, "main", source, "main")) {
        for (int attempt = 0; attempt <= kBackupBusyRetries; ++attempt) {
            rc = sqlite3_backup_step(run, -1);
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                break;
            sqlite3_sleep(100);
        }
        sqlite3_backup_finish(run);
    }
    sqlite3_close(destination);
    return rc == SQLITE_DONE;
}

} // namespace

bool isBusy(const QSqlError& error)
{
    const int primary = error.nativeErrorCode().toInt() & 0xff; // without the extended code's detail
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

sqlite3* nativeHandle(const QSqlDatabase& database)
{
    if (!database.isOpen() || !database.driver())
        return nullptr;
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

QSqlDatabase getDb(const QString& databaseFolder, const QString& installationFolder)
{
    QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE");

    const QFileInfo userFile(databaseFolder, kDatabaseFile);
    if (!userFile.exists()) {
        QDir().mkpath(databaseFolder);
        const QString shipped = installationFolder + "/" + kDatabaseFile;
        if (!QFileInfo::exists(shipped)) {
            qCritical() << "Unable to find a database file.";
            return database;
        }
        if (!copyInstallationCopy(shipped, userFile.absoluteFilePath()))
            return database;
    }

    database.setDatabaseName(userFile.absoluteFilePath());
    if (database.open()) {
        QSqlQuery query(database);
        if (!query.exec("PRAGMA foreign_keys = ON"))
            qCritical().noquote() << "Unable to enable foreign keys." << query.lastError().text();
        // Reads of the big lists come straight from the mapped file instead of
        // a copy per page; SQLite maps only what the file holds.
        query.exec(QString("PRAGMA mmap_size = %1").arg(kMappedBytes));
    } else {
        qCritical().noquote() << "Unable to establish a database connection." << database.lastError().text();
    }

    const bool passed = integrityCheck(database);
    // A file that fails the check stays where it is, untouched: closed for
    // this run and preserved in the ".cbak" series.
    if (!passed)
        database.close();
    backup(database, databaseFolder, !passed);
    return database;
}

bool integrityCheck(const QSqlDatabase& database)
{
    QSqlQuery query(database);
    if (!query.exec("PRAGMA quick_check")) {
        qCritical().noquote() << "Execution of PRAGMA quick_check wasn't successful: " + query.lastError().text();
        return false;
    }
    while (query.next()) {
        const QString answer = query.value(0).toString();
        if (answer != "ok") {
            qCritical().noquote() << "Database quick check failed: " + answer;
            return false;
        }
    }
    return true;
}

void backup(const QSqlDatabase& database, const QString& databaseFolder, bool checkFailed)
{
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss");
    const QString folder = databaseFolder + "/dbBackups/";
    QDir dir(folder);
    if (!dir.exists())
        QDir().mkpath(folder);
    const QString suffix = checkFailed ? ".cbak" : ".bak";
    const QString target = folder + kDatabaseFile + "_" + stamp + suffix;

    const QStringList series = dir.entryList({"*" + suffix}, QDir::Files, QDir::Name);
    if (series.size() >= kMaxBackupsPerSeries)
        QFile::remove(dir.filePath(series.first()));

    bool made = false;
    if (!QFileInfo::exists(target)) {
        // The damaged file is kept byte for byte; a sound one is snapshotted.
        made = checkFailed ? QFile::copy(databaseFolder + "/" + kDatabaseFile, target) : snapshotTo(database, target);
        if (!made)
            QFile::remove(target);
    }
    if (!made)
        qCritical() << "Database backup creation failed.";
}

} // namespace common::db
