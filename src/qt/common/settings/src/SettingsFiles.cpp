#include "settings/SettingsFiles.h"

#include <os/Files.h>

#include <QCoreApplication>
#include <QDebug>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>

namespace settings {

QStringList userScopeFiles(const QString& organization, const QString& application)
{
    // The same names QSettings gives its files: "<org>/<app>.conf" and
    // "<org>.conf" below the user's folder, then below each system folder.
    const QString org = organization.isEmpty() ? QStringLiteral("Unknown Organization") : organization;
    const QString appFile = org + QLatin1Char('/') + application + QStringLiteral(".conf");
    const QString orgFile = org + QStringLiteral(".conf");
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    folders.removeAll(userFolder);
    folders.prepend(userFolder);
    QStringList files;
    for (const QString& folder : folders) {
        if (!application.isEmpty())
            files.append(folder + QLatin1Char('/') + appFile);
        files.append(folder + QLatin1Char('/') + orgFile);
    }
    return files;
}

bool usableSettingsFiles(const QStringList& files)
{
    bool usable = true;
    for (const QString& file : files) {
        std::string reason;
        if (os::files::isRegularFileOrAbsent(file.toStdString(), reason))
            continue;
        qWarning().noquote() << "Settings file" << file << "is not read:" << QString::fromStdString(reason)
                             << "- the defaults are used and the file is left as it is";
        usable = false;
    }
    return usable;
}

QString standInSettingsFile()
{
    static QTemporaryDir folder;
    static std::atomic<int> counter{0};
    return folder.filePath(QStringLiteral("refused-%1.conf").arg(counter++));
}

std::unique_ptr<QSettings> openUserSettings(const QString& organization, const QString& application)
{
    if (!usableSettingsFiles(userScopeFiles(organization, application)))
        return std::make_unique<QSettings>(standInSettingsFile(), QSettings::NativeFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organization, application);
}

std::unique_ptr<QSettings> openDefaultUserSettings()
{
    const QString organization = QCoreApplication::organizationName().isEmpty()
                                     ? QCoreApplication::organizationDomain()
                                     : QCoreApplication::organizationName();
    return openUserSettings(organization, QCoreApplication::applicationName());
}

QString settingsFileOrStandIn(const QString& path)
{
    return usableSettingsFiles({path}) ? path : standInSettingsFile();
}

std::unique_ptr<QSettings> openSettingsFile(const QString& path, QSettings::Format format)
{
    return std::make_unique<QSettings>(settingsFileOrStandIn(path), format);
}

} // namespace settings
