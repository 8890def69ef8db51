import QtQuick
import app

// The about window.
Window {
    objectName: "ApplicationWindow"
    title: AppConfig.appDisplayName
    width: 640
    height: 400
    color: "#1e1e1e"
    visible: true

    InnerPreviewSection {
        anchors.fill: parent
    }

    Column {
        anchors.centerIn: parent
        spacing: 8

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppConfig.appShortName()
            color: "white"
            font.pixelSize: 28
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppConfig.getVersion()
            color: "#b0b0b0"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppConfig.getCopyright()
            color: "#b0b0b0"
        }
    }
}
