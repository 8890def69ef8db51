#include "InstallerConfig.h"

#include <QFile>
#include <QJsonDocument>

namespace setup {
namespace {

constexpr const char* kNoUid = "00000000-0000-0000-0000-000000000000";

// One application's entry; executables carry their Linux names.
QJsonObject productEntry(const QString& name, const QString& settingsFile, const QString& vel4Path,
                         const QString& luaConfig, const QString& luaVar, bool withUid)
{
    QJsonObject plugin{{"LightroomNameWin", name},
                       {"TemplateName", name + ".lrtemplate"},
                       {"LRPluginFolder", "External Editor Presets"},
                       {"LRName", name},
                       {"LuaConfigFile", luaConfig},
                       {"LuaVarName", luaVar}};
    if (withUid)
        plugin["LRUID"] = kNoUid;
    return QJsonObject{{"ProductName", name},
                       {"ExecPath", "bin/" + name},
                       {"FolderName", "bin/plugins"},
                       {"SettingsFile", settingsFile},
                       {"ConfigFile", name + ".config"},
                       {"vel4.path", vel4Path},
                       {"plugins", QJsonArray{plugin}}};
}

QJsonObject exportEntry(const QString& executable, const QString& templateName, const QString& luaConfig,
                        const QString& luaVar)
{
    return QJsonObject{{"LightroomNameWin", executable}, {"TemplateName", templateName},
                       {"LuaConfigFile", luaConfig},     {"LuaVarName", luaVar},
                       {"FolderName", "bin/lrplugins"},  {"BinFolderName", "bin"},
                       {"LRPluginFolder", "Modules"},    {"PresetsDirName", "Vel Zuradezudi 7"}};
}

} // namespace

QJsonObject builtInDefaults()
{
    const QString perspective = "Vel 7 Perspective";
    QJsonObject perspectiveEntry{
        {"ProductName", perspective},
        {"ExecPath", perspective + "/" + perspective + " (64-Bit)/" + perspective},
        {"FolderName", perspective},
        {"SettingsFile", perspective + ".cfg"},
        {"ConfigFile", perspective + ".config"},
        {"vel4.path", "PerspectivePath"},
        {"ImageSampleFolder", "Vel 7 Perspective Samples"},
        {"plugins", QJsonArray{QJsonObject{{"LightroomNameWin", perspective + " Launcher"},
                                           {"TemplateName", perspective + ".lrtemplate"},
                                           {"LRPluginFolder", "External Editor Presets"},
                                           {"LRUID", kNoUid},
                                           {"LRName", perspective}}}}};
    const QJsonArray products{
        productEntry("hdrlumo", "Vel7HDRLumoPro.cfg", "HDRLumoPath", "Vel7HDRToneMappingConfig.lua", "Vel7HDRLumoProAppPath", false),
        productEntry("analoglumo", "Vel7ZozuraLumoPro.cfg", "ZozuraLumoPath", "Vel7ZozuraLumoProconfig.lua", "Vel7ZozuraLumoProAppPath", true),
        productEntry("colorlumo", "Vel7ColorLumoPro.cfg", "ColorLumoPath", "Vel7ColorLumoProconfig.lua", "Vel7ColorLumoProAppPath", true),
        productEntry("quellapp", "Quell.cfg", "QuellPath", "Vel7Quellconfig.lua", "Vel7QuellAppPath", true),
        productEntry("silverlumo", "Vel7DuvuroLumoPro.cfg", "DuvuroLumoPath", "Vel7DuvuroLumoProconfig.lua", "Vel7DuvuroLumoProAppPath", true),
        productEntry("tamberapp", "Vel7Tamber.cfg", "TamberPath", "Vel7Tamberconfig.lua", "Vel7TamberAppPath", true),
        perspectiveEntry,
        productEntry("veradoreza", "Vel7ZRTRPS.cfg", "ZRTRPSPath", "Vel7ZRTRPSconfig.lua", "Vel7ZRTRPSAppPath", true),
        productEntry("sharpenout", "Vel7ZRTOS.cfg", "ZRTOSPath", "Vel7ZRTOSconfig.lua", "Vel7ZRTOSAppPath", true),
    };
    const QJsonObject exports{
        {"PluginParam", exportEntry("paramsextractor", "Vel7PluginParam.lrplugin", "Paramsextractor1config.lua",
                                    "Paramsextractor1AppPath")},
        {"Vel7HDR.lrplugin", exportEntry("hdrlumo", "Vel7HDR.lrplugin", "Vel7HDRconfig.lua", "Vel7HDRExternalAppPath")},
    };
    return QJsonObject{{"Defaults", products}, {"Exports", exports}};
}

InstallerConfig::InstallerConfig() : m_defaults(builtInDefaults()) {}

InstallerConfig::InstallerConfig(QJsonObject defaults) : m_defaults(std::move(defaults)) {}

QJsonObject findObject(const QJsonArray& array, const QString& key, const QString& value)
{
    for (const QJsonValue& element : array) {
        const QJsonObject object = element.toObject();
        if (object.value(key).toString() == value && object.contains(key))
            return object;
    }
    return {};
}

QJsonObject readJsonObjectFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject InstallerConfig::product(const QString& name) const
{
    return findObject(m_defaults.value("Defaults").toArray(), "ProductName", name);
}

QString InstallerConfig::productValue(const QString& product, const QString& key) const
{
    return this->product(product).value(key).toString();
}

PluginInfo InstallerConfig::pluginInfo(const QString& product) const
{
    return readPluginInfo(this->product(product).value("plugins").toArray().first().toObject());
}

QList<PluginInfo> InstallerConfig::allPluginInfos() const
{
    QList<PluginInfo> infos;
    for (const QJsonValue& entry : m_defaults.value("Defaults").toArray())
        for (const QJsonValue& plugin : entry.toObject().value("plugins").toArray())
            infos.append(readPluginInfo(plugin.toObject()));
    return infos;
}

QMap<QString, PluginInfo> InstallerConfig::exportPluginInfos() const
{
    QMap<QString, PluginInfo> infos;
    const QJsonObject exports = m_defaults.value("Exports").toObject();
    for (auto it = exports.begin(); it != exports.end(); ++it)
        infos.insert(it.key(), readPluginInfo(it.value().toObject()));
    return infos;
}

QStringList InstallerConfig::productsNotIn(const QStringList& names) const
{
    QStringList missing;
    for (const QJsonValue& entry : m_defaults.value("Defaults").toArray()) {
        const QString name = entry.toObject().value("ProductName").toString();
        if (!names.contains(name))
            missing.append(name);
    }
    return missing;
}

QStringList InstallerConfig::folderNames() const
{
    QStringList folders;
    for (const QJsonValue& entry : m_defaults.value("Defaults").toArray()) {
        const QString folder = entry.toObject().value("FolderName").toString();
        if (!folder.isEmpty())
            folders.append(folder);
    }
    return folders;
}

} // namespace setup
