#include "settings/SettingsFiles.h"

#include "StoredValues.h"

#include <os/Files.h>
#include <os/KnownFolders.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace settings {
namespace {

// Why QSettings must not read the file, empty when it may (or when there
// is none): a file of any size would be read whole, and a stored value of
// its INI format may ask for any type and any length.
QString refusedContent(const QString& file, QSettings::Format format)
{
    const QFileInfo info(file);
    if (!info.exists())
        return {};
    if (info.size() > kMaxSettingsFileBytes)
        return QStringLiteral("it is %1 bytes, more than the %2 a settings file may hold")
            .arg(info.size())
            .arg(kMaxSettingsFileBytes);
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!os::files::readRegularFile(file.toStdString(), kMaxSettingsFileBytes, bytes, error))
        return QString::fromStdString(error);
    if (format != QSettings::NativeFormat && format != QSettings::IniFormat)
        return {};
    return refusedStoredValue(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

bool isBelow(const QString& file, const QString& folder)
{
    const QString cleaned = QDir::cleanPath(folder);
    return !cleaned.isEmpty() && file.startsWith(cleaned == QLatin1String("/") ? cleaned : cleaned + QLatin1Char('/'));
}

// The system-wide files and those below the machine-wide folder (the
// installation's record, read by every user) are the machine's: an
// application only reads them, and never moves them.
bool isUsersOwn(const QString& file)
{
    if (isBelow(file, QString::fromStdString(os::commonAppDataFolder().string())))
        return false;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        if (folder != user && isBelow(file, folder))
            return false;
    return true;
}

// Moves the file to a free name beside it ("<name>.refused", then
// "<name>.refused-2", ...), never over another file; the new name, or an
// empty text with the reason.
QString keptAside(const QString& file, std::string& reason)
{
    const QByteArray from = QFile::encodeName(file);
    for (int n = 1; n <= 100; ++n) {
        const QString aside = file + QStringLiteral(".refused") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(aside).constData(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno != EEXIST) {
            reason = std::strerror(errno);
            return {};
        }
    }
    reason = "every name beside it is taken";
    return {};
}

// A refused file of the user's is kept aside, so that the defaults start
// afresh in its place and nothing of it is lost; a system-wide one, or one
// that cannot be moved, is left as it is and its store stands in.
bool usableAfterRefusal(const QString& file, const QString& refusal)
{
    std::string reason = "it is a system-wide file";
    if (isUsersOwn(file)) {
        if (const QString aside = keptAside(file, reason); !aside.isEmpty()) {
            qWarning().noquote() << "Settings file" << file << "is not read:" << refusal << "- it is kept as" << aside
                                 << "and the defaults are used";
            return true;
        }
    }
    qWarning().noquote() << "Settings file" << file << "is not read:" << refusal << "- the defaults are used and"
                         << "the file is left as it is (" + QString::fromStdString(reason) + ")";
    return false;
}

} // namespace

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

bool usableSettingsFiles(const QStringList& files, QSettings::Format format)
{
    bool usable = true;
    for (const QString& named : files) {
        // Named in the warnings as a person would write it ("a//b" is "a/b").
        const QString file = QDir::cleanPath(named);
        std::string reason;
        if (!os::files::isRegularFileOrAbsent(file.toStdString(), reason)) {
            qWarning().noquote() << "Settings file" << file << "is not read:" << QString::fromStdString(reason)
                                 << "- the defaults are used and the file is left as it is";
            usable = false;
        } else if (const QString refusal = refusedContent(file, format); !refusal.isEmpty()) {
            usable = usableAfterRefusal(file, refusal) && usable;
        }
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

QString settingsFileOrStandIn(const QString& path, QSettings::Format format)
{
    return usableSettingsFiles({path}, format) ? path : standInSettingsFile();
}

std::unique_ptr<QSettings> openSettingsFile(const QString& path, QSettings::Format format)
{
    return std::make_unique<QSettings>(settingsFileOrStandIn(path, format), format);
}

} // namespace settings
