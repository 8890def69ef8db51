#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace common::db {

// One series of dated files in the database folder's "dbBackups": ".bak"
// snapshots of a sound database, ".cbak" damaged files. A series keeps ten
// files; the oldest goes only once the new one is in place, so a copy that
// could not be made never costs one that was kept.
class BackupSeries {
public:
    BackupSeries(const QString& databaseFolder, const QString& suffix);

    // Created when missing.
    const QString& folder() const { return m_folder; }
    // Every file whose name ends with the suffix, oldest first.
    QStringList files() const;
    // Moves a finished copy in as this second's file (numbered when another
    // took the second's name); its path, or empty.
    QString add(const QString& temporary);
    // Gives file this second's name (as add does) as a second one, without copying it.
    QString addLink(const QString& file);

private:
    QString place(const std::function<bool(const QString& target)>& put);

    QString m_folder;
    QString m_suffix;
};

} // namespace common::db
