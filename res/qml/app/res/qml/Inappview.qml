import QtQuick
import QtQuick.Window
import VelZuradezudi 1.0
import app

// The tool window that the in-app message program draws into: transparent
// and frameless, of fixed size, centred over the main window. It shows only
// while its program runs, so that a program that cannot start shows nothing.
Window {
    id: toolWindow
    objectName: "inappviewWindow"

    property Window mainWindow: null

    flags: Qt.Tool | Qt.FramelessWindowHint
    color: "transparent"
    transientParent: mainWindow
    width: Geometry.inappview.width
    height: Geometry.inappview.height
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    x: mainWindow ? mainWindow.x + (mainWindow.width - width) / 2 : 0
    y: mainWindow ? mainWindow.y + (mainWindow.height - height) / 2 : 0
    visible: IavIpc.visible
}
