#include "db/Backups.h"

#include "common/db/Controller.h"
#include "db/DatabaseFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace common::db {

namespace {

constexpr int kMaxBackupsPerSeries = 10;
// Names one second gives a series: the plain one and those numbered from 01.
constexpr int kNamesPerSecond = 100;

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
    // Applications started together open the database one after the other,
    // often within one second: each later one takes the second's name with a
    // number, which still sorts after the first and before the next second.
    QString target;
    for (int taken = 0; taken < kNamesPerSecond; ++taken) {
        const QString name = m_folder + kDatabaseFileName + "_" + stamp +
                             (taken == 0 ? QString() : QStringLiteral("_%1").arg(taken, 2, 10, QLatin1Char('0'))) +
                             m_suffix;
        if (put(name)) {
            target = name;
            break;
        }
        // Only a name in use is worth another; any other failure stays one.
        if (files::kindOf(name) == files::Kind::Missing)
            return {};
    }
    if (target.isEmpty())
        return {};
    if (before.size() >= kMaxBackupsPerSeries) {
        // Only the oldest, whatever the count: files put here by hand stay.
        QFile::remove(before.first());
        QFile::remove(before.first() + "-journal");
    }
    return target;
}

} // namespace common::db
