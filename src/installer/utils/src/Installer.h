#pragma once

#include "InstallerConfig.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace setup {

class NativeSettings;

// Pauses of the installer; a test hands its own so that nothing waits.
using Sleeper = std::function<void(std::chrono::milliseconds)>;
Sleeper realSleeper();

// The version of the previous product generation, empty when it is not installed.
QString legacyZuradezudiVersion();

// Installs the collection and records it.
class Installer {
public:
    explicit Installer(const InstallerConfig& config, Sleeper sleeper = realSleeper());

    // The "install" command's main part: every host of the object gets the
    // suite's plug-ins, then the start menu its links.
    void fullInstall(const QJsonObject& params, const QStringList& products) const;
    void installPhotoshopPlugins(const QStringList& products, const QString& rootDir, const QString& pluginPath,
                                 int type) const;
    void createStartMenuLinks(const QString& rootDir) const;

    // The catalogue host's module plug-ins, external-editor presets and the
    // Lua files that tell the modules where the applications are. The
    // staging folder stays for the next catalogue host; fullInstall removes
    // it after the last one.
    void installLightroomPlugins(const QStringList& products, const QString& rootDir, const QString& folder) const;
    QString installLightroomModulePlugin(const PluginInfo& record, const QString& staging, const QString& folder,
                                         const QString& luaValue) const;
    void installLightroomExternalTemplate(const PluginInfo& record, const QString& executable,
                                          const QString& folder) const;

    // The settings files the applications read: the machine's collection
    // file, each product's per-user copy of its shipped file and the
    // per-user collection file, in the running account's folder and the
    // package's one.
    void createGlobalZuradezudiCfgFile(bool allowStatistics, const QString& version, const QString& language) const;
    void installCfgFiles(const QStringList& products, const QString& rootDir, const QString& localAppDataDir,
                         const QString& language) const;
    QStringList getAllOrvAppDataDirs(const QString& localAppDataDir) const;

    // The "config" command: the records the applications, the palette and
    // the uninstaller find the installation by.
    void writeConfigs(const QJsonObject& params, const QStringList& products) const;
    void writeLocations(const QJsonArray& hosts, const NativeSettings& settings) const;
    void writeUninstallInfo(const QJsonObject& params, const NativeSettings& settings, const QStringList& products) const;
    void writeVel4Path(const QString& product, const QString& path, const NativeSettings& settings) const;

    // The sample photographs for the language, from the installation root
    // into the shared pictures folder; the staging folder goes.
    void installSamples(const QString& rootDir, int language) const;
    // The machine-wide application data, from the installation root into
    // the machine's data folder; the staging folder goes.
    void moveAppData(const QString& rootDir) const;

    // Records the version under the installation bundle's uninstall node,
    // which the bundle key names (one name component).
    void setDisplayVersion(const QString& bundleKey, const QString& version) const;

private:
    const InstallerConfig& m_config;
    Sleeper m_sleep;
};

// Admits unknown plug-ins in one preferences file of the type 4 host.
void updateAffinitySettingsAt(const QString& path);
// Removes the per-user uninstall entries whose display name is the collection's.
void removeUninstallEntriesByDisplayName(const NativeSettings& settings);

// A Lua file of one line: name = "value", the value a Lua string literal.
void writeLuaVariableFile(const QString& file, const QString& name, const QString& value);
// The text as a Lua string literal's body: backslashes, quotes and line
// breaks escaped, so that no path can end the literal.
QString luaEscaped(const QString& text);

// Switches the launch flag of the previous generation's palette, in its
// key only when that exists.
void setLegacyPaletteLaunch(const QString& legacyVersion, int on);

// "rootDir" joined with a part below it, with the native separator.
QString underRoot(const QString& rootDir, const QString& part);

} // namespace setup
