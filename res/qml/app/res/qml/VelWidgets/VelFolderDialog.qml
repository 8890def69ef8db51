import app
import QtQuick
import QtQuick.Dialogs

// The platform's folder dialog for choosing where presets are exported. It
// starts in the folder of the last preset import or export.
FolderDialog {
    id: root

    // The preset type to export (PresetType.CUSTOM, PresetType.IMPORTED).
    property int type: 0
    // The one preset to export; empty exports every preset of the type.
    property string name: ""
    // The folder chosen, and where the dialog starts.
    property alias folder: root.selectedFolder

    function exportPresets(type) {
        title = qsTr("Please choose a location to export all presets")
        root.type = type
        root.name = ""
        privateSection.openInRememberedFolder()
    }

    function exportPreset(name, type) {
        title = qsTr("please choose a location to export preset")
        root.type = type
        root.name = name
        privateSection.openInRememberedFolder()
    }

    currentFolder: Settings.lastExportDialogPath
    selectedFolder: Settings.lastExportDialogPath

    onAccepted: {
        console.debug("You chose: " + folder)
        PresetsController.exportPresets(folder, type, name)
        Settings.lastExportDialogPath = folder
    }

    onRejected: console.debug("Canceled")

    VelDialogPalette {
        dialog: root
    }

    QtObject {
        id: privateSection

        function openInRememberedFolder() {
            root.currentFolder = Settings.lastExportDialogPath
            root.selectedFolder = Settings.lastExportDialogPath
            root.open()
        }
    }
}
