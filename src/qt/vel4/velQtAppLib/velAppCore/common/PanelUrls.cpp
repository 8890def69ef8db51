/*
 * Maps an application type to the resource paths of its left and right panel files. Types handled
 * by the shared helper get both paths from one folder name under /app; the others spell out paths
 * under /multi_app, and some of them fill one side only.
 */
#include "common/PanelUrls.h"

namespace ui::common {

PanelUrls panelUrlsOf(ApplicationConfiguration::ApplicationType type)
{
    // For "tamber" the left path becomes qrc:/app/res/qml/VelLeftPanel/tamber/LeftPanel.qml, and
    // the right one follows the same pattern.
    const auto shared = [](const char* folder) {
        const QString name = QString::fromLatin1(folder);
        return PanelUrls{QStringLiteral("qrc:/app/res/qml/VelLeftPanel/%1/LeftPanel.qml").arg(name),
                         QStringLiteral("qrc:/app/res/qml/VelRightPanel/%1/RightPanel.qml").arg(name)};
    };
    switch (type) {
    case ApplicationConfiguration::Tamber:
        return shared("tamber");
    case ApplicationConfiguration::DuvuroLumo:
        return shared("duvuroLumo");
    case ApplicationConfiguration::ColorLumo:
        return shared("colorLumo");
    case ApplicationConfiguration::ZozuraLumo:
        return shared("zozuraLumo");
    case ApplicationConfiguration::HDRLumo:
        return {QStringLiteral("qrc:/multi_app/res/qml/VelLeftPanel/hdrLumo/LeftPanel.qml"), {}};
    case ApplicationConfiguration::ZRTOS:
        return {QStringLiteral("qrc:/multi_app/res/qml/VelLeftPanel/zrtos/LeftPanel.qml"), {}};
    case ApplicationConfiguration::Quell:
        return {QStringLiteral("qrc:/multi_app/res/qml/VelLeftPanel/quell/LeftPanel.qml"),
                QStringLiteral("qrc:/multi_app/res/qml/VelRightPanel/quell/RightPanel.qml")};
    case ApplicationConfiguration::ZRTRPS:
        return {{}, QStringLiteral("qrc:/multi_app/res/qml/VelRightPanel/zrtrps/RightPanel.qml")};
    // Listed by name instead of a default label, so that compiler switch warnings can point out a
    // type without a case; it yields two empty paths.
    case ApplicationConfiguration::Invalid:
        break;
    }
    return {};
}

} // namespace ui::common
