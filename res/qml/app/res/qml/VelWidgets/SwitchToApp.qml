import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The "Switch to" button: its list offers the suite's applications the
// model does not hide. Choosing one keeps the current edit among the last
// edits, then hands the image over to that application.
Button {
    id: root

    property var model

    implicitWidth: Geometry.switchToApp.buttonWidth
    implicitHeight: Geometry.switchToApp.buttonHeight
    text: qsTr("Switch to")
    font.family: Fonts.defaultFontName
    font.pixelSize: Geometry.rightSideBar.saveButtonFontPixelSize
    palette.buttonText: Constants.colorWhite
    background: Rectangle {
        radius: 3
        color: root.pressed || appsPopup.visible ? Constants.colorMediumGrey3 : Constants.colorMediumGrey
    }

    onClicked: appsPopup.visible ? appsPopup.close() : appsPopup.open()

    Popup {
        id: appsPopup
        objectName: "switchToAppPopup"
        y: root.height
        padding: Geometry.defaultBorderWidth
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

        contentItem: Column {
            Repeater {
                model: root.model

                ItemDelegate {
                    id: entry

                    required property string name
                    required property string logo
                    required property bool isHidden

                    objectName: "switchToApp-" + name
                    visible: !isHidden
                    height: visible ? Geometry.dropDownSectionList.height : 0
                    width: Math.max(implicitWidth, root.width)
                    hoverEnabled: true

                    contentItem: Row {
                        spacing: Geometry.dropDownList.spacing

                        SvgImage {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Geometry.velCombobox.iconSize
                            height: width
                            source: entry.logo
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.name
                            textFormat: Text.PlainText
                            color: entry.hovered ? Constants.colorWhite : Constants.colorLightGrey
                            font.family: Fonts.defaultFontName
                            font.pixelSize: Geometry.dropDownList.dropDownListFontSize
                        }
                    }
                    background: Rectangle {
                        color: entry.hovered ? Constants.menuBarMenuColorBlue : Constants.colorTransparent
                    }

                    onClicked: {
                        LastEditController.saveLastEdit()
                        HostAppControl.switchToApp(entry.name)
                        appsPopup.close()
                    }
                }
            }
        }

        background: Rectangle {
            color: Constants.menuBarColorBlack
            border.width: Geometry.defaultBorderWidth
            border.color: Constants.menuBarSeparatorColor
        }
    }
}
