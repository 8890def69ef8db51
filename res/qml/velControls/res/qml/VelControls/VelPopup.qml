import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import PopupButtonRoles
import velControls

// The standard popup view: title bar, optional icon, subject, scrolling
// message, extra controls of the views that extend it, the "Do not show
// again" box and the buttons, the first one rightmost.
ColumnLayout {
    id: grid

    property real maximumHeight: popupMaximumHeight
    readonly property var content: PopupController.content
    property Component extraContent: Item {}

    // Links open only in a browser or a mail program: a text may carry
    // names from files and hosts.
    function openLink(link) {
        if (/^(https?|mailto):/i.test(link))
            Qt.openUrlExternally(link)
        else
            console.warn("Link not opened:", link)
    }

    spacing: Constants.velPopup.subjectBodySpacing

    VelTitleBar {
        objectName: "PopupTitleBar"
        Layout.fillWidth: true
        title: grid.content ? grid.content.title : ""
        parentWindow: grid.Window.window
        onCloseButtonClicked: PopupController.close(PopupButtonRoles.CLOSE_BUTTON)
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: Constants.velPopup.textTopMargin
        Layout.leftMargin: Constants.velPopup.textSideMargin
        Layout.rightMargin: Constants.velPopup.textSideMargin

        Loader {
            active: grid.content ? grid.content.dialogIcon !== "" : false
            Layout.alignment: Qt.AlignTop
            sourceComponent: SvgImage {
                width: Constants.velPopup.logoSize
                height: Constants.velPopup.logoSize
                source: grid.content.dialogIcon
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Constants.velPopup.subjectBodySpacing

            Item {
                id: subject
                Layout.fillWidth: true
                Layout.preferredHeight: subjectLoader.item ? subjectLoader.item.implicitHeight : 0

                Loader {
                    id: subjectLoader
                    active: grid.content ? grid.content.subject !== "" : false
                    sourceComponent: Label {
                        objectName: "subjectLabel"
                        width: subject.width
                        text: grid.content.subject
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: grid.content.boldSubject ? Constants.velPopup.subjectFontSize
                                                                 : Constants.velPopup.messageFontSize
                        font.family: Constants.defaultFontName
                        color: Constants.colorWhite
                    }
                }
            }

            Flickable {
                id: messageArea
                Layout.fillWidth: true
                Layout.preferredHeight: message.implicitHeight
                Layout.maximumHeight: grid.maximumHeight
                contentWidth: message.width
                contentHeight: message.height
                clip: true
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds

                ScrollBar.vertical: VelScrollBar {
                    parent: messageArea
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    visible: messageArea.height < messageArea.contentHeight
                }

                Label {
                    id: message
                    objectName: "textLabel"
                    width: messageArea.width - Constants.scrollBarWidth
                    text: grid.content ? grid.content.text : ""
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignLeft
                    font.pixelSize: Constants.velPopup.messageFontSize
                    font.family: Constants.defaultFontName
                    color: Constants.colorWhite
                    linkColor: Constants.colorWhite
                    onLinkActivated: (link) => grid.openLink(link)

                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.NoButton
                        cursorShape: message.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
                    }
                }
            }
        }
    }

    Loader {
        Layout.fillWidth: true
        sourceComponent: grid.extraContent
    }

    Item {}

    GridLayout {
        columns: 2
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignRight
        Layout.bottomMargin: Constants.velPopup.textSideMargin
        Layout.leftMargin: Constants.velPopup.textSideMargin
        Layout.rightMargin: Constants.velPopup.textSideMargin

        VelPopupCheckBox {
            objectName: "doNotShowAgain"
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            visible: grid.content ? grid.content.showAgain : false
            text: qsTr("Do not show again")
            textColor: Constants.colorLightGrey
            font.pixelSize: Constants.velPopup.showAgainTextFontSize
            checked: grid.content ? !grid.content.showAgainValue : false
            onCheckedChanged: {
                if (grid.content)
                    grid.content.showAgainValue = !checked
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Constants.velPopup.buttonsSpacing
            layoutDirection: Qt.RightToLeft

            Repeater {
                model: grid.content ? grid.content.buttons : null

                VelButton {
                    required property int index
                    required property string buttonType
                    required property bool buttonEnabled
                    required property string buttonText

                    objectName: "button" + index
                    Layout.minimumWidth: Constants.velButton.defaultWidth
                    Layout.alignment: Qt.AlignRight
                    fontSize: Constants.velPopup.buttonsFontSize
                    text: buttonText
                    // A main button the content holds back looks held back.
                    state: buttonEnabled || buttonType !== "main" ? buttonType : "main-disabled"
                    enabled: buttonEnabled
                    onClicked: PopupController.close(index)
                }
            }
        }
    }
}
