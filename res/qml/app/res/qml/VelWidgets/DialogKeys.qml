import QtQuick

// What a dialog window's controls lie in: Escape and the close key (Ctrl+W)
// are the dialog's Cancel wherever the keyboard is in it, unless what has
// it takes the key first (an open list closes alone). The scope has the
// keyboard as the window opens.
FocusScope {
    signal cancelled()

    anchors.fill: parent
    focus: true

    Keys.onEscapePressed: cancelled()
    Keys.onPressed: (event) => {
        if (!event.matches(StandardKey.Close))
            return
        event.accepted = true
        cancelled()
    }
}
