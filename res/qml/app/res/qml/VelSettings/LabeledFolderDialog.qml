import QtQuick
import QtQuick.Dialogs
import app
import velControls

// A settings row showing a folder, with a button that lets the user pick
// another one; the choice is announced, the caller decides what to keep.
LabeledSettingsItem {
    id: root

    property string title: ""
    property var path: ""

    signal folderSelected(var folder)

    control: Row {
        spacing: Geometry.defaultSpacing

        Text {
            objectName: "folderPath"
            width: Geometry.labeledItem.labelWidth
            height: Geometry.labeledItem.labelHeight
            text: Settings.path2NativeSeparators(Settings.toLocalPath(String(root.path)))
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            verticalAlignment: Text.AlignVCenter
            color: Constants.colorWhite
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.labeledItem.labelFontSize
        }

        VelButton {
            objectName: "browseFolderButton"
            // Never a dialog's main action: that one alone is drawn as the main button.
            state: "secondary"
            width: Math.max(Geometry.velButton.defaultWidth, maxRequredWidth)
            text: qsTr("Browse...")
            onClicked: {
                dialog.currentFolder = Settings.toFolderUrl(String(root.path))
                dialog.open()
            }
        }
    }

    FolderDialog {
        id: dialog
        objectName: "settingsFolderDialog"
        title: root.title
        onAccepted: root.folderSelected(selectedFolder)

        VelDialogPalette {
            dialog: dialog
        }
    }
}
