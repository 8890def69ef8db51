import QtQuick

// The HDR application's main window.
Window {
    objectName: "ApplicationWindow"
    title: AppConfig.appDisplayName
    width: 1280
    height: 800
    minimumWidth: 800
    minimumHeight: 600
    color: "#1e1e1e"
    visible: true
}
