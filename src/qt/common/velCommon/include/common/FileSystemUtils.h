#pragma once

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <cstddef>
#include <optional>

namespace common {

class FileSystemUtils {
public:
    // The first standard folder of that kind, created when missing (and then
    // noted among what the suite made, vuz/MadeFolders.h); the user's home
    // folder when there is none or it cannot be created.
    static QDir tryToGetOrCreateStandardDir(QStandardPaths::StandardLocation location);

    // The whole content of a file the application reads, or of a resource
    // (":/..."). Only a regular file of at most maxBytes is read: a FIFO, a
    // device or a folder is refused without waiting on it. None, with the
    // reason, when the file cannot be read.
    static std::optional<QByteArray> readWholeFile(const QString& path, std::size_t maxBytes, QString& error);
};

} // namespace common
