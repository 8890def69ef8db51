import QtQuick

// Asks for a crash report once the event loop runs.
Window {
    objectName: "ApplicationWindow"

    Timer {
        interval: 0
        running: true
        onTriggered: GlobalEventNotifier.simulateCrash()
    }
}
