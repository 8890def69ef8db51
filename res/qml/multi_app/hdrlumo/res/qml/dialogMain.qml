import QtQuick

// The first window of a merge started by the host: the host's documents to
// pick from. The host converts the picked ones to TIFF files, which open as
// brackets; the controller then loads the main window and closes this one.
Window {
    id: window
    objectName: "HDRFileDialogWindow"
    title: qsTr("Select source files")
    width: 520
    height: 420
    color: "#1e1e1e"
    visible: true

    function merge() {
        const results = HostAppControl.convertToTIFF(FileDialogController.getSelectedAndNotConvertedFiles())
        // A failed file is deselected and locked; the next merge sends only the rest.
        if (FileDialogController.updateFileListWithAConversionResults(results)
                && FileDialogController.allSelectedFilesAreConverted())
            UIController.openImages(FileDialogController.getAllSelectedAndConvertedFilesPaths())
    }

    Connections {
        target: UIController
        function onCloseHDRFileDialog() { window.close() }
    }

    ListView {
        id: files
        objectName: "FileList"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: buttons.top; margins: 12 }
        clip: true
        model: FileDialogModel
        delegate: Rectangle {
            required property int index
            required property string fileName
            required property bool fileSelected
            required property bool fileErrorDuringPreparation
            required property string fileErrorDuringPreparationText
            width: files.width
            height: 28
            color: fileSelected ? "#3a3a3a" : "transparent"
            Text {
                anchors.verticalCenter: parent.verticalCenter
                x: 8
                color: fileErrorDuringPreparation ? "#d06060" : "#e0e0e0"
                text: fileErrorDuringPreparation ? fileName + " - " + fileErrorDuringPreparationText : fileName
            }
            MouseArea {
                anchors.fill: parent
                onClicked: FileDialogController.setSelectedState(index, !fileSelected)
            }
        }
    }

    Row {
        id: buttons
        anchors { right: parent.right; bottom: parent.bottom; margins: 12 }
        spacing: 8
        Repeater {
            model: [
                { name: "Merge", label: qsTr("Merge") },
                { name: "Cancel", label: qsTr("Cancel") }
            ]
            delegate: Rectangle {
                required property var modelData
                readonly property bool enabled: modelData.name !== "Merge" || FileDialogController.mergeAvailable
                objectName: modelData.name + "Button"
                width: 96
                height: 30
                radius: 3
                color: enabled ? "#4a4a4a" : "#2a2a2a"
                Text {
                    anchors.centerIn: parent
                    color: "#e0e0e0"
                    text: modelData.label
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: parent.enabled
                    onClicked: modelData.name === "Merge" ? window.merge() : HostAppControl.close()
                }
            }
        }
    }
}
