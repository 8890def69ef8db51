#pragma once

#include "PluginInfo.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace setup {

// What the installer installs: every application's files, folders, names
// and catalogue-host entries, and the catalogue host's two modules.
class InstallerConfig {
public:
    InstallerConfig();
    explicit InstallerConfig(QJsonObject defaults);

    const QString perspectiveProductName = QStringLiteral("Vel 7 Perspective");
    const QString paletteName = QStringLiteral("Vel Zuradezudi 7 Palette");
    const QString paletteLastEditFile = QStringLiteral("com.orv.kestrel.lastedit.prefs");
    const QString hdrShortName = QStringLiteral("hdrlumo");

    QString productValue(const QString& product, const QString& key) const;
    QString execPath(const QString& product) const { return productValue(product, "ExecPath"); }
    QString vel4PathKey(const QString& product) const { return productValue(product, "vel4.path"); }
    QString folderName(const QString& product) const { return productValue(product, "FolderName"); }
    QString configFile(const QString& product) const { return productValue(product, "ConfigFile"); }
    QString settingsFile(const QString& product) const { return productValue(product, "SettingsFile"); }
    QString imageSampleFolder(const QString& product) const { return productValue(product, "ImageSampleFolder"); }

    PluginInfo pluginInfo(const QString& product) const;
    QList<PluginInfo> allPluginInfos() const;
    QMap<QString, PluginInfo> exportPluginInfos() const;
    QStringList productsNotIn(const QStringList& names) const;
    QStringList folderNames() const;

    const QJsonObject& defaults() const { return m_defaults; }

private:
    QJsonObject product(const QString& name) const;

    QJsonObject m_defaults;
};

QJsonObject findObject(const QJsonArray& array, const QString& key, const QString& value);
QJsonObject readJsonObjectFile(const QString& path);
// The built-in defaults.
QJsonObject builtInDefaults();

} // namespace setup
