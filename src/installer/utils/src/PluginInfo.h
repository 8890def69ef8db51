#pragma once

#include <QJsonObject>
#include <QString>

namespace setup {

// One plug-in object of the installer's defaults.
struct PluginInfo {
    QString lightroomNameWin;
    QString templateName;
    QString lrPluginFolder;
    QString id; // stable identifier from the Lightroom name; empty without an "LRUID"
    QString lrName;
    QString luaConfigFile;
    QString luaVarName;
    QString presetsDirName;
    QString folderName;
    QString binFolderName;
};

PluginInfo readPluginInfo(const QJsonObject& object);

} // namespace setup
