/*
 * Imports the profiles of a vel6 quell SQLite file through the controller. The old file is read in
 * full and closed before the first addProfile, so the rows wait in memory in between, where the
 * optional listed predicate drops each path it answers true for. done travels with the last row's
 * callback, so a missing or unreadable file, or a list with no rows left, ends without calling it.
 */
#include "common/db/DbMigration.h"

#include "common/db/Controller.h"
#include "common/db/DbUtils.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <exception>
#include <memory>

namespace common::db {

// Also the name of the Qt connection, which keeps the old file apart from the default connection.
const QString kLegacyProfilesName = QStringLiteral("profiles");
const QString kLegacyProfilesExtension = QStringLiteral(".sqlite");

namespace {

// The old times are milliseconds since the epoch, so a stored 0 becomes the start of 1970. Each
// row gets the same categoryIds.
std::vector<profile::Data> readOldProfiles(QSqlDatabase& database, const QList<int>& categoryIds)
{
    QSqlQuery query(database);
    executeSqlQuery(query, "SELECT * FROM profiles");
    std::vector<profile::Data> rows;
    while (query.next()) {
        const qint64 lastUse = query.value("lastUseTime").toLongLong();
        const qint64 addition = query.value("additionTime").toLongLong();
        rows.push_back({0, query.value("path").toString(), query.value("isFavorite").toBool(),
                        QDateTime::fromMSecsSinceEpoch(addition, Qt::LocalTime),
                        QDateTime::fromMSecsSinceEpoch(lastUse, Qt::LocalTime), categoryIds});
    }
    return rows;
}

} // namespace

void convertVel6QuellProfilesToVel7(const IController& controller, QObject* receiver, const QString& folder,
                                    const QList<int>& categoryIds, std::function<void()>&& done,
                                    const std::function<bool(const QString&)>& listed)
{
    const QFileInfo file(QDir(folder), kLegacyProfilesName + kLegacyProfilesExtension);
    if (!file.exists()) {
        qInfo().noquote() << "No vel6 quell DB found in " + folder;
        return;
    }

    std::vector<profile::Data> rows;
    {
        // The connection stays registered after use, so a second call takes it up again. Passing
        // false keeps database() from opening it before the file name is set.
        QSqlDatabase database = QSqlDatabase::contains(kLegacyProfilesName)
                                    ? QSqlDatabase::database(kLegacyProfilesName, false)
                                    : QSqlDatabase::addDatabase("QSQLITE", kLegacyProfilesName);
        database.setDatabaseName(file.absoluteFilePath());
        if (!database.open()) {
            qWarning().noquote() << "Unable to establish a database connection." << database.lastError().text();
            return;
        }
        try {
            rows = readOldProfiles(database, categoryIds);
        } catch (const std::exception& e) {
            // A damaged or foreign file must not end the application's first start.
            qWarning().noquote() << QString("Unable to read the vel6 quell profiles: ") + e.what();
            database.close();
            return;
        }
        database.close();
    }
    if (listed)
        std::erase_if(rows, [&listed](const profile::Data& row) { return listed(row.path); });

    qInfo().noquote() << "About to import " + QString::number(rows.size()) + " profiles from Vel6";
    auto shared = std::make_shared<std::function<void()>>(std::move(done));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // With three rows, only the callback of index 2 calls done.
        const bool last = i + 1 == rows.size();
        controller.addProfile(receiver, rows[i], [shared, last](std::optional<int>) {
            if (last && *shared)
                (*shared)();
        });
    }
}

} // namespace common::db
