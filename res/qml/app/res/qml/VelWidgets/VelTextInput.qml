import QtQuick
import QtQuick.Controls.Basic
import app

// A single-line text input that holds the application's editing flag while
// it shows its cursor, so that typing never triggers a key command.
TextInput {
    id: root

    onCursorVisibleChanged: TextEditStateContoller.setEditorActive(root, cursorVisible)
}
