/*
 * Opens the application's SQLite databases by connection name and tells the user when one is
 * damaged. getDb builds the path, probes the file with a real read and, if that fails for a reason
 * other than a lock, moves the file aside and tries once more with a new one. The message
 * functions only show popups; they repair nothing themselves.
 */
#include "common/DBUtils.h"

#include "common/ApplicationConfiguration.h"

#include <common/db/DbUtils.h>
#include <velControls/PopupController.h>
#include <vuz/SystemUtils.h>
#include <vuz/Utf8.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace ui::common::db {

const QString kDbErrorPopupId = QStringLiteral("DB_ERROR_POPUP_ID");

namespace {

// A file SQLite rejects keeps its data for a later rescue under a free name.
bool moveAside(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // For a file x.sqlite the copy is x.sqlite.corrupt- plus the stamp; the loop adds -1, -2 and
    // so on when that name is taken, as with two failures in the same second.
    QString target = QStringLiteral("%1.corrupt-%2").arg(path, stamp);
    for (int n = 1; QFile::exists(target); ++n)
        target = QStringLiteral("%1.corrupt-%2-%3").arg(path, stamp).arg(n);
    const bool moved = QFile::rename(path, target);
    if (moved)
        qWarning().noquote() << "Database file" << path << "could not be opened; moved to" << target;
    else
        qCritical().noquote() << "Database file" << path << "could not be opened nor moved aside";
    return moved;
}

} // namespace

// Returns the connection closed when the database cannot be used, so callers should test isOpen().
// A failed table statement is only logged, and the connection is then returned open.
QSqlDatabase getDb(const QString& connectionName, const QString& createTableStatement, const QString& suffix)
{
    // Reuses a connection registered earlier, because addDatabase with a name already in use would
    // replace that connection.
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    const QString folder = QString::fromStdString(vuz::toUtf8(vuz::getVelPluginDataLocation(
        ApplicationConfiguration::instance().appFullName().toStdString(), vuz::PluginVersion::V4)));
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("%1%2.sqlite").arg(connectionName, suffix));
    // SQLite creates a missing file but not a missing folder.
    if (!QFileInfo::exists(path))
        QDir().mkpath(folder);
    db.setDatabaseName(path);
    // SQLite opens almost any file lazily; a first read shows whether it is a database.
    const auto firstRead = [&db] {
        // Yields the open error if opening fails, else the error of the read; NoError means the
        // file is usable.
        return db.open() ? db.exec(QStringLiteral("PRAGMA schema_version")).lastError() : db.lastError();
    };
    QSqlError error = firstRead();
    if (error.type() != QSqlError::NoError) {
        // Lets go of the file before the rename, which Windows refuses while it is open.
        db.close();
        // A file that another connection holds beyond the driver's wait is
        // sound: it is reported, never moved aside.
        if (!::common::db::isBusy(error) && moveAside(path))
            error = firstRead();
        // Shown even if the second read succeeded, because the user's data is then in the file
        // that was moved aside.
        showDatabaseErrorMessage();
    }
    if (error.type() != QSqlError::NoError) {
        qCritical() << "Unable to establish a database connection." << error;
        db.close();
        return db;
    }
    QSqlQuery query(db);
    // Runs on every call, so the statement has to tolerate a table that already exists.
    if (!query.exec(createTableStatement))
        qCritical() << "Unable to create a database table." << query.lastError();
    return db;
}

void showDatabaseErrorMessage()
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("ui::dbUtils", text); };
    // The fixed id marks every popup of this kind as the same one.
    ui::velControls::PopupController::instance().showPopup(new ui::velControls::PopupContent(
        tr("Database error"),
        tr("We detected the problem with the connection to the database of collections, filters and presets. "
           "Please, contact Customers support."),
        {tr("OK")}, {}, kDbErrorPopupId));
}

// The leading :: reaches the global common namespace; a plain common here would name ui::common.
void showDatabaseRestoredMessage(const ::common::db::Restoration& restoration)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("ui::dbUtils", text); };
    QString text;
    if (restoration.source == ::common::db::Restoration::Source::Backup) {
        // The backup file's modification time stands for the moment it was taken.
        const QDateTime taken = QFileInfo(restoration.from).lastModified();
        text = tr("The database of collections, filters and presets was damaged. It has been replaced by its backup "
                  "of %1; changes made since then are lost.")
                   .arg(QLocale().toString(taken, QLocale::ShortFormat));
    } else {
        text = tr("The database of collections, filters and presets was damaged. It has been replaced by the one "
                  "installed with the application; your own collections, presets and filter settings are lost.");
    }
    // The copy is mentioned only when there is one; its path is shown with the platform's own
    // separators.
    if (!restoration.damagedCopy.isEmpty())
        text += " " + tr("The damaged file is kept as %1.").arg(QDir::toNativeSeparators(restoration.damagedCopy));
    // The path names the user's folders.
    ui::velControls::PopupController::instance().showPopup(
        new ui::velControls::PopupContent(tr("Database restored"), ui::velControls::PopupContent::richTextOf(text),
                                          {tr("OK")}, {}, QStringLiteral("DB_RESTORED_POPUP_ID")));
}

} // namespace ui::common::db
