#pragma once

#include <QByteArray>
#include <QString>

// Folder and file operations of the installer: each logs what it does and
// what fails (a path that is not there is nothing to remove, no failure),
// never throws and reports nothing.
namespace setup::fileUtils {

void removeDir(const QString& path);
void removeFile(const QString& path);
// Removes the folder only when it holds nothing.
void removeEmptyDir(const QString& path);
void createDir(const QString& path);
// Writes the bytes as they are (UTF-8 text with LF line ends), replacing an
// existing file; false when that fails.
bool createTextFile(const QString& path, const QByteArray& content);

} // namespace setup::fileUtils
