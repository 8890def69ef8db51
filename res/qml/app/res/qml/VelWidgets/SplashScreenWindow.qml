import QtQuick
import app

// The splash screen of the splash process: a transparent frameless window of
// the about window's size on the screen the application window uses.
Window {
    id: splashWindow

    width: 640
    height: 400
    flags: Qt.Window | Qt.FramelessWindowHint
    modality: Qt.ApplicationModal
    color: "transparent"
    visible: false

    Item {
        anchors.fill: parent

        Image {
            anchors.fill: parent
            source: AppConfig.splashBackground()
            fillMode: Image.PreserveAspectCrop
        }

        Column {
            anchors.centerIn: parent
            spacing: 16

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: AppConfig.appShortName()
                color: "white"
                font.pixelSize: 28
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Settings.productName
                color: "#d0d0d0"
            }
            VelBusyIndicator {
                objectName: "splashBusyIndicator"
                anchors.horizontalCenter: parent.horizontalCenter
                running: true
            }
        }

        // The splash takes no mouse button.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
        }
    }

    Component.onCompleted: {
        const screens = Qt.application.screens
        let index = Settings.appWindowSettings.screenIndex
        if (index < 0 || index >= screens.length)
            index = 0
        const target = screens[index]
        splashWindow.screen = target
        // Centred, with the top-left corner kept in the screen's left and upper half.
        x = target.virtualX + Math.max(0, Math.min((target.width - width) / 2, target.width / 2))
        y = target.virtualY + Math.max(0, Math.min((target.height - height) / 2, target.height / 2))
        visible = true
    }
}
