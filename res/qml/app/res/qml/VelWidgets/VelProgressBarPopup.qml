import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window
import QtQuick.Layouts
import app

// The progress popup: a dark rounded box with the operation's text above a
// progress bar, all read from the progress controller. It opens on creation
// and goes only when its loader lets it go.
Popup {
    width: Geometry.progressBarWindow.width
    height: Geometry.progressBarWindow.height
    visible: true
    modal: ProgressBarPopupController.modal
    dim: false
    closePolicy: Popup.NoAutoClose
    padding: 0

    background: Rectangle {
        objectName: "progressBarPopupBackground"
        color: Constants.colorBlack20PercentTransparent
        radius: Geometry.progressBarWindow.borderRadius
        border.color: Constants.colorMediumGrey
        border.width: Geometry.progressBarWindow.borderSize

        ColumnLayout {
            anchors.fill: parent

            Label {
                objectName: "progressBarPopupText"
                text: ProgressBarPopupController.text
                // Operation texts may carry file names: never markup.
                textFormat: Text.PlainText
                Layout.preferredWidth: Geometry.progressBarWindow.textWidth
                Layout.preferredHeight: Geometry.progressBarWindow.textHeight
                horizontalAlignment: Text.AlignHCenter
                Layout.alignment: Qt.AlignCenter
                Layout.topMargin: Geometry.progressBarWindow.textTopMargin
                font.pixelSize: Geometry.progressBarWindow.textFontSize
                font.family: Fonts.defaultFontName
                color: Constants.colorLightGrey
            }

            VelProgressBar {
                objectName: "progressBarPopupBar"
                value: ProgressBarPopupController.progress
                indeterminate: ProgressBarPopupController.indeterminate
                Layout.alignment: Qt.AlignCenter
                Layout.bottomMargin: Geometry.progressBarWindow.progressBarMargin
                Layout.preferredWidth: Geometry.progressBarWindow.progressBarWidth
                Layout.preferredHeight: Geometry.progressBar.height
            }
        }
    }
}
