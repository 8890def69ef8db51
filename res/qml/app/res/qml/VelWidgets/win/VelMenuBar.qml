import QtQuick
import QtQuick.Controls.Basic
import InstantHelpID 1.0
import app

// The main window's menu bar: each entry calls its controller; the file
// entries go through the window's file dialog.
MenuBar {
    id: root
    objectName: "VelMenuBar"

    required property var fileDialog

    // The Help menu's entry that opens the in-app message window.
    signal inAppMessagesRequested()

    background: Rectangle { color: Constants.menuBarColorBlack }

    delegate: MenuBarItem {
        id: barItem
        contentItem: Text {
            text: barItem.text
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.menuBar.menuListFontSize
            color: Constants.colorWhite
        }
        background: Rectangle { color: barItem.highlighted ? Constants.colorMediumGrey : "transparent" }
    }

    VelMenu {
        objectName: "FileMenu"
        title: qsTr("File")
        delegate: VelMenuItem {}

        Action {
            readonly property int hoverID: InstantHelpID.MenuOpen
            property string locator: "Open"
            text: qsTr("Open")
            shortcut: StandardKey.Open
            onTriggered: root.fileDialog.openImage()
        }
        Action {
            readonly property int hoverID: InstantHelpID.MenuSaveAs
            property string locator: "SaveAs"
            text: qsTr("Save as...")
            shortcut: "Ctrl+Shift+S"
            onTriggered: root.fileDialog.saveImage()
        }
        VelMenuSeparator {}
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
        objectName: "HelpMenu"
        title: qsTr("Help")
        delegate: VelMenuItem {}
        topPadding: Geometry.menuBar.borderWidth
        bottomPadding: Geometry.menuBar.borderWidth
        leftPadding: Geometry.menuBar.borderWidth
        rightPadding: Geometry.menuBar.borderWidth

        Action {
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
