import QtQuick
import QtQuick.Window

// The palette window until its views come: the window the start-up looks
// for, with the about and progress windows that the controller drives.
Window {
    id: kestrelWnd
    objectName: "kestrelWnd"
    title: "Kestrel Tool"
    flags: Qt.Window | Qt.WindowStaysOnTopHint | Qt.FramelessWindowHint | Qt.Tool
    width: 227
    height: 52
    visible: false
    color: "#282828"

    property bool collapsed: false
    property bool opened: false

    // What every launch button of the views calls.
    function onFilterButton(section, index, descriptor) {
        KestrelControl.onFilterButton(section, index, descriptor)
    }

    Window {
        id: splashScreen
        objectName: "kestrelSplashScreen"
        flags: Qt.Window | Qt.FramelessWindowHint | Qt.Tool
        width: 300
        height: 200
        visible: false
        color: "#282828"

        property bool opened: false

        function showInCenter() {
            x = Screen.virtualX + (Screen.width - width) / 2
            y = Screen.virtualY + (Screen.height - height) / 2
            opened = true
        }
        function hideSplash() {
            opened = false
        }
    }

    Window {
        id: progressBar
        objectName: "kestrelProgressBar"
        flags: Qt.Window | Qt.FramelessWindowHint | Qt.Tool
        width: 300
        height: 60
        visible: false
        color: "#282828"

        property string progressTitle: ""
        property real progress: 0
        property bool shown: false

        function showProgressBar(title) {
            progressTitle = title
            progress = 0
            shown = true
        }
        function updateProgressBar(value) {
            progress = value
        }
        function hideProgressBar() {
            shown = false
        }
    }
}
