#include "SharedFolders.h"

#include "FileUtils.h"
#include "NativeSettings.h"
#include "StaticTables.h"

#include <os/KnownFolders.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace setup {
namespace {

const QString kRecordKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\%1\\%2\\Installation");
const QString kRecordValue = QStringLiteral("sharedFoldersBefore");

NativeSettings record()
{
    return NativeSettings(kRecordKey.arg(kMakerName, kCollectionName));
}

QString folderOf(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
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

} // namespace

SharedFolders::SharedFolders()
{
    const auto text = record().value(kRecordValue);
    if (!text)
        return;
    for (const QJsonValue& folder : QJsonDocument::fromJson(text->toUtf8()).array())
        m_before.append(folder.toString());
}

void SharedFolders::recordBeforeInstallation()
{
    const NativeSettings settings = record();
    if (settings.value(kRecordValue))
        return;
    QJsonArray existing;
    for (const QString& folder : QStringList{machineMakerFolder(), userMakerFolder()} + shaderCaches())
        if (QDir(folder).exists())
            existing.append(folder);
    settings.setValue(kRecordValue, QString::fromUtf8(QJsonDocument(existing).toJson(QJsonDocument::Compact)));
}

void SharedFolders::removeShaderCachesMadeSince() const
{
    for (const QString& cache : shaderCaches())
        if (!existedBefore(cache))
            fileUtils::removeDir(cache);
}

void SharedFolders::restoreMakerFolders() const
{
    for (const QString& folder : {machineMakerFolder(), userMakerFolder()})
        if (existedBefore(folder) && !QDir(folder).exists())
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

} // namespace setup
