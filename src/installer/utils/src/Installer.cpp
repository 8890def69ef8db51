#include "Installer.h"

#include "FileUtils.h"
#include "NativeSettings.h"
#include "PathUtils.h"
#include "SharedFolders.h"
#include "StaticTables.h"

#include <os/KnownFolders.h>
#include <vuz/RegistrySettings.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <system_error>
#include <thread>

namespace setup {
namespace {

const QString kMachineSoftware = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node");
const QString kUninstallList = QStringLiteral("SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall");

QString machineProductKey()
{
    return QStringLiteral("%1\\%2\\%3\\").arg(kMachineSoftware, kMakerName, kCollectionName);
}

QString uninstallEntryKey()
{
    return QStringLiteral("%1\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%2").arg(kMachineSoftware, kCollectionName);
}

QString userProductKey()
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\%1\\%2").arg(kMakerName, kCollectionName);
}

int languageOf(const QJsonObject& params)
{
    const QJsonValue language = params.value("language");
    const double number = language.toDouble(1.0);
    return language.isDouble() && number == static_cast<int>(number) ? static_cast<int>(number) : 1;
}

// A name the uninstall list can hold as one node: no separators, no control
// characters, not a relative step.
bool isSingleKeyName(const QString& key)
{
    if (key.isEmpty() || key.size() > 255 || key == "." || key == "..")
        return false;
    for (const QChar c : key)
        if (c == '\\' || c == '/' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool isJpeg(const std::filesystem::path& file)
{
    return QString::fromStdString(file.extension().string()).compare(".jpg", Qt::CaseInsensitive) == 0;
}

// Makes a folder in a host's folder, noting first what the installation
// makes there, so that uninstalling takes it away again.
void createHostFolder(const QString& folder)
{
    SharedFolders::recordMadeForHost(folder);
    fileUtils::createDir(folder);
}

// Copies without replacing: a file already at the target stays.
void copyKeeping(const std::filesystem::path& from, const std::filesystem::path& to, bool logFailure)
{
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::skip_existing, ec);
    if ((ec || !std::filesystem::exists(to)) && logFailure)
        SPDLOG_WARN("Failed to copy {} to {}: {}", from.string(), to.string(), ec.message());
}

} // namespace

Sleeper realSleeper()
{
    return [](std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); };
}

QString legacyZuradezudiVersion()
{
    const NativeSettings legacy(kMachineSoftware + "\\Orv\\Vel Zuradezudi");
    const QString version = legacy.value("version", QString());
    return version.isEmpty() ? legacy.value("DisplayVersion", QString()) : version;
}

void setLegacyPaletteLaunch(const QString& legacyVersion, int on)
{
    const vel::photoshop::RegistrySettings legacy("Orv", "Kestrel Tool");
    if (!legacyVersion.isEmpty() && legacyVersion.at(0) >= '3') {
        legacy.writeString("PSLaunch", std::to_string(on));
        SPDLOG_INFO("another legacy vel detected - PSLaunch set to {}", on);
    } else {
        legacy.writeDword("PSLaunch", static_cast<std::uint32_t>(on));
        SPDLOG_INFO("another old vel detected - PSLaunch set to {}", on);
    }
}

QString underRoot(const QString& rootDir, const QString& part)
{
    return pathUtils::joined(rootDir, part);
}

Installer::Installer(const InstallerConfig& config, Sleeper sleeper) : m_config(config), m_sleep(std::move(sleeper)) {}

