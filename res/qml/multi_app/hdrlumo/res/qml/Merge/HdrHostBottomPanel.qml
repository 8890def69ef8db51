import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// The host footer while the HDR application merges the host's series:
// "Create HDR" merges and goes on to tone mapping.
HostBottomPanel {
    content: RowLayout {
        Label {
            objectName: "hostFooterLabel"
            Layout.alignment: Qt.AlignVCenter
            Layout.leftMargin: Geometry.mainWindow.leftMargin
            Layout.fillWidth: true
            color: Constants.colorWhite
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.fontPixelSize
            elide: Text.ElideMiddle
            textFormat: Text.PlainText
            text: qsTr("You’re modifying from %1").arg(AppConfig.host.name)
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            Layout.rightMargin: Geometry.mainWindow.leftMargin
            spacing: Geometry.mainWindow.hostFooterButtonSpacing

            VelButton {
                objectName: "hostCancelButton"
                state: "secondary"
                text: qsTr("Cancel")
                enabled: HostAppControl.buttonsEnabled
                implicitWidth: Geometry.velButton.defaultWidth
                implicitHeight: Geometry.velButton.defaultHeight
                Layout.alignment: Qt.AlignCenter
                onClicked: HostAppControl.cancel()
            }
            VelButton {
                objectName: "hostCreateHdrButton"
                state: "main"
                text: qsTr("Create HDR")
                enabled: HostAppControl.buttonsEnabled
                Layout.minimumWidth: Geometry.velButton.defaultWidth
                implicitHeight: Geometry.velButton.defaultHeight
                Layout.alignment: Qt.AlignCenter
                onClicked: UIController.mergeImagesAndSwitchToToneMapping()
            }
        }
    }
}
