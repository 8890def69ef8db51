#include "db/Backups.h"

#include "common/db/Controller.h"
#include "db/DatabaseFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace common::db {

namespace {

constexpr int kMaxBackupsPerSeries = 10;

} // namespace

BackupSeries::BackupSeries(const QString& databaseFolder, const QString& suffix)
    : m_folder(databaseFolder + "/dbBackups/"), m_suffix(suffix)
{
    QDir().mkpath(m_folder);
}

QStringList BackupSeries::files() const
{
    const QDir dir(m_folder);
    QStringList paths;
    for (const QString& name : dir.entryList({"*" + m_suffix}, QDir::Files, QDir::Name))
        paths.append(dir.filePath(name));
    return paths;
}

QString BackupSeries::add(const QString& temporary)
{
    return place([&](const QString& target) { return files::placeNew(temporary, target) == files::Placed::Placed; });
}

QString BackupSeries::addLink(const QString& file)
{
    return place([&](const QString& target) { return files::linkNew(file, target); });
}

QString BackupSeries::place(const std::function<bool(const QString& target)>& put)
{
    const QStringList before = files();
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss");
    const QString target = m_folder + kDatabaseFileName + "_" + stamp + m_suffix;
    if (!put(target))
        return {};
    if (before.size() >= kMaxBackupsPerSeries) {
        // Only the oldest, whatever the count: files put here by hand stay.
        QFile::remove(before.first());
        QFile::remove(before.first() + "-journal");
    }
    return target;
}

} // namespace common::db
