import QtQuick
import QtQuick.Controls.Basic
import app

// The application's logo and name; a click asks for the about screen.
AbstractButton {
    id: root
    implicitWidth: Geometry.rightSideBar.width
    implicitHeight: Geometry.rightSideBar.logoHeight
    hoverEnabled: true

    contentItem: Row {
        spacing: 8
        leftPadding: Geometry.rightSideBar.itemMarginLeft

        Image {
            objectName: "vel4-aboutbtn-ico1"
            anchors.verticalCenter: parent.verticalCenter
            source: AppConfig.logoIcon()
            sourceSize.height: root.height / 2
        }
        Text {
            objectName: "vel4-aboutbtn-txt1"
            anchors.verticalCenter: parent.verticalCenter
            text: AppConfig.appDisplayName
            color: Constants.colorWhite
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.rightSideBar.saveButtonFontPixelSize + 1
        }
    }
    background: Rectangle { color: Constants.colorBlack }
}
