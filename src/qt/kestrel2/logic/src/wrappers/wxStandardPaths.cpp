/*
 * Builds the palette's paths from the machine store and Qt's standard locations. The per-user file
 * paths form a chain: the product folder, the palette's folder below it, then a file name. Both
 * folders end in "/", which lets the next part be appended directly. The functions only compose
 * strings and do not create or check folders.
 */
#include "wrappers/wxStandardPaths.h"

#include <os/Registry.h>

#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace wrappers {
namespace {

constexpr const char* kApplicationName = "Vel Zuradezudi 7 Palette";

QString firstLocation(QStandardPaths::StandardLocation location)
{
    // Qt lists the locations by priority, so the first is the preferred one; with none the result
    // is an empty string.
    const QStringList locations = QStandardPaths::standardLocations(location);
    return locations.isEmpty() ? QString() : locations.first();
}

} // namespace

wxStandardPathsBase& wxStandardPathsBase::Get()
{
    static wxStandardPathsBase paths;
    return paths;
}

wxString wxStandardPathsBase::GetApplicationBaseDir() const
{
    const auto stored = os::registry::readValue(os::registry::Hive::LocalMachine, kLocationsKey, kLocationValue);
    QString root = QString::fromStdString(stored.value_or(std::string()));
    if (!root.isEmpty()) {
        // Native separators become "/" before the end is tested, so "C:\Apps" and "C:\Apps\" both
        // become "C:/Apps/" and the base folder follows.
        root = QDir::fromNativeSeparators(QUrl::fromLocalFile(root).toLocalFile());
        // The installer records a host's folder as the host reported it, with
        // or without a separator at its end: the two join as paths.
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
    }
    return root + QString::fromLatin1(kBaseFolder);
}

wxString wxStandardPathsBase::GetProductConfigFolder()
{
    return QStringLiteral("%1/%2/%3/")
        .arg(firstLocation(QStandardPaths::GenericDataLocation), QStringLiteral("Orv"),
             QStringLiteral("Vel Zuradezudi 7"));
}

wxString wxStandardPathsBase::GetApplicationConfigFolder()
{
    return QStringLiteral("%1%2/").arg(GetProductConfigFolder().toQString(), QString::fromLatin1(kApplicationName));
}

wxString wxStandardPathsBase::GetLastEditConfigPath()
{
    return GetApplicationConfigFolder().toQString() + QStringLiteral("com.orv.Vel7.kestrel.lastedit.prefs");
}

wxString wxStandardPathsBase::GetStoredMessageFilePath()
{
    return GetApplicationConfigFolder().toQString() + QStringLiteral("com.orv.Vel7.kestrel.inappmessage.inappmessage");
}

wxString wxStandardPathsBase::GetStoredIconFilePath()
{
    return GetApplicationConfigFolder().toQString() + QStringLiteral("com.orv.Vel7.kestrel.inappmessage.cachedicon");
}

wxString wxStandardPathsBase::GetUserConfigDir() const
{
    // Ends in "/", unlike the result of GetUserLocalDataDir.
    return firstLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/');
}

wxString wxStandardPathsBase::GetUserLocalDataDir() const
{
    return firstLocation(QStandardPaths::AppLocalDataLocation);
}

} // namespace wrappers
