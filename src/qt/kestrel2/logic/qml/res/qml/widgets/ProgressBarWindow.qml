import QtQuick
import QtQuick.Window
import QtQuick.Controls
import kestrel2.logic

// The progress of the host's long work: a title over a yellow bar, centred
// on the screen. The host opens, feeds and closes it through the controller.
Window {
    id: progressWindow
    property real progress: 0

    width: Geometry.progressBarWindow.width
    height: Geometry.progressBarWindow.height
    x: (Screen.width - width) / 2
    y: (Screen.height - height) / 2
    color: Constants.colorTransparent
    modality: Qt.ApplicationModal
    flags: Qt.Window | Qt.FramelessWindowHint
    visible: false

    function showProgressBar(newTitle) {
        visible = true
        title = newTitle
    }
    function updateProgressBar(value) {
        progress = value
    }
    function hideProgressBar() {
        visible = false
    }

    Rectangle {
        anchors.fill: parent
        color: Constants.colorBlack20PercentTransparent
        radius: 10
        border.color: Constants.colorMediumGrey
        border.width: Geometry.progressBarWindow.borderSize

        Column {
            anchors.fill: parent

            Label {
                objectName: "progressTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: Geometry.progressBarWindow.textTopMargin
                width: Geometry.progressBarWindow.textWidth
                height: Geometry.progressBarWindow.textHeight + topPadding
                horizontalAlignment: Text.AlignHCenter
                // The host's text as it stands: never read as markup.
                textFormat: Text.PlainText
                text: progressWindow.title
                font.pixelSize: Geometry.progressBarWindow.textFontSize
                font.family: Fonts.defaultFontName
                color: Constants.colorLightGrey
            }
            Item {
                width: 1
                height: parent.height - Geometry.progressBarWindow.textHeight - Geometry.progressBarWindow.textTopMargin
                        - Geometry.progressBar.height - Geometry.progressBarWindow.progressBarMargin
            }
            ProgressBar {
                id: bar
                objectName: "progressBar"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Geometry.progressBarWindow.progressBarWidth
                from: 0
                to: 1
                value: progressWindow.progress

                background: Rectangle {
                    implicitHeight: Geometry.progressBar.height
                    radius: Geometry.progressBar.height / 2
                    color: Constants.colorMediumGrey
                    border.color: Constants.colorLightGrey
                    border.width: Geometry.progressBar.borderSize
                }
                contentItem: Item {
                    implicitHeight: Geometry.progressBar.height
                    Rectangle {
                        objectName: "progressFill"
                        x: Geometry.progressBar.borderSize
                        y: Geometry.progressBar.borderSize
                        height: Geometry.progressBar.innerHeight
                        radius: Geometry.progressBar.innerHeight / 2
                        color: Constants.colorVelYellow
                        width: bar.visualPosition * (bar.width - 2 * Geometry.progressBar.borderSize)
                    }
                }
            }
        }
    }
}
