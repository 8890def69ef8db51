#include "PluginInfo.h"

#include <QUuid>

namespace setup {

PluginInfo readPluginInfo(const QJsonObject& object)
{
    const auto text = [&](const char* key) { return object.value(key).toString(); };
    PluginInfo info;
    info.lightroomNameWin = text("LightroomNameWin");
    info.templateName = text("TemplateName");
    info.lrPluginFolder = text("LRPluginFolder");
    info.lrName = text("LRName");
    info.luaConfigFile = text("LuaConfigFile");
    info.luaVarName = text("LuaVarName");
    info.presetsDirName = text("PresetsDirName");
    info.folderName = text("FolderName");
    info.binFolderName = text("BinFolderName");
    if (!text("LRUID").isEmpty()) {
        static const QUuid ns(QStringLiteral("54a8c1c5-5afe-4e91-8a0d-4c3dd19a5cfe"));
        info.id = QUuid::createUuidV5(ns, (QStringLiteral("Vel Zuradezudi 7") + info.lrName).toUtf8())
                      .toString(QUuid::WithoutBraces);
    }
    return info;
}

} // namespace setup
