import QtQuick
import QtQuick.Controls.Basic
import app

// A centred text edit with a placeholder whose view supplies the context
// menu of a right click; the selection stays for the menu's commands.
TextEdit {
    id: root

    property string placeholderText: ""
    property Menu menu: null

    font.family: Fonts.defaultFontName
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    focus: true
    selectByMouse: true
    textFormat: TextEdit.PlainText

    Label {
        anchors.centerIn: parent
        text: root.placeholderText
        textFormat: Text.PlainText
        color: Constants.colorLightGrey
        font.pixelSize: Geometry.aboutWindow.btn1EditFontSize
        font.family: Fonts.defaultFontName
        visible: root.text === ""
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        hoverEnabled: true

        onClicked: mouse => {
            if (!root.menu) {
                console.warn("Menu not setted for VelTextEditWithMenu")
                return
            }
            const start = root.selectionStart
            const end = root.selectionEnd
            const cursor = root.cursorPosition
            root.menu.x = mouse.x
            root.menu.y = mouse.y
            root.menu.open()
            root.cursorPosition = cursor
            root.select(start, end)
        }
    }
}
