pragma Singleton
import QtQuick
import QtQuick.Dialogs
import FileDialogChoice 1.0
import app

// The dialog of profile files: saving the current profile, or adding
// profile files to the list. Either opens in the profiles folder and
// remembers the folder it was left in for the next time.
FileDialog {
    id: root

    function save() {
        fileMode = FileDialog.SaveFile
        title = qsTr("Enter name for new profile")
        // The platform's own dialog names its button after the mode; ours says "Open" otherwise.
        acceptLabel = qsTr("Save")
        const folder = String(ProfilesController.defaultProfileDialogPathHolder.currentValue)
        currentFolder = folder
        selectedFile = folder + "/" + encodeURIComponent(NoiseMeasureController.getDefaultProfileName())
        open()
    }
    function browse() {
        fileMode = FileDialog.OpenFiles
        title = qsTr("Please choose a profiles")
        acceptLabel = ""
        // In the profiles folder with no file chosen: the name offered for
        // saving would start it in that file's folder, and an empty file
        // in the working folder.
        currentFolder = ProfilesController.defaultProfileDialogPathHolder.currentValue
        currentFiles = []
        open()
    }

    objectName: "profilesFileDialog"
    nameFilters: [qsTr("Profile files") + " (*.quell)"]
    defaultSuffix: "quell"
    onAccepted: {
        // A profile to save goes on once its name is settled (below).
        if (fileMode !== FileDialog.OpenFiles)
            return
        ProfilesController.addFiles(selectedFiles)
        ProfilesController.defaultProfileDialogPathHolder.currentValue = currentFolder
    }

    FileDialogChoice {
        dialog: root
        onChosen: (file, folder) => {
            if (NoiseMeasureController.save(file))
                ProfilesController.addCurrentFile(file)
            ProfilesController.defaultProfileDialogPathHolder.currentValue = folder
        }
    }

    VelDialogPalette {
        dialog: root
    }
}