void Installer::fullInstall(const QJsonObject& params, const QStringList& products) const
{
    // The language is checked first: a bad one must not leave an update
    // without its old uninstall entries and without the new installation.
    const int language = params.value("language").toInt(-1);
    if (language < 0 || language >= languageCodes().size()) {
        SPDLOG_ERROR("Wrong language ID provided, skip processing");
        return;
    }
    if (params.value("isUpdate") == QJsonValue("true"))
        removeUninstallEntriesByDisplayName(NativeSettings(kUserUninstallKey));
    SharedFolders::recordBeforeInstallation();

    const QString rootDir = params.value("rootDir").toString();
    QStringList handled;
    bool catalogueHosts = false;
    for (const QJsonValue& value : params.value("hosts").toArray()) {
        const QJsonObject host = value.toObject();
        const QString pluginPath = host.value("pluginPath").toString();
        if (handled.contains(pluginPath))
            continue;
        handled.append(pluginPath);
        const int type = host.value("type").toInt(0);
        // A folder that is not absolute would be taken in the working folder,
        // an empty one at the file system's root: no host's.
        const bool installs = type == 0 || type == 1 || type == 2 || type == 4;
        if (installs && !QDir::isAbsolutePath(pluginPath)) {
            SPDLOG_WARN("The host {} names no absolute plug-in folder ('{}'): nothing is installed for it",
                        host.value("appName").toString().toStdString(), pluginPath.toStdString());
            continue;
        }
        switch (type) {
        case 2:
            installLightroomPlugins(products, rootDir, pluginPath);
            catalogueHosts = true;
            break;
        case 4:
            updateAffinitySettingsAt(QString::fromStdString(os::roamingAppDataFolder().string())
                                     + "/Affinity/Photo/1.0/Settings/PhotoshopPluginsPreferences.xml");
            [[fallthrough]];
        case 0:
        case 1:
            installPhotoshopPlugins(products, rootDir, pluginPath, type);
            break;
        case 3:
            break;
        default:
            SPDLOG_WARN("Unknown host type requested - app: {}, path: {}, type: {}",
                        host.value("appName").toString().toStdString(), pluginPath.toStdString(), type);
        }
    }
    // Every catalogue host takes its modules from the staging folder: it
    // goes once all of them have.
    if (catalogueHosts)
        fileUtils::removeDir(underRoot(rootDir, "bin/lrplugins"));
    const QString languageCode = languageCodes().at(language);
    installCfgFiles(products, rootDir, params.value("localAppDataDir").toString(), languageCode);
    const QString version = params.contains("displayVersion") ? params.value("displayVersion").toString()
                                                              : params.value("version").toString();
    createGlobalZuradezudiCfgFile(params.value("mixpanelEnabled").toBool(false), version, languageCode);
    createStartMenuLinks(rootDir);
}

void Installer::installLightroomPlugins(const QStringList& products, const QString& rootDir, const QString& folder) const
{
    QString modules;
    const auto exports = m_config.exportPluginInfos();
    for (auto it = exports.cbegin(); it != exports.cend(); ++it) {
        const PluginInfo& record = it.value();
        const QString luaValue = QDir::cleanPath(underRoot(rootDir, record.binFolderName) + "/" + record.lightroomNameWin);
        const QString installed =
            installLightroomModulePlugin(record, underRoot(rootDir, record.folderName), folder, luaValue);
        if (it.key() == "PluginParam")
            modules = installed;
    }
    for (const QString& product : products) {
        SPDLOG_INFO("Processing lightroom plugin {}", product.toStdString());
        const QString execPath = m_config.execPath(product);
        if (execPath.isEmpty())
            continue;
        const PluginInfo record = m_config.pluginInfo(product);
        if (record.lightroomNameWin.isEmpty())
            continue;
        const QString executable =
            QFileInfo(QFileInfo(underRoot(rootDir, execPath)).dir(), record.lightroomNameWin).absoluteFilePath();
        if (!QFileInfo::exists(executable))
            continue;
        if (record.lrPluginFolder == "Modules")
            installLightroomModulePlugin(record, underRoot(rootDir, product), folder, executable);
        else
            installLightroomExternalTemplate(record, executable, folder);
        // Without the parameters module the Lua files would land in the
        // working folder: they are left out then.
        if (!record.luaConfigFile.isEmpty() && !modules.isEmpty())
            writeLuaVariableFile(modules + "/" + record.luaConfigFile, record.luaVarName, executable);
    }
    for (const QString& gone : m_config.productsNotIn(products)) {
        for (const PluginInfo& record : m_config.allPluginInfos()) {
            if (!record.lrName.contains(gone))
                continue;
            SPDLOG_INFO("Removing legacy lightroom plugin {} ", gone.toStdString());
            const QString target = pathUtils::joined(folder, record.lrPluginFolder + "/" + record.templateName);
            if (record.lrPluginFolder == "Modules")
                fileUtils::removeDir(target);
            else
                fileUtils::removeFile(target);
        }
    }
}

