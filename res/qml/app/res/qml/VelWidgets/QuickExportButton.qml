import QtQuick
import QtQuick.Controls.Basic
import app

// The quick export's button: its look and its click only.
Button {
    id: root
    implicitWidth: Geometry.quickExportButton.width
    implicitHeight: Geometry.quickExportButton.height
    text: qsTr("Quick Export")
    icon.source: "qrc:/app/res/images/settingsWindow/icon-export.svg"
    icon.width: 14
    icon.height: 14
    icon.color: "transparent"
    font.family: Fonts.defaultFontName
    font.pixelSize: Geometry.rightSideBar.saveButtonFontPixelSize
    palette.buttonText: Constants.colorWhite
    background: Rectangle {
        radius: 3
        color: root.pressed ? Constants.colorMediumGrey3 : Constants.colorMediumGrey
    }
}
