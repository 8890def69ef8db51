import QtQuick
import QtQuick.Controls.Basic
import app

// A text field that holds the application's editing flag while it shows its
// cursor, so that typing never triggers a key command.
TextField {
    id: root

    onCursorVisibleChanged: TextEditStateContoller.setEditorActive(root, cursorVisible)
}