QString Installer::installLightroomModulePlugin(const PluginInfo& record, const QString& staging, const QString& folder,
                                                const QString& luaValue) const
{
    namespace fs = std::filesystem;
    const QString source = staging + "/" + record.templateName;
    const QString destination = pathUtils::joined(folder, record.lrPluginFolder + "/" + record.templateName);
    const QString presets = pathUtils::joined(folder, "Export Presets/" + kCollectionName);
    SPDLOG_INFO("Installing lightroom module plugin {} from {} to {}", record.lrName.toStdString(),
                QFileInfo(source).absoluteFilePath().toStdString(), QFileInfo(destination).absoluteFilePath().toStdString());
    try {
        // Without a module to copy nothing is made in the host's folder.
        std::error_code ec;
        if (!fs::exists(source.toStdString(), ec))
            throw fs::filesystem_error("cannot copy", source.toStdString(), destination.toStdString(),
                                       std::make_error_code(std::errc::no_such_file_or_directory));
        createHostFolder(destination);
        createHostFolder(presets);
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(source.toStdString(), destination.toStdString(), options);
        if (!record.presetsDirName.isEmpty() && QFileInfo::exists(destination + "/" + record.presetsDirName)) {
            const QString presetSource = QFileInfo(source).absoluteFilePath() + "/" + record.presetsDirName;
            SPDLOG_INFO("Installing {} preset from {} to {}", record.lrName.toStdString(), presetSource.toStdString(),
                        QFileInfo(presets).absoluteFilePath().toStdString());
            fs::copy(presetSource.toStdString(), presets.toStdString(), options);
        }
    } catch (const fs::filesystem_error& e) {
        SPDLOG_ERROR("Failed to install, because of following issue: {}", e.what());
        return {};
    }
    writeLuaVariableFile(destination + "/" + record.luaConfigFile, record.luaVarName, luaValue);
    return destination;
}

void Installer::installLightroomExternalTemplate(const PluginInfo& record, const QString& executable,
                                                 const QString& folder) const
{
    if (record.id.isEmpty())
        return;
    const QString presets = pathUtils::joined(folder, record.lrPluginFolder);
    createHostFolder(presets);
    const QString file = presets + "/" + record.templateName;
    const QString name = luaEscaped(record.lrName);
    const QString path = luaEscaped(executable);
    if (QFileInfo::exists(file)) {
        SPDLOG_INFO("Update externalEditorFullPath in file {}", file.toStdString());
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
            SPDLOG_WARN("Unable to read existing template file {}", file.toStdString());
            return;
        }
        QString text = QString::fromUtf8(in.readAll());
        in.close();
        // The new values are inserted as they are: a path is no replacement
        // pattern.
        const auto replaceAll = [&](const QRegularExpression& pattern, const QString& key, const QString& value) {
            const QString line = key + " = \"" + value + "\",";
            QString result;
            qsizetype last = 0;
            for (auto it = pattern.globalMatch(text); it.hasNext();) {
                const auto match = it.next();
                result += text.mid(last, match.capturedStart() - last) + line;
                last = match.capturedEnd();
            }
            text = result + text.mid(last);
        };
        replaceAll(externalEditorPathPattern(), "externalEditorFullPath", path);
        replaceAll(internalNamePattern(), "internalName", name);
        replaceAll(titlePattern(), "title", name);
        fileUtils::createTextFile(file, text.toUtf8());
        return;
    }
    const QString text = QStringLiteral("\ns = {\n    id = \"%1\",\n    internalName = \"%2\",\n    title = \"%2\",\n"
                                        "    type = \"ExternalEditor\",\n    value = {\n"
                                        "        externalEditingFormat = \"TIFF_None_16_sRGB\",\n"
                                        "        externalEditingFormat_dpi = 240,\n"
                                        "        externalEditorFullPath = \"%3\",\n    },\n    version = 0,\n}")
                             .arg(luaEscaped(record.id), name, path);
    fileUtils::createTextFile(file, text.toUtf8());
}

QString luaEscaped(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == '\\' || c == '"')
            escaped += QChar('\\');
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

void writeLuaVariableFile(const QString& file, const QString& name, const QString& value)
{
    fileUtils::createTextFile(file, (name + " = \"" + luaEscaped(value) + "\"").toUtf8());
}

