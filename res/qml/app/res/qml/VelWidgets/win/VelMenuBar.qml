import QtQuick
import QtQuick.Controls.Basic
import InstantHelpID 1.0
import HostInfo 1.0
import app

// The main window's menu bar: each entry calls its controller; the file
// entries go through the window's file dialog. Started by a host
// application, the image comes from the host and goes back to it: opening
// and saving files is not offered then.
MenuBar {
    id: root
    objectName: "VelMenuBar"

    required property var fileDialog
    readonly property bool standalone: AppConfig.host.type === HostInfo.Standalone
    // Whether one of its menus is open: Escape closes that one first.
    readonly property bool menuOpened: {
        for (let i = 0; i < count; ++i) {
            const menu = menuAt(i)
            if (menu && menu.opened)
                return true
        }
        return false
    }

    Component.onCompleted: {
        if (!standalone) {
            fileMenu.removeAction(openAction)
            fileMenu.removeAction(saveAsAction)
        }
        // Only an application with instant help can open or close it.
        if (!InstantHelpController.available)
            helpMenu.removeAction(instantHelpAction)
    }

    // The Help menu's entry that opens the in-app message window.
    signal inAppMessagesRequested()

    background: Rectangle { color: Constants.menuBarColorBlack }

    delegate: MenuBarItem {
        id: barItem
        objectName: barItem.menu ? barItem.menu.objectName + "BarItem" : ""
        contentItem: Text {
            text: barItem.text
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.menuBar.menuListFontSize
            color: Constants.colorWhite
        }
        background: Rectangle { color: barItem.highlighted ? Constants.colorMediumGrey : "transparent" }

        // Escape closes the open menu as a click on its title does: closed by
        // itself, the menu would leave the bar waiting for a click that
        // closes it, and the next click on the title would do nothing. The
        // bar gives its menus their closing; Escape is taken from them here.
        Component.onCompleted: {
            if (menu)
                menu.closePolicy = Popup.CloseOnPressOutsideParent | Popup.CloseOnReleaseOutsideParent
        }
        Shortcut {
            sequence: StandardKey.Cancel
            enabled: barItem.menu !== null && barItem.menu.opened
            onActivated: barItem.triggered()
        }
        // Alt and the title's first letter opens the menu as a click on the title does.
        Shortcut {
            sequence: "Alt+" + barItem.text.charAt(0)
            onActivated: barItem.triggered()
        }
    }

    VelMenu {
        id: fileMenu
        objectName: "FileMenu"
        title: qsTr("File")
        delegate: VelMenuItem {}

        Action {
            id: openAction
            readonly property int hoverID: InstantHelpID.MenuOpen
            property string locator: "Open"
            text: qsTr("Open")
            shortcut: StandardKey.Open
            // Its shortcut outlives its removal from the menu.
            enabled: root.standalone
            onTriggered: root.fileDialog.openImage()
        }
        Action {
            id: saveAsAction
            readonly property int hoverID: InstantHelpID.MenuSaveAs
            property string locator: "SaveAs"
            text: qsTr("Save as...")
            shortcut: "Ctrl+Shift+S"
            enabled: root.standalone
            onTriggered: root.fileDialog.saveImage()
        }
        VelMenuSeparator {
            objectName: "fileSeparator"
            visible: root.standalone
            height: visible ? implicitHeight : 0
        }
        Action {
            readonly property int hoverID: InstantHelpID.MenuExportAs
            property string locator: "ExportAs"
            text: qsTr("Export As...")
            onTriggered: ExportController.showExportDialog()
        }
        VelMenuSeparator {}
        Action {
            readonly property int hoverID: InstantHelpID.MenuPreferences
            property string locator: "Preferences"
            text: qsTr("Preferences")
            onTriggered: Settings.showPreferences()
        }
        VelMenuSeparator {}
        Action {
            readonly property int hoverID: InstantHelpID.MenuQuit
            property string locator: "Quit"
            text: qsTr("Quit")
            // StandardKey.Quit has no binding on every platform Qt knows.
            shortcut: "Ctrl+Q"
            // As the window's close button: asked first when edits would be lost.
            onTriggered: HostAppControl.requestApplicationExit()
        }
    }

    VelMenu {
        objectName: "EditMenu"
        title: qsTr("Edit")
        delegate: VelMenuItem {}
        topPadding: Geometry.menuBar.borderWidth
        bottomPadding: Geometry.menuBar.borderWidth
        leftPadding: Geometry.menuBar.borderWidth
        rightPadding: Geometry.menuBar.borderWidth

        Action {
            readonly property int hoverID: InstantHelpID.MenuUndo
            property string locator: "Undo"
            text: qsTr("Undo")
            shortcut: StandardKey.Undo
            enabled: HistoryCommandController.isUndoPossible
            onTriggered: HistoryCommandController.undo()
        }
        Action {
            readonly property int hoverID: InstantHelpID.MenuRedo
            property string locator: "Redo"
            text: qsTr("Redo")
            shortcut: StandardKey.Redo
            enabled: HistoryCommandController.isRedoPossible
            onTriggered: HistoryCommandController.redo()
        }
    }

    VelMenu {
        id: helpMenu
        objectName: "HelpMenu"
        title: qsTr("Help")
        delegate: VelMenuItem {}
        topPadding: Geometry.menuBar.borderWidth
        bottomPadding: Geometry.menuBar.borderWidth
        leftPadding: Geometry.menuBar.borderWidth
        rightPadding: Geometry.menuBar.borderWidth

        Action {
            id: instantHelpAction
            readonly property int hoverID: InstantHelpID.MenuHelp
            property string locator: "InstantHelp"
            text: InstantHelpController.show ? qsTr("Close Instant Help") : qsTr("Open Instant Help")
            onTriggered: InstantHelpController.show = !InstantHelpController.show
        }

        Action {
            property string locator: "InAppMessages"
            text: qsTr("Orv Hub")
            onTriggered: root.inAppMessagesRequested()
        }
    }
}
