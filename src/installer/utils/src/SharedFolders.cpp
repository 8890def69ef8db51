#include "SharedFolders.h"

#include "FileUtils.h"
#include "NativeSettings.h"
#include "StaticTables.h"

#include <os/KnownFolders.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>

namespace setup {
namespace {

const QString kRecordKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\%1\\%2\\Installation");
const QString kCheckedValue = QStringLiteral("sharedFoldersChecked");
const QString kBeforeValue = QStringLiteral("sharedFoldersBefore");
const QString kMadeValue = QStringLiteral("madeInMachineFolder");
const QString kMadeForHostsValue = QStringLiteral("madeForHosts");

NativeSettings record()
{
    return NativeSettings(kRecordKey.arg(kMakerName, kCollectionName));
}

QString folderOf(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

QStringList listIn(const NativeSettings& settings, const QString& name)
{
    QStringList list;
    if (const auto text = settings.value(name))
        for (const QJsonValue& entry : QJsonDocument::fromJson(text->toUtf8()).array())
            list.append(entry.toString());
    return list;
}

void store(const NativeSettings& settings, const QString& name, const QStringList& list)
{
    settings.setValue(name, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact)));
}

void append(const NativeSettings& settings, const QString& name, const QStringList& entries)
{
    QStringList list = listIn(settings, name);
    for (const QString& entry : entries)
        if (!list.contains(entry))
            list.append(entry);
    store(settings, name, list);
}

// The start menu's folder and the one that holds it.
QStringList startMenuFolders()
{
    const QString programs = folderOf(os::commonStartMenuFolder());
    return {programs, QFileInfo(programs).path()};
}

QStringList recordedFolders()
{
    return QStringList{SharedFolders::machineMakerFolder(),
                       SharedFolders::userMakerFolder(),
                       SharedFolders::cacheMakerFolder(),
                       SharedFolders::engineCacheFolder(),
                       SharedFolders::unnamedOrganisationFolder(),
                       SharedFolders::shaderCacheFolder(),
                       SharedFolders::userCacheFolder(),
                       SharedFolders::userPicturesFolder(),
                       folderOf(os::commonPicturesFolder())}
         + startMenuFolders();
}

} // namespace

SharedFolders::SharedFolders()
{
    const NativeSettings settings = record();
    m_recorded = settings.value(kBeforeValue).has_value();
    m_checked = listIn(settings, kCheckedValue);
    m_before = listIn(settings, kBeforeValue);
    m_madeInMachineFolder = listIn(settings, kMadeValue);
    m_madeForHosts = listIn(settings, kMadeForHostsValue);
}

void SharedFolders::recordBeforeInstallation()
{
    const NativeSettings settings = record();
    if (settings.value(kBeforeValue))
        return;
    const QStringList checked = recordedFolders();
    QStringList existing;
    for (const QString& folder : checked)
        if (QDir(folder).exists())
            existing.append(folder);
    store(settings, kCheckedValue, checked);
    store(settings, kBeforeValue, existing);
}

void SharedFolders::recordMadeInMachineFolder(const QStringList& entries)
{
    append(record(), kMadeValue, entries);
}

void SharedFolders::recordMadeForHost(const QString& folder)
{
    QStringList missing;
    for (QString path = QDir::cleanPath(folder); QDir::isAbsolutePath(path) && !QFileInfo::exists(path);
         path = QFileInfo(path).path())
        missing.append(path);
    if (!missing.isEmpty())
        append(record(), kMadeForHostsValue, missing);
}

void SharedFolders::removeIfMadeAndEmpty(const QString& folder) const
{
    if (madeBySuite(folder))
        fileUtils::removeEmptyDir(folder);
}

void SharedFolders::removeMadeInMachineFolder() const
{
    // The record names places below the machine's maker folder, relative to
    // it; anything else it might say is no place of the suite's.
    for (const QString& entry : m_madeInMachineFolder) {
        const QString relative = QDir::cleanPath(entry);
        if (relative.isEmpty() || relative == "." || relative == ".." || relative.startsWith("../")
            || QDir::isAbsolutePath(relative))
            continue;
        fileUtils::removeDir(machineMakerFolder() + "/" + relative);
    }
}

void SharedFolders::removeShaderCacheIfMade() const
{
    if (madeBySuite(shaderCacheFolder()))
        fileUtils::removeDir(shaderCacheFolder());
}

void SharedFolders::removeMadeForHostsIfEmpty() const
{
    // The record names absolute folders; a folder goes before the one that
    // holds it.
    QStringList folders;
    for (const QString& entry : m_madeForHosts)
        if (QDir::isAbsolutePath(entry) && QDir::cleanPath(entry) != "/")
            folders.append(QDir::cleanPath(entry));
    std::sort(folders.begin(), folders.end(),
              [](const QString& a, const QString& b) { return a.count('/') > b.count('/'); });
    for (const QString& folder : folders)
        fileUtils::removeEmptyDir(folder);
}

void SharedFolders::restoreMakerFolders() const
{
    for (const QString& folder : {machineMakerFolder(), userMakerFolder()})
        if (m_before.contains(folder) && !QDir(folder).exists())
            fileUtils::createDir(folder);
}

QString SharedFolders::machineMakerFolder()
{
    return folderOf(os::commonAppDataFolder()) + "/" + kMakerName;
}

QString SharedFolders::userMakerFolder()
{
    return folderOf(os::localAppDataFolder()) + "/" + kMakerName;
}

QString SharedFolders::cacheMakerFolder()
{
    return userCacheFolder() + "/" + kMakerName;
}

QString SharedFolders::engineCacheFolder()
{
    return cacheMakerFolder() + "/OrvCorrectionEngine";
}

QString SharedFolders::unnamedOrganisationFolder()
{
    return folderOf(os::roamingAppDataFolder()) + "/Unknown Organization";
}

QString SharedFolders::userCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

QString SharedFolders::userPicturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QString SharedFolders::shaderCacheFolder()
{
    // Every program of the toolkit that draws through OpenGL shares it.
    const QString cache = userCacheFolder();
    return cache.isEmpty() ? QString() : cache + "/qtshadercache-" + QSysInfo::buildAbi();
}

} // namespace setup
