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

    // The choice made, as acceptance hands it on (a profile to save is one
    // file, its name settled and a file it replaces confirmed); the folder
    // is where the next dialog opens.
    function acceptFiles(files) {
        if (fileMode === FileDialog.OpenFiles) {
            ProfilesController.addFiles(files)
        } else if (files.length > 0 && NoiseMeasureController.save(files[0])) {
            ProfilesController.addCurrentFile(files[0])
        }
        ProfilesController.defaultProfileDialogPathHolder.currentValue = currentFolder
    }

    objectName: "profilesFileDialog"
    nameFilters: [qsTr("Profile files") + " (*.quell)"]
    currentFolder: ProfilesController.defaultProfileDialogPathHolder.currentValue
    defaultSuffix: "quell"
    // A profile to save goes on once its name is settled (below).
    onAccepted: if (fileMode === FileDialog.OpenFiles) acceptFiles(selectedFiles)

    FileDialogChoice {
        dialog: root
        onChosen: (file, folder) => {
            // A name typed with a path of its own names the folder too.
            root.currentFolder = folder
            root.acceptFiles([file])
        }
    }

    VelDialogPalette {
        dialog: root
    }
}
