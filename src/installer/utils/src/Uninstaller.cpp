#include "Uninstaller.h"

#include "Installer.h"
#include "NativeSettings.h"
#include "FileUtils.h"
#include "PathUtils.h"
#include "SharedFolders.h"
#include "StaticTables.h"

#include <os/KnownFolders.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <spdlog/spdlog.h>

namespace setup {
namespace {

bool isOn(const NativeSettings& settings, const QString& name)
{
    return settings.value(name, "1").trimmed() == "1";
}

QString folderOf(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// The palette's last edits as the palette on this system names them, beside
// the name older palettes used.
const QString kPaletteLastEditFile = QStringLiteral("com.orv.Vel7.kestrel.lastedit.prefs");
// The palette's and the message window's crash reporters keep their
// reports in folders of the collection's data named after the reporters'
// product names.
const QString kPaletteCrashReports = QStringLiteral("Kestrel Palette");
const QString kMessageWindowCrashReports = QStringLiteral("Inappview");

} // namespace

void Uninstaller::uninstall(const QJsonObject& params) const
{
    const SharedFolders shared;
    const QString startMenu = folderOf(os::commonStartMenuFolder());
    fileUtils::removeDir(startMenu + "/" + kMakerName + " " + kCollectionName);
    // The system's folders that the installation had to make go with it.
    shared.removeIfMadeAndEmpty(startMenu);
    shared.removeIfMadeAndEmpty(QFileInfo(startMenu).path());
    removeLocations(NativeSettings(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\%1\\%2\\Locations")
                                       .arg(kMakerName, kCollectionName)));
    // The folders the installation had to make in the hosts' folders go too.
    shared.removeMadeForHostsIfEmpty();
    const QString pictures = folderOf(os::commonPicturesFolder());
    const QString sampleFolder = m_config.imageSampleFolder(m_config.perspectiveProductName);
    if (!pictures.isEmpty() && !sampleFolder.isEmpty()) {
        fileUtils::removeDir(pictures + "/" + sampleFolder);
        shared.removeIfMadeAndEmpty(pictures);
    }

    const QString makerData = SharedFolders::userMakerFolder();
    const QString collectionData = makerData + "/" + kCollectionName;
    if (QDir(collectionData).exists()) {
        const QStringList products = m_config.productsNotIn({});
        const NativeSettings installed(
            QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%1\\InstalledApplications")
                .arg(kCollectionName));
        const QStringList installedNames = installed.childKeys();
        const bool keep = params.value("keepPreferences") == QJsonValue("true");
        if (!keep) {
            fileUtils::removeFile(collectionData + "/data.db");
            // The database's dated copies go with it.
            fileUtils::removeDir(collectionData + "/dbBackups");
        }
        for (const QString& product : products) {
            if (!installedNames.contains(product))
                continue;
            fileUtils::removeDir(collectionData + "/" + product);
            // The application's own data, under its short name.
            if (const QString own = applicationDataFolders().value(product); !own.isEmpty())
                fileUtils::removeDir(collectionData + "/" + own);
            fileUtils::removeDir(makerData + "/" + product + "/cache");
            fileUtils::removeEmptyDir(makerData + "/" + product);
            // What the toolkit caches for the application (its shaders).
            fileUtils::removeDir(SharedFolders::cacheMakerFolder() + "/" + product);
            // The toolkit's own data folder of the application, where the
            // noise-reduction application makes its default profile folder:
            // it goes when it holds no file the user saved there.
            const QString toolkitData = folderOf(os::localAppDataFolder()) + "/" + product;
            fileUtils::removeEmptyDir(toolkitData + "/Profiles");
            fileUtils::removeEmptyDir(toolkitData);
        }
        // The per-user collection file the installation wrote.
        fileUtils::removeDir(collectionData + "/" + kCollectionName);
        fileUtils::removeDir(makerData + "/" + m_config.paletteName + "/cache");
        fileUtils::removeDir(collectionData + "/" + kPaletteCrashReports);
        fileUtils::removeDir(collectionData + "/" + kMessageWindowCrashReports);
        fileUtils::removeEmptyDir(makerData + "/" + m_config.paletteName);
        const QString palette = collectionData + "/" + m_config.paletteName;
        if (keep) {
            QFile::remove(palette + "/" + m_config.paletteLastEditFile);
            QFile::remove(palette + "/" + kPaletteLastEditFile);
            fileUtils::removeEmptyDir(palette);
        } else {
            fileUtils::removeDir(palette);
        }
    }
    // The palette's caches as its toolkit keeps them on this system.
    fileUtils::removeDir(SharedFolders::userCacheFolder() + "/" + m_config.paletteName);
    // The engine's pictures of its presets, unless an earlier product of the
    // maker's made them.
    if (shared.madeBySuite(SharedFolders::engineCacheFolder()))
        fileUtils::removeDir(SharedFolders::engineCacheFolder());
    shared.removeIfMadeAndEmpty(SharedFolders::cacheMakerFolder());
    shared.removeSuiteShaderFiles();
    shared.removeIfMadeAndEmpty(SharedFolders::userCacheFolder());
    // Where a host run shows its picture when the host names no file.
    shared.removeIfMadeAndEmpty(SharedFolders::userPicturesFolder());
    fileUtils::removeEmptyDir(collectionData);
    // An empty maker's folder that the suite made goes.
    shared.removeIfMadeAndEmpty(makerData);

    const QString programData = SharedFolders::machineMakerFolder();
    for (const QString& folder : m_config.folderNames()) {
        fileUtils::removeDir(programData + "/" + folder);
        // "bin/plugins" leaves its "bin" behind otherwise.
        for (QString parent = folder.section('/', 0, -2); !parent.isEmpty(); parent = parent.section('/', 0, -2))
            fileUtils::removeEmptyDir(programData + "/" + parent);
    }
    fileUtils::removeDir(programData + "/" + kCollectionName);
    // The machine-wide data that the installation moved there.
    shared.removeMadeInMachineFolder();
    shared.removeIfMadeAndEmpty(programData);
}

void Uninstaller::removeLocations(const NativeSettings& locations) const
{
    for (const QString& name : locations.childKeys()) {
        if (!name.contains("Path"))
            continue;
        const QString folder = locations.value(name, QString());
        if (folder.contains("lightroom", Qt::CaseInsensitive))
            removeLightroomModules(folder);
        else if (QDir::isAbsolutePath(folder))
            fileUtils::removeDir(pathUtils::joined(folder, "Orv3/" + kCollectionName));
        else if (!folder.isEmpty())
            SPDLOG_WARN("The recorded host folder {} is no absolute path: nothing is removed there",
                        folder.toStdString());
    }
}

void Uninstaller::removeLightroomModules(const QString& folder) const
{
    // Only an absolute folder names the host's: nothing is removed relative
    // to the working folder.
    if (!QDir::isAbsolutePath(folder))
        return;
    QList<PluginInfo> records = m_config.allPluginInfos();
    records.append(m_config.exportPluginInfos().values());
    for (const PluginInfo& record : records) {
        if (record.lrPluginFolder.isEmpty() || record.templateName.isEmpty())
            continue;
        const QString target = pathUtils::joined(folder, record.lrPluginFolder + "/" + record.templateName);
        if (record.lrPluginFolder == "Modules")
            fileUtils::removeDir(target);
        else
            fileUtils::removeFile(target);
    }
    fileUtils::removeDir(pathUtils::joined(folder, "Export Presets/" + kCollectionName));
}

void Uninstaller::uninstallSettings() const
{
    // The record of the first installation goes with the keys, the programs'
    // record with them: read first.
    const SharedFolders shared;
    shared.forgetProgramsRecord();
    const NativeSettings makerUser(QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\%1").arg(kMakerName));
    // The palette on this system keeps its settings under the collection's
    // name; the maker's group is where older palettes kept them.
    const NativeSettings paletteOwn(
        QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\%1\\%2").arg(kCollectionName, m_config.paletteName));
    // Read before the palette's settings go, or they would always read as set.
    const bool active = isOn(makerUser, m_config.paletteName + "/PSLaunch") && isOn(paletteOwn, "PSLaunch");
    const bool canControl = isOn(makerUser, m_config.paletteName + "/canControlPalette")
                         && isOn(paletteOwn, "canControlPalette");

    NativeSettings(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\%1").arg(kMakerName)).remove(kCollectionName);
    NativeSettings("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\")
        .remove(kCollectionName);
    makerUser.remove(m_config.paletteName);
    NativeSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\%1\\%2").arg(kMakerName, kCollectionName)).remove("");

    SPDLOG_INFO("Current KE active: {}. can control others: {}", active, canControl);
    if (active && canControl) {
        const QString legacyVersion = legacyZuradezudiVersion();
        if (!legacyVersion.isEmpty())
            setLegacyPaletteLaunch(legacyVersion, 1);
    }
    makerUser.remove(m_config.paletteName);
    makerUser.remove(m_config.perspectiveProductName);
    paletteOwn.remove("");
    // The palette's favourite toggles, which its toolkit keeps without an
    // organisation's name.
    fileUtils::removeFile(SharedFolders::unnamedOrganisationFolder() + "/" + m_config.paletteName + ".conf");
    shared.removeIfMadeAndEmpty(SharedFolders::unnamedOrganisationFolder());
    NativeSettings(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\%1").arg(kMakerName))
        .remove(m_config.perspectiveProductName);
    shared.restoreMakerFolders();
}

} // namespace setup
