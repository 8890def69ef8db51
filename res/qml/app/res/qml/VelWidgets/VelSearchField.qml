import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import app
import velControls

// The search box: publishes what is typed once per pause in typing, at
// once when editing ends; the icon clears the box and keeps it editing.
Rectangle {
    id: root

    property alias initialText: informationText.text
    property alias searchText: nameInput.delayedText
    property alias inputText: nameInput.text
    property alias closeSearchIconObjectName: closeSearchIcon.objectName
    readonly property alias cursorVisible: nameInput.cursorVisible

    implicitHeight: Geometry.searchBlock.height
    color: cursorVisible ? Constants.colorDarkGrey2 : Constants.colorMediumGrey
    radius: Geometry.searchBlock.radius
    border.width: cursorVisible ? Geometry.searchBlock.borderWidth : 0
    border.color: Constants.colorMediumGrey

    // Keeps the hover on the box, so that a Space typed here is not taken
    // by the preview area beneath for panning.
    HoverHandler {}

    VelTextInput {
        id: nameInput

        property string delayedText: ""

        function publish() {
            timer.stop()
            delayedText = text
        }

        objectName: "nameInput"
        anchors.fill: parent
        anchors.leftMargin: Geometry.categorySection.textPadding
        anchors.rightMargin: Geometry.categorySection.textPadding
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        color: Constants.colorWhite
        selectionColor: Constants.colorMediumGray5
        font.pixelSize: Geometry.searchBlock.fontSize
        font.family: Fonts.defaultFontName

        onTextChanged: timer.restart()
        onEditingFinished: {
            if (timer.running)
                publish()
        }
        onActiveFocusChanged: {
            if (!activeFocus && timer.running)
                publish()
        }

        Timer {
            id: timer
            interval: Constants.presetsSearchDelay_ms
            repeat: false
            onTriggered: nameInput.delayedText = nameInput.text
        }
    }

    Text {
        id: informationText
        anchors.left: parent.left
        anchors.leftMargin: Geometry.searchBlock.innerMargin
        anchors.verticalCenter: parent.verticalCenter
        verticalAlignment: Text.AlignVCenter
        padding: Geometry.searchBlock.padding
        text: qsTr("Search a preset, a filter...")
        textFormat: Text.PlainText
        font.pixelSize: Geometry.searchBlock.fontSizePlaceholder
        font.italic: true
        font.family: Fonts.defaultFontName
        color: Constants.colorWhite
        visible: !nameInput.cursorVisible && nameInput.displayText === ""
    }

    SvgImage {
        id: closeSearchIcon
        width: Geometry.sectionSwitch.arrowButtonSize
        height: Geometry.sectionSwitch.arrowButtonSize
        anchors.right: parent.right
        anchors.rightMargin: Geometry.searchBlock.innerMargin
        anchors.verticalCenter: parent.verticalCenter
        source: nameInput.text !== "" ? "qrc:/app/res/images/icon-close.svg" : "qrc:/app/res/images/icon-search.svg"

        MouseArea {
            objectName: "closeSearch"
            anchors.fill: parent
            onClicked: {
                nameInput.text = ""
                nameInput.forceActiveFocus()
            }
        }
    }
}
