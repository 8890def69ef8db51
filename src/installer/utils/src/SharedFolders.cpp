#include "SharedFolders.h"

#include "FileUtils.h"
#include "NativeSettings.h"
#include "StaticTables.h"

#include <os/KnownFolders.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace setup {
namespace {

const QString kRecordKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\%1\\%2\\Installation");
const QString kBeforeValue = QStringLiteral("sharedFoldersBefore");
const QString kMadeValue = QStringLiteral("madeInMachineFolder");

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

// The toolkit's shader caches, one per binary interface: "qtshadercache-<abi>".
QStringList shaderCaches()
{
    QStringList caches;
    const QDir cache(folderOf(os::cacheFolder()));
    for (const QString& name : cache.entryList({"qtshadercache-*"}, QDir::Dirs | QDir::NoDotAndDotDot))
        caches.append(cache.filePath(name));
    return caches;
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
                       folderOf(os::commonPicturesFolder())}
         + startMenuFolders() + shaderCaches();
}

} // namespace

SharedFolders::SharedFolders()
{
    const NativeSettings settings = record();
    m_recorded = settings.value(kBeforeValue).has_value();
    m_before = listIn(settings, kBeforeValue);
    m_madeInMachineFolder = listIn(settings, kMadeValue);
}

void SharedFolders::recordBeforeInstallation()
{
    const NativeSettings settings = record();
    if (settings.value(kBeforeValue))
        return;
    QStringList existing;
    for (const QString& folder : recordedFolders())
        if (QDir(folder).exists())
            existing.append(folder);
    store(settings, kBeforeValue, existing);
}

void SharedFolders::recordMadeInMachineFolder(const QStringList& entries)
{
    const NativeSettings settings = record();
    QStringList made = listIn(settings, kMadeValue);
    for (const QString& entry : entries)
        if (!made.contains(entry))
            made.append(entry);
    store(settings, kMadeValue, made);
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

void SharedFolders::removeShaderCachesMadeSince() const
{
    for (const QString& cache : shaderCaches())
        if (madeBySuite(cache))
            fileUtils::removeDir(cache);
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
    return folderOf(os::cacheFolder()) + "/" + kMakerName;
}

QString SharedFolders::engineCacheFolder()
{
    return cacheMakerFolder() + "/OrvCorrectionEngine";
}

QString SharedFolders::unnamedOrganisationFolder()
{
    return folderOf(os::roamingAppDataFolder()) + "/Unknown Organization";
}

} // namespace setup
