import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The shown tab's section, scrolled when it is taller than the window.
Flickable {
    id: root

    property alias source: loader.source
    readonly property alias section: loader.item

    clip: true
    contentWidth: width
    contentHeight: loader.height + 2 * Geometry.settings.propertiesSpacing
    boundsBehavior: Flickable.StopAtBounds

    Loader {
        id: loader
        objectName: "settingsSectionLoader"
        y: Geometry.settings.propertiesSpacing
        width: root.width
    }

    ScrollBar.vertical: VelScrollBar {
        objectName: "SettingsScrollBar"
        policy: root.contentHeight > root.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }
}
