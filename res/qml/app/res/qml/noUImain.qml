import QtQuick
import app
import velControls

// The window of a run without user interface: only the progress box, on
// top of the other windows, and the popups the run raises.
Window {
    id: window
    objectName: "ApplicationWindow"
    title: AppConfig.appDisplayName
    flags: Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: Geometry.progressBarWindow.width
    height: Geometry.progressBarWindow.height
    color: "transparent"
    visible: true

    VelProgressBarPopupLoader {}

    // The box is too small to bound the popups; the screen bounds them.
    VelPopupWindow {
        maximumHeight: Screen.desktopAvailableHeight / 2
        transientParent: window.visible ? window : null
        visible: !SplashController.isSplashScreenVisible
    }
}