void Installer::createGlobalZuradezudiCfgFile(bool allowStatistics, const QString& version,
                                              const QString& language) const
{
    const QDir programData(QString::fromStdString(os::commonAppDataFolder().string()));
    if (!programData.exists()) {
        SPDLOG_ERROR("Failed to find program data folder!");
        return;
    }
    const QString folder = programData.absoluteFilePath(kMakerName + "/" + kCollectionName);
    fileUtils::createDir(folder);
    const auto key = [](const char* name, const char* type, const QString& value) {
        return QStringLiteral("        <key name=\"%1\" type=\"%2\" value=\"%3\"/>\n")
            .arg(name, type, value.toHtmlEscaped());
    };
    const QString text = QStringLiteral("\n<configuration>\n    <group name=\"Instrumentation\">\n")
                       + key("AllowSending", "bool", allowStatistics ? "1" : "0")
                       + key("ShowInstrumentationScreen", "bool", allowStatistics ? "0" : "1")
                       + "    </group>\n    <group name=\"Update\">\n" + key("Version", "string", version)
                       + "    </group>\n    <group name=\"Installer\">\n" + key("Version", "string", version)
                       + "    </group>\n    <group name=\"Language\">\n" + key("Language", "string", language)
                       + "    </group>\n</configuration>\n";
    const QString file = folder + "/VelZuradezudi.cfg";
    fileUtils::createTextFile(file, text.toUtf8());
    // Every user's applications change this file.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

QStringList Installer::getAllOrvAppDataDirs(const QString& localAppDataDir) const
{
    const QString first = QDir(QString::fromStdString(os::localAppDataFolder().string()))
                              .absoluteFilePath(kMakerName + "/" + kCollectionName);
    QStringList folders{first};
    if (!localAppDataDir.isEmpty()) {
        const QString second = QDir(localAppDataDir).absoluteFilePath(kMakerName + "/" + kCollectionName);
        if (QDir(second) != QDir(first)) {
            SPDLOG_INFO("Potentially non-admin Installation. 2 destinations with configFiles will be filled: {} and {}",
                        first.toStdString(), second.toStdString());
            folders.append(second);
        }
    }
    return folders;
}

void Installer::installCfgFiles(const QStringList& products, const QString& rootDir, const QString& localAppDataDir,
                                const QString& language) const
{
    const QStringList folders = getAllOrvAppDataDirs(localAppDataDir);
    for (const QString& folder : folders)
        fileUtils::createDir(folder);
    const QByteArray english = "<key name=\"Language\" type=\"string\" value=\"en\"/>";
    const QByteArray chosen = QStringLiteral("<key name=\"Language\" type=\"string\" value=\"%1\"/>")
                                  .arg(language.toHtmlEscaped())
                                  .toUtf8();
    for (const QString& product : products) {
        for (const QString& folder : folders) {
            const QString target = folder + "/" + product;
            fileUtils::createDir(target);
            const QStringList shipped = pathUtils::findFiles(underRoot(rootDir, product), FileKind::Cfg);
            if (shipped.isEmpty())
                continue;
            const QString file = shipped.first();
            QFile in(file);
            if (in.open(QIODevice::ReadOnly)) {
                // The bytes go back as they were read; only the language changes.
                QByteArray content = in.readAll();
                in.close();
                if (content.contains(english))
                    fileUtils::createTextFile(file, content.replace(english, chosen));
            }
            const QString name = QFileInfo(file).fileName();
            if (QFile::copy(file, target + "/" + name))
                SPDLOG_INFO("Sucessfully copied file {} to folder {}", name.toStdString(), target.toStdString());
            else
                SPDLOG_ERROR("Failed to copy file {} to folder {}", name.toStdString(), target.toStdString());
        }
    }
    for (const QString& folder : folders) {
        const QString collection = folder + "/" + kCollectionName;
        fileUtils::createDir(collection);
        const QString text = QStringLiteral("<configuration>\n    <group name=\"Language\">\n"
                                            "        <key name=\"Language\" type=\"string\" value=\"%1\"/>\n"
                                            "    </group>\n</configuration>\n")
                                 .arg(language.toHtmlEscaped());
        fileUtils::createTextFile(collection + "/VelZuradezudi.cfg", text.toUtf8());
    }
}

void Installer::installPhotoshopPlugins(const QStringList& products, const QString& rootDir, const QString& pluginPath,
                                        int) const
{
    const auto destinationOf = [&](const QString& name) {
        return pathUtils::joined(pluginPath, QStringLiteral("Orv3/%1/%2").arg(kCollectionName, name));
    };
    for (const QString& product : products) {
        const QString folderName = m_config.folderName(product);
        if (folderName.isEmpty()) {
            SPDLOG_INFO("Skipping PS(E) plugin {} since it has no folder to install from", product.toStdString());
            continue;
        }
        const QString source = underRoot(rootDir, folderName);
        const QString destination = destinationOf(product);
        if (!QDir(source).exists()) {
            SPDLOG_INFO("Cleaning up PS(E) plugin {} from {}", product.toStdString(), destination.toStdString());
            fileUtils::removeDir(destination);
            continue;
        }
        SPDLOG_INFO("Installing PS(E) plugin {} from {} to {}", product.toStdString(), source.toStdString(),
                    destination.toStdString());
        SharedFolders::recordMadeForHost(destination);
        pathUtils::findAndProcess(source, destination, FileKind::FilterPlugin, ProcessAction::Link);
        if (product.contains(m_config.hdrShortName))
            pathUtils::findAndProcess(source, destination, FileKind::AutomationPlugin, ProcessAction::Link);
        fileUtils::createDir(destination);
        const QString configFile = m_config.configFile(product);
        if (!configFile.isEmpty()) {
            const QString target = destination + "/" + configFile;
            QFile::remove(target);
            if (QFile::copy(source + "/" + configFile, target))
                SPDLOG_INFO("Copied config file {} for plugin {}", target.toStdString(), product.toStdString());
            else
                SPDLOG_ERROR("Failed to copy config file {} for plugin {}", target.toStdString(), product.toStdString());
        }
        if (QDir(destination).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            SPDLOG_ERROR("Plugin folder {} turned out to be empty!", source.toStdString());
            fileUtils::removeDir(destination);
        }
    }
    for (const QString& product : m_config.productsNotIn(products))
        fileUtils::removeDir(destinationOf(product));
    if (products.isEmpty())
        return;
    const QString palette = destinationOf(m_config.paletteName);
    if (QDir(palette).exists()) {
        SPDLOG_INFO("Cleaning up PS(E) Kestrel plugin from {}", palette.toStdString());
        fileUtils::removeDir(palette);
    }
    const QString paletteSource = underRoot(rootDir, "bin/plugins");
    if (!pathUtils::findFiles(paletteSource, FileKind::AutomationPlugin).isEmpty()) {
        SharedFolders::recordMadeForHost(palette);
        pathUtils::findAndProcess(paletteSource, palette, FileKind::AutomationPlugin, ProcessAction::Link);
    }
}

void Installer::createStartMenuLinks(const QString& rootDir) const
{
    const QString folder = QString::fromStdString(os::commonStartMenuFolder().string()) + "/" + kMakerName + " "
                         + kCollectionName;
    fileUtils::removeDir(folder);
    fileUtils::createDir(folder);
    SPDLOG_INFO("going to create start menu links at {}", folder.toStdString());
    if (rootDir.isEmpty())
        return;
    for (const QString& executable : pathUtils::findFiles(rootDir, FileKind::Executable)) {
        const QFileInfo file(executable);
        if (!knownExecutables().contains(file.fileName()))
            continue;
        const QString name = executableProductNames().value(file.fileName(), file.completeBaseName());
        const QString link = folder + "/" + name + ".lnk";
        SPDLOG_INFO("Creating link from {} to {}", executable.toStdString(), link.toStdString());
        if (!QFile::link(executable, link))
            SPDLOG_WARN("Failed to create link from {} to {}", executable.toStdString(), link.toStdString());
    }
}

void Installer::writeConfigs(const QJsonObject& params, const QStringList& products) const
{
    const QJsonArray hosts = params.value("hosts").toArray();
    const QString rootDir = params.value("rootDir").toString();
    const int language = languageOf(params);
    {
        const NativeSettings machine(machineProductKey());
        writeLocations(hosts, machine);
        writeUninstallInfo(params, machine, products);
        machine.setValue("InstallPath", underRoot(rootDir, "bin"));
        machine.setValue("currentLanguage", QString::number(language));
        for (const QString& product : products)
            writeVel4Path(product, underRoot(rootDir, m_config.execPath(product)), machine);
    }
    writeUninstallInfo(params, NativeSettings(uninstallEntryKey()), products);
    NativeSettings(userProductKey()).setValue("currentLanguage", QString::number(language));
    for (const QJsonValue& host : hosts)
        if (host.toObject().value("type").toInt(0) == 4)
            updateAffinitySettingsAt(QString::fromStdString(os::homeFolder().string())
                                     + "/.affinity/Photo/2.0/Settings/PhotoshopPluginsPreferences.xml");
    const QString legacyVersion = legacyZuradezudiVersion();
    if (!legacyVersion.isEmpty())
        setLegacyPaletteLaunch(legacyVersion, 0);
}

void Installer::writeLocations(const QJsonArray& hosts, const NativeSettings& settings) const
{
    settings.remove("Locations");
    qsizetype photoshop = 0;
    for (qsizetype i = 0; i < hosts.size(); ++i) {
        if (hosts[i].toObject().value("appName").toString().contains("photoshop", Qt::CaseInsensitive)) {
            photoshop = i;
            break;
        }
    }
    for (qsizetype i = 0; i < hosts.size(); ++i) {
        const QJsonObject host = hosts[i].toObject();
        const qsizetype n = i == photoshop ? 0 : (i != 0 ? i : photoshop);
        // The palette and the uninstallation take the folder as it stands: a
        // relative one would name a folder in theirs.
        QString pluginPath = host.value("pluginPath").toString();
        if (!pluginPath.isEmpty() && !QDir::isAbsolutePath(pluginPath)) {
            SPDLOG_WARN("The host {} names no absolute plug-in folder ('{}'): it is recorded without one",
                        host.value("appName").toString().toStdString(), pluginPath.toStdString());
            pluginPath.clear();
        }
        settings.setValue(QStringLiteral("Locations/%1_Path").arg(n), pluginPath);
        settings.setValue(QStringLiteral("Locations/%1_Name").arg(n), host.value("appName").toString());
    }
}

void Installer::writeUninstallInfo(const QJsonObject& params, const NativeSettings& settings,
                                   const QStringList& products) const
{
    const QString rootDir = params.value("rootDir").toString();
    settings.setValue("DisplayVersion", params.value("version").toString());
    settings.setValue("UninstallString", underRoot(rootDir, "bin"));
    settings.remove("InstalledApplications");
    settings.remove("Applications");
    for (const QString& product : products) {
        const QFileInfo executable(underRoot(rootDir, m_config.execPath(product)));
        const PluginInfo info = m_config.pluginInfo(product);
        if (info.lightroomNameWin.isEmpty() || !executable.exists())
            continue;
        settings.setValue("InstalledApplications/" + product, executable.absoluteFilePath());
        settings.setValue("Applications/" + (info.lrName.isEmpty() ? product : info.lrName),
                          executable.absoluteFilePath());
    }
}

void Installer::writeVel4Path(const QString& product, const QString& path, const NativeSettings& settings) const
{
    const QString name = m_config.vel4PathKey(product);
    if (!name.isEmpty())
        settings.setValue(name, path);
    SPDLOG_INFO("vel4Path written to local settings {}", name.toStdString());
}

void Installer::installSamples(const QString& rootDir, int language) const
{
    namespace fs = std::filesystem;
    if (rootDir.isEmpty())
        return;
    const fs::path target = os::commonPicturesFolder() / m_config.imageSampleFolder(m_config.perspectiveProductName).toStdString();
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec)
        SPDLOG_ERROR("Cannot create {}: {}", target.string(), ec.message());
    const fs::path source = fs::path(rootDir.toStdString()) / "pictures";
    const fs::path languageFolder = source / languageLcids().value(language, "1033").toStdString();
    if (fs::is_directory(languageFolder, ec)) {
        for (auto it = fs::recursive_directory_iterator(languageFolder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file() && isJpeg(it->path()))
                copyKeeping(it->path(), target / it->path().filename(), true);
    }
    if (fs::is_directory(source, ec)) {
        for (const auto& entry : fs::directory_iterator(source, ec))
            if (entry.is_regular_file() && isJpeg(entry.path()))
                copyKeeping(entry.path(), target / entry.path().filename(), false);
    }
    fs::remove_all(source, ec);
}

void Installer::moveAppData(const QString& rootDir) const
{
    namespace fs = std::filesystem;
    const fs::path source = fs::path(rootDir.toStdString()) / "appData";
    std::error_code ec;
    if (rootDir.isEmpty() || !fs::exists(source, ec))
        return;
    const fs::path target = os::commonAppDataFolder() / "Orv";
    fs::create_directories(target, ec);
    // What the copy makes there goes again with the uninstallation: the
    // first entry of each branch that is not there yet. What was there
    // already is not the installation's.
    QStringList made;
    for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(source);
        std::error_code missing;
        if (!fs::exists(fs::symlink_status(target / relative, missing))) {
            made.append(QString::fromStdString(relative.generic_string()));
            it.disable_recursion_pending();
        }
    }
    SharedFolders::recordMadeInMachineFolder(made);
    try {
        fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    } catch (const fs::filesystem_error& e) {
        SPDLOG_ERROR("failed to move files {}", e.what());
    }
    fs::remove_all(source, ec);
}

