import QtQuick
import PopupButtonRoles 1.0

// The standard popup view: the texts of the content on show, its "Do not
// show again" check box and its buttons, the first one rightmost. Every
// answer goes to the popup queue, which ends the content.
FocusScope {
    id: popup

    readonly property var content: PopupController.visible ? PopupController.content : null
    readonly property int margin: 16

    implicitWidth: 440
    implicitHeight: body.implicitHeight + buttonRow.height + 3 * margin
    focus: true

    Keys.onEscapePressed: PopupController.close(PopupButtonRoles.CLOSE_BUTTON)
    Keys.onReturnPressed: PopupController.close(PopupButtonRoles.DEFAULT_OK_BUTTON)
    Keys.onEnterPressed: PopupController.close(PopupButtonRoles.DEFAULT_OK_BUTTON)

    Rectangle {
        anchors.fill: parent
        color: "#2e2f33"
        border.color: "#505257"
    }

    Row {
        id: body
        x: popup.margin
        y: popup.margin
        width: popup.width - 2 * popup.margin
        spacing: 12

        Image {
            id: icon
            visible: source != ""
            source: popup.content ? popup.content.dialogIcon : ""
            width: visible ? 48 : 0
            height: 48
            sourceSize: Qt.size(48, 48)
        }

        Column {
            width: body.width - (icon.visible ? icon.width + body.spacing : 0)
            spacing: 8

            Text {
                objectName: "popupSubject"
                visible: text !== ""
                width: parent.width
                text: popup.content ? popup.content.subject : ""
                color: "white"
                font.pixelSize: popup.content && popup.content.boldSubject ? 16 : 13
                font.bold: popup.content ? popup.content.boldSubject : false
                wrapMode: Text.Wrap
            }

            Text {
                objectName: "popupText"
                width: parent.width
                text: popup.content ? popup.content.text : ""
                color: "#dcdcdc"
                font.pixelSize: 13
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                onLinkActivated: (link) => Qt.openUrlExternally(link)
            }

            Row {
                objectName: "showAgainBox"
                visible: popup.content ? popup.content.showAgain : false
                spacing: 6

                Rectangle {
                    id: box
                    readonly property bool checked: popup.content ? !popup.content.showAgainValue : false
                    width: 14
                    height: 14
                    color: checked ? "#4d90fe" : "transparent"
                    border.color: "#dcdcdc"

                    MouseArea {
                        anchors.fill: parent
                        // Ticked means not to show the popup again.
                        onClicked: popup.content.showAgainValue = box.checked
                    }
                }

                Text {
                    text: qsTr("Do not show again")
                    color: "#dcdcdc"
                    font.pixelSize: 12
                }
            }
        }
    }

    Row {
        id: buttonRow
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: popup.margin
        height: 28
        spacing: 8
        layoutDirection: Qt.RightToLeft

        Repeater {
            model: popup.content ? popup.content.buttons : null

            delegate: Rectangle {
                required property int index
                required property string buttonType
                required property string buttonText
                required property bool buttonEnabled

                objectName: "popupButton" + index
                width: Math.max(80, label.implicitWidth + 24)
                height: 28
                radius: 3
                color: buttonType === "main" ? "#4d90fe" : "#5a5c61"
                opacity: buttonEnabled ? 1 : 0.5

                Text {
                    id: label
                    anchors.centerIn: parent
                    text: parent.buttonText
                    color: "white"
                    font.pixelSize: 13
                }

                MouseArea {
                    anchors.fill: parent
                    enabled: parent.buttonEnabled
                    onClicked: PopupController.close(parent.index)
                }
            }
        }
    }
}
