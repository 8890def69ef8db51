/*
 * Answers folder queries through Qt, where a path naming a file does not count as an existing
 * folder.
 */
#include "wrappers/wxDir.h"

#include <QDirIterator>
#include <QFileInfo>

namespace wrappers {

bool wxDir::Exists(const wxString& path)
{
    return QFileInfo(path.toQString()).isDir();
}

int wxDir::GetAllFiles(const wxString& folder, wxArrayString* files, const wxString&)
{
    QStringList found;
    QDirIterator it(folder.toQString(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir::toNativeSeparators(it.next()));
    // Without a list the caller still gets the count.
    if (files)
        *files = wxArrayString(found);
    return int(found.size());
}

} // namespace wrappers
