#include "db/Database.h"

#include "common/db/Controller.h"
#include "common/db/DbUtils.h"
#include "db/Backups.h"
#include "db/DatabaseFiles.h"
#include "db/HeldDatabase.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <sqlite3.h>

namespace common::db {

const QString kDatabaseFileName = QStringLiteral("data.db");
const QString kBackupSuffix = QStringLiteral(".bak");
const QString kFailedCheckBackupSuffix = QStringLiteral(".cbak");

namespace {

constexpr qint64 kMappedBytes = 256LL << 20;
constexpr int kBackupBusyRetries = 50; // 100 ms apart: a writer holds the file for moments only

// The first start copies the shipped file. It appears under its name only
// complete, and only when no other application put one there first: an
// application that found the file missing a moment ago must not replace the
// copy that another one has opened already.
bool copyInstallationCopy(const QString& source, const QString& target, const QString& folder)
{
    const QString temporary = files::copyToTemporary(source, folder);
    const files::Placed placed = temporary.isEmpty() ? files::Placed::Failed : files::placeNew(temporary, target);
    if (placed != files::Placed::Placed && !temporary.isEmpty())
        QFile::remove(temporary);
    if (placed == files::Placed::Failed) {
        qCritical().noquote() << "Unable to copy the database file " + source + " to " + target;
        return false;
    }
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
    if (sqlite3_open_v2(targetPath.constData(), &destination, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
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

// The check of a file that is not the database in use (a backup, a snapshot,
// the installed copy), on a read-only connection of its own.
Health checkCopy(const QString& path)
{
    if (files::kindOf(path) != files::Kind::Regular)
        return Health::Damaged;
    static std::atomic<int> counter{0};
    const QString name = QString("common::db check %1").arg(++counter);
    Check check{Health::Damaged, {}};
    {
        QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", name);
        copy.setConnectOptions("QSQLITE_OPEN_READONLY");
        copy.setDatabaseName(path);
        check = copy.open() ? integrityCheck(copy) : Check{Health::Damaged, copy.lastError().text()};
        copy.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (check.health != Health::Sound)
        qWarning().noquote() << path + " cannot serve as the database: " + check.problem;
    return check.health;
}

// Opens the file at path, which SQLite gets to see only when it is a regular file.
Health openAndCheck(QSqlDatabase& database, const QString& path)
{
    if (files::kindOf(path) != files::Kind::Regular) {
        qCritical().noquote() << "The database " + path + " is not a regular file.";
        return Health::Damaged;
    }
    database.setDatabaseName(path);
    if (database.open()) {
        waitForHolders(database);
        QSqlQuery query(database);
        if (!query.exec("PRAGMA foreign_keys = ON"))
            qCritical().noquote() << "Unable to enable foreign keys." << query.lastError().text();
        // Reads of the big lists come straight from the mapped file instead of
        // a copy per page; SQLite maps only what the file holds.
        query.exec(QString("PRAGMA mmap_size = %1").arg(kMappedBytes));
    } else {
        qCritical().noquote() << "Unable to establish a database connection." << database.lastError().text();
    }
    const Check check = integrityCheck(database);
    if (check.health == Health::Damaged)
        qCritical().noquote() << check.problem;
    else if (check.health == Health::Busy)
        qWarning().noquote() << "The database is held by another application, so it is not checked nor backed up "
                                "this time: " + check.problem;
    return check.health;
}

// Keeps the damaged file in the ".cbak" series under a second name: no bytes
// are copied, however large (or sparse) the file. Its path, or empty.
QString keepDamaged(const QString& databaseFolder, const QString& userPath)
{
    if (files::kindOf(userPath) != files::Kind::Regular)
        return {}; // a FIFO or a folder holds nothing to keep
    BackupSeries series(databaseFolder, kFailedCheckBackupSuffix);
    for (const QString& kept : series.files()) {
        if (files::sameFile(kept, userPath))
            return kept; // an earlier start kept it and could not replace it
    }
    const QString kept = series.addLink(userPath);
    if (kept.isEmpty())
        qCritical() << "Database backup creation failed.";
    return kept;
}

// Replaces the damaged file by the newest backup that passes its check, else
// by the installed copy.
std::optional<Restoration> restore(const QString& databaseFolder, const QString& userPath, const QString& shipped,
                                   const QString& damagedCopy)
{
    std::optional<Restoration> found;
    const QStringList backups = BackupSeries(databaseFolder, kBackupSuffix).files();
    for (auto it = backups.crbegin(); it != backups.crend() && !found; ++it) {
        if (checkCopy(*it) == Health::Sound)
            found = Restoration{Restoration::Source::Backup, *it, damagedCopy};
    }
    if (!found && checkCopy(shipped) == Health::Sound)
        found = Restoration{Restoration::Source::InstallationCopy, shipped, damagedCopy};
    if (!found) {
        qCritical().noquote() << "There is neither a backup nor an installed copy to replace the damaged database " +
                                     userPath + " with.";
        return std::nullopt;
    }

    const QString temporary = files::copyToTemporary(found->from, databaseFolder);
    if (temporary.isEmpty())
        return std::nullopt;
    // A journal that the damaged file left would be played back into its replacement.
    const QString journal = userPath + "-journal";
    if (files::kindOf(journal) != files::Kind::Missing &&
        (damagedCopy.isEmpty() || !QFile::rename(journal, damagedCopy + "-journal")))
        QFile::remove(journal);
    if (!files::replace(temporary, userPath)) {
        qCritical().noquote() << "Unable to replace the damaged database " + userPath + " with " + found->from;
        QFile::remove(temporary);
        return std::nullopt;
    }
    qWarning().noquote() << "The damaged database " + userPath + " was replaced by " + found->from +
                                (damagedCopy.isEmpty() ? QString() : "; the damaged file is kept as " + damagedCopy);
    return found;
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

OpenedDatabase getDb(const QString& databaseFolder, const QString& installationFolder)
{
    OpenedDatabase opened{QSqlDatabase::addDatabase("QSQLITE"), std::nullopt};
    QSqlDatabase& database = opened.database;
    const QString userPath = QFileInfo(databaseFolder, kDatabaseFileName).absoluteFilePath();
    const QString shipped = installationFolder + "/" + kDatabaseFileName;

    QDir().mkpath(databaseFolder);
    const files::FolderLock lock(databaseFolder);
    if (files::kindOf(userPath) == files::Kind::Missing) {
        if (!QFileInfo::exists(shipped)) {
            qCritical() << "Unable to find a database file.";
            return opened;
        }
        if (!copyInstallationCopy(shipped, userPath, databaseFolder))
            return opened;
    }

    Health health = openAndCheck(database, userPath);
    if (health == Health::Damaged) {
        database.close();
        const QString damagedCopy = keepDamaged(databaseFolder, userPath);
        opened.restoration = restore(databaseFolder, userPath, shipped, damagedCopy);
        if (opened.restoration)
            health = openAndCheck(database, userPath);
    }
    if (health == Health::Sound)
        backup(database, databaseFolder);
    else if (health == Health::Damaged)
        database.close();
    return opened;
}

Check integrityCheck(const QSqlDatabase& database)
{
    const auto failed = [](const QSqlQuery& query, const QString& text) {
        return Check{isBusy(query.lastError()) ? Health::Busy : Health::Damaged, text + query.lastError().text()};
    };
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.exec("PRAGMA quick_check"))
        return failed(query, "Execution of PRAGMA quick_check wasn't successful: ");
    while (query.next()) {
        const QString answer = query.value(0).toString();
        if (answer != "ok")
            return {Health::Damaged, "Database quick check failed: " + answer};
    }
    if (!query.exec("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'") || !query.next())
        return failed(query, "Unable to read the database's tables: ");
    if (query.value(0).toInt() == 0)
        return {Health::Damaged, "The database holds no tables."};
    return {Health::Sound, {}};
}

void backup(const QSqlDatabase& database, const QString& databaseFolder)
{
    BackupSeries series(databaseFolder, kBackupSuffix);
    const QString temporary = files::newTemporary(series.folder());
    const bool made = !temporary.isEmpty() && snapshotTo(database, temporary) &&
                      checkCopy(temporary) == Health::Sound && !series.add(temporary).isEmpty();
    if (!made) {
        if (!temporary.isEmpty())
            QFile::remove(temporary);
        qCritical() << "Database backup creation failed.";
    }
}

} // namespace common::db
