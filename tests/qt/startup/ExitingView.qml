import QtQuick

// Leaves the event loop with code 3 once it runs.
Window {
    objectName: "ApplicationWindow"

    Timer {
        interval: 0
        running: true
        onTriggered: Qt.exit(3)
    }
}
