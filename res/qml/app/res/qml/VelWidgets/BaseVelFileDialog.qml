import app
import QtQuick
import QtQuick.Dialogs
import DialogPathHint 1.0
import FileDialogChoice 1.0
import PlatformInfo 1.0

// The platform's file dialog for opening images, saving the current image,
// importing presets and choosing a second exposure. Each opening function
// sets the filters, the starting folder and the title; acceptance hands the
// choice to its controller and remembers the folder for the next dialog of
// the same kind. The image to save is the file the person named (typed or
// picked, in the type chosen), once a file it replaces was confirmed.
FileDialog {
    id: root

    property bool saveMode: false
    property bool importMode: false
    // Fixed by the view: the accepted file becomes the second exposure.
    property bool doubleExposureMode: false
    // Fixed by the view: acceptance only remembers the folder.
    property bool listMode: false
    property string allImageExtentions: qsTr("All supported images (*.jpg *.jpeg *.tif *.tiff)")
    property string jsonExtentions: qsTr("JSON or XML files (*.json *.np *.qss)")

    // Around the accepted second exposure's assignment, for the view that
    // records it as one undo step.
    signal secondExposureAboutToChange()
    signal secondExposureAssigned()

    function openImage() {
        nameFilters = privateSection.filters([allImageExtentions, privateSection.jpegExtentions,
                                              privateSection.tiffExtentions])
        // The remembered folder, else the open photograph's own.
        currentFolder = Settings.toFolderUrl(Settings.lastLoadDialogPath, ImageContainer.currentFilePath)
        saveMode = false
        importMode = false
        selectedNameFilter.index = 0
        if (!doubleExposureMode)
            fileMode = FileDialog.OpenFiles
        title = qsTr("Please choose an images")
        acceptLabel = ""
        open()
    }

    function saveImage() {
        nameFilters = privateSection.filters([privateSection.jpegExtentions, privateSection.tiffExtentions])
        saveMode = true
        importMode = false
        title = qsTr("Please choose location to save the image")
        fileMode = FileDialog.SaveFile
        // The platform's own dialog names its button after the mode; ours says "Open" otherwise.
        acceptLabel = qsTr("Save")
        selectedNameFilter.index = ImageContainer.imageTypeTIFF ? 1 : 0
        // The current image's name, in the remembered folder (the image's
        // own while that one is gone): the whole path would move the dialog
        // to the image's own folder. Set last, as a change of the mode or
        // filter may clear it.
        const folder = Settings.toFolderUrl(Settings.lastSaveDialogPath, ImageContainer.currentFilePath)
        currentFolder = folder
        selectedFile = ImageContainer.currentFileName ? folder + "/" + encodeURIComponent(ImageContainer.currentFileName)
                                                      : ""
        open()
    }

    function importPresets() {
        nameFilters = privateSection.filters([jsonExtentions])
        currentFolder = Settings.lastExportDialogPath
        importMode = true
        saveMode = false
        title = qsTr("Please choose preset file")
        fileMode = FileDialog.OpenFiles
        acceptLabel = ""
        open()
    }

    onAccepted: {
        console.debug("You chose: " + selectedFiles)
        // The save goes on once the name is settled (below).
        if (saveMode)
            return
        if (importMode) {
            PresetsController.importPresets(selectedFiles)
            Settings.lastExportDialogPath = currentFolder
        } else if (doubleExposureMode) {
            secondExposureAboutToChange()
            DoubleExposureController.secondExposureUrl = selectedFile
            secondExposureAssigned()
            Settings.lastLoadDialogPath = currentFolder.toString()
        } else if (listMode) {
            Settings.lastLoadDialogPath = currentFolder.toString()
        } else {
            UIController.openChosenImages(selectedFiles)
            Settings.lastLoadDialogPath = currentFolder.toString()
        }
    }

    onRejected: console.debug("Canceled")

    FileDialogChoice {
        dialog: root
        onChosen: (file, folder) => {
            if (root.saveMode)
                privateSection.save(file, folder)
        }
    }

    VelDialogPalette {
        dialog: root
    }

    // Qt's dialog takes a typed path after this key, and says nothing of it.
    readonly property Shortcut pathKeys: Shortcut { enabled: false; sequence: "Ctrl+L" }

    DialogPathHint {
        dialog: root
        hint: Text {
            objectName: "fileDialogPathHint"
            text: qsTr("%1: type the path of a folder or a file").arg(root.pathKeys.nativeText)
            color: Constants.colorLightGrey
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.tooltipSection.textFontSize
            elide: Text.ElideRight
        }
    }

    QtObject {
        id: privateSection

        readonly property string jpegExtentions: qsTr("JPEG files (*.jpg *.jpeg)")
        readonly property string tiffExtentions: qsTr("TIFF files (*.tif *.tiff)")
        // The save waiting for its result, and the folder it was chosen in.
        property url savingFile
        property url savingFolder

        // Where names are told apart by case, each pattern is offered in
        // upper case as well, so that camera files ("IMG_1.JPG") show.
        function filters(list) {
            if (PlatformInfo.os === "windows")
                return list
            return list.map(filter => filter.replace(/\(([^)]*)\)/, (whole, patterns) => {
                const words = patterns.split(" ").filter(word => word.length > 0)
                const upper = words.map(word => word.toUpperCase()).filter(word => words.indexOf(word) < 0)
                return "(" + words.concat(upper).join(" ") + ")"
            }))
        }

        // The folder and the last edit are recorded once the file is written.
        function save(file, folder) {
            savingFile = file
            savingFolder = folder
            ImageContainer.save(file)
        }
    }

    Connections {
        target: ImageContainer
        enabled: privateSection.savingFile.toString() !== ""

        function onImageSaved(url, saved) {
            // Compared as text: two url values are never the same object.
            if (String(url) !== String(privateSection.savingFile))
                return
            const folder = privateSection.savingFolder
            privateSection.savingFile = ""
            if (!saved)
                return
            Settings.lastSaveDialogPath = folder.toString()
            LastEditController.saveLastEdit()
        }
    }
}
