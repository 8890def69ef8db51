/*
 * Finds standard folders and reads whole files, and reports failure through the result instead of
 * throwing it itself. Reading takes one of two ways by the path's first character: Qt resources go
 * through QFile, everything else through os::files, and both keep to the caller's size limit.
 */
#include "common/FileSystemUtils.h"

#include <os/Files.h>
#include <vuz/MadeFolders.h>

#include <QDebug>
#include <QFile>

#include <cstdint>
#include <string>
#include <vector>

namespace common {

QDir FileSystemUtils::tryToGetOrCreateStandardDir(QStandardPaths::StandardLocation location)
{
    const auto locations = QStandardPaths::standardLocations(location);
    if (locations.isEmpty()) {
        qWarning() << "Cannot retrieve locations list";
        return QDir::home();
    }
    // Qt lists the writable location first, when it can determine one.
    const QDir dir(locations.first());
    qInfo().noquote() << QStringLiteral("Got location: ") + dir.path();
    // Shared with other programs: noted as the suite's when it makes it, so
    // that the uninstallation takes away only what the suite made.
    if (!dir.exists() && !vuz::made::makeFolder(dir.path().toStdString())) {
        qWarning() << "Cannot make path to the location";
        return QDir::home();
    }
    return dir;
}

std::optional<QByteArray> FileSystemUtils::readWholeFile(const QString& path, std::size_t maxBytes, QString& error)
{
    if (path.startsWith(QLatin1Char(':'))) {
        // Compiled into the executable: nothing there can block.
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly)) {
            error = resource.errorString();
            return std::nullopt;
        }
        // The size is checked before any byte is read, and the limit is inclusive: with maxBytes
        // 10, a resource of 10 bytes is read and one of 11 refused.
        if (static_cast<std::uint64_t>(resource.size()) > maxBytes) {
            error = QStringLiteral("file too large (%1 bytes, at most %2)").arg(resource.size()).arg(maxBytes);
            return std::nullopt;
        }
        return resource.readAll();
    }
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!os::files::readRegularFile(QFile::encodeName(path).toStdString(), maxBytes, bytes, reason)) {
        error = QString::fromStdString(reason);
        return std::nullopt;
    }
    // QByteArray copies the bytes, so the result outlives the local vector.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

} // namespace common
