import QtQuick

// The window of a run without user interface: it only shows progress.
Window {
    objectName: "ApplicationWindow"
    title: AppConfig.appDisplayName
    width: 400
    height: 120
    color: "#1e1e1e"
    visible: true
}