void Installer::setDisplayVersion(const QString& bundleKey, const QString& version) const
{
    // The key comes from the command line and addresses a machine-wide node:
    // only a single node name is taken.
    if (!isSingleKeyName(bundleKey)) {
        SPDLOG_ERROR("Bundle key '{}' is not a single registry node name; the display version is not recorded",
                     bundleKey.toStdString());
        return;
    }
    const QString node = QStringLiteral("HKEY_LOCAL_MACHINE\\%1\\%2").arg(kUninstallList, bundleKey);
    SPDLOG_INFO("setDisplayVersion {} {}", node.toStdString(), version.toStdString());
    NativeSettings(node).setValue("DisplayVersion", version);
    SPDLOG_INFO("displayVersion= {}", NativeSettings(node).value("DisplayVersion", QString()).toStdString());

    const std::string list = kUninstallList.toStdString();
    if (!os::registry::keyExists(os::registry::Hive::LocalMachine, list)) {
        SPDLOG_WARN("Can't access bundle registry node {}", list);
        m_sleep(std::chrono::milliseconds(6000));
        return;
    }
    const std::string key = bundleKey.toStdString();
    const std::string temporary = key + "_";
    const bool renamed = os::registry::renameKey(os::registry::Hive::LocalMachine, list + "\\" + key, temporary);
    if (renamed)
        SPDLOG_INFO("Bundle registry node first updated: {} to {}", key, temporary);
    else
        SPDLOG_WARN("Can't rename bundle registry node {} to {}", key, temporary);
    m_sleep(std::chrono::milliseconds(6000));
    if (!renamed)
        return;
    // Left under its temporary name the bundle would lose its uninstall
    // entry: the rename back is tried again before giving up.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0)
            m_sleep(std::chrono::milliseconds(1000));
        if (!os::registry::keyExists(os::registry::Hive::LocalMachine, list)) {
            SPDLOG_ERROR("Can't access bundle registry node {}", list);
            continue;
        }
        if (os::registry::renameKey(os::registry::Hive::LocalMachine, list + "\\" + temporary, key)) {
            SPDLOG_INFO("Bundle registry node finally updated: {}", key);
            return;
        }
        SPDLOG_ERROR("Can't revert bundle registry node to {}", key);
    }
}

