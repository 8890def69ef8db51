pragma Singleton
import QtQuick
import QtQuick.Dialogs

// The dialog of profile files: saving the current profile, or adding
// profile files to the list. Either remembers its folder for the next time.
FileDialog {
    id: root

    function save() {
        fileMode = FileDialog.SaveFile
        title = qsTr("Enter name for new profile")
        // The platform's own dialog names its button after the mode; ours says "Open" otherwise.
        acceptLabel = qsTr("Save")
        selectedFile = currentFolder + "/" + NoiseMeasureController.getDefaultProfileName()
        open()
    }
    function browse() {
        // The name offered for saving goes while the dialog still saves: an
        // open dialog takes only a file that exists.
        if (fileMode === FileDialog.SaveFile)
            selectedFile = ""
        fileMode = FileDialog.OpenFiles
        title = qsTr("Please choose a profiles")
        acceptLabel = ""
        open()
    }
    // The choice made, as acceptance hands it on; also for a driver that
    // stands in for the platform's dialog.
    function acceptFiles(files) {
        if (fileMode === FileDialog.OpenFiles) {
            ProfilesController.addFiles(files)
        } else if (files.length > 0) {
            const file = fileUrl(files[0])
            if (NoiseMeasureController.save(file))
                ProfilesController.addCurrentFile(file)
        }
        ProfilesController.defaultProfileDialogPathHolder.currentValue = currentFolder
    }

    // A name typed into the dialog comes back as a bare path, without the
    // file scheme, which would name no file, and as typed: a name without a
    // suffix gets the profiles' one, so that the profile filter offers it again.
    function fileUrl(file) {
        let text = String(file)
        if (text.startsWith("/"))
            text = "file://" + text
        if (text.substring(text.lastIndexOf("/") + 1).indexOf(".") < 0)
            text += "." + defaultSuffix
        return Qt.url(text)
    }

    objectName: "profilesFileDialog"
    nameFilters: [qsTr("Profile files") + " (*.quell)"]
    currentFolder: ProfilesController.defaultProfileDialogPathHolder.currentValue
    defaultSuffix: "quell"
    onAccepted: acceptFiles(fileMode === FileDialog.OpenFiles ? selectedFiles : [selectedFile])
}
