#include "common/FileSystemUtils.h"

#include <QDebug>

namespace common {

QDir FileSystemUtils::tryToGetOrCreateStandardDir(QStandardPaths::StandardLocation location)
{
    const auto locations = QStandardPaths::standardLocations(location);
    if (locations.isEmpty()) {
        qWarning() << "Cannot retrieve locations list";
        return QDir::home();
    }
    const QDir dir(locations.first());
    qInfo().noquote() << QStringLiteral("Got location: ") + dir.path();
    if (!dir.exists() && !dir.mkpath(QStringLiteral("."))) {
        qWarning() << "Cannot make path to the location";
        return QDir::home();
    }
    return dir;
}

} // namespace common