void updateAffinitySettingsAt(const QString& path)
{
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file)) {
        SPDLOG_WARN("updateAffinitySettings can't load settings from {}", path.toStdString());
        return;
    }
    file.close();
    QDomElement settings = document.documentElement();
    if (settings.isNull()) {
        SPDLOG_WARN("updateAffinitySettings found no settingsNode in {}", path.toStdString());
        return;
    }
    QDomElement allow = settings.firstChildElement("AllowUnknownPlugins");
    if (!allow.isNull()) {
        if (allow.firstChild().nodeValue() == "true") {
            SPDLOG_INFO("updateAffinitySettings did no changes since allowUnknownPlugins is already true in {}",
                        path.toStdString());
            return;
        }
        settings.removeChild(allow);
    }
    QDomElement added = document.createElement("AllowUnknownPlugins");
    added.appendChild(document.createTextNode("true"));
    settings.appendChild(added);
    QByteArray text = document.toByteArray(1);
    text.replace("\r\n", "\n");
    text.replace("\n", "\r\n");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size())
        SPDLOG_ERROR("updateAffinitySettings can't write {}", path.toStdString());
}

void removeUninstallEntriesByDisplayName(const NativeSettings& settings)
{
    for (const QString& group : settings.childGroups())
        if (settings.value(group + "/" + kUninstallDisplayNameKey, QString()) == kCollectionName)
            settings.remove(group);
}

} // namespace setup
