import QtQuick
import QtQuick.Window
import app
import velControls

// The "Export as..." window over the export controller: the format, its
// options and the folder. Export and Cancel both keep the options; Export
// then writes the file. It has no system frame: its title bar closes it,
// and so do Escape and Ctrl+W, as Cancel does.
Window {
    id: root

    objectName: "ExportAsWindow"
    title: qsTr("Export as...")
    width: 620
    height: column.implicitHeight + titleBar.height
    flags: Qt.Dialog | Qt.FramelessWindowHint
    modality: Qt.ApplicationModal
    color: Constants.colorBlack
    visible: true

    // JPEG is row 0, TIFF row 1.
    readonly property bool tiff: ExportController.exportFormat.currentIndex === 1

    // Keeping the options hides the window, which goes with it.
    function exportAndClose() {
        const exporter = ExportController
        exporter.saveSettings()
        exporter.exportImage()
    }

    function cancel() {
        ExportController.saveSettings()
    }

    Component.onCompleted: {
        titleBar.recalculateWindowPosition()
        // The keyboard goes to the window as it opens, with a window manager or without.
        requestActivate()
    }
    onClosing: root.cancel()

    DialogKeys {
        onCancelled: root.cancel()

        VelTitleBar {
            id: titleBar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            title: root.title
            parentWindow: root
            onCloseButtonClicked: root.cancel()
        }

        Column {
            id: column
            anchors { left: parent.left; right: parent.right; top: titleBar.bottom }
            topPadding: Geometry.settings.propertiesSpacing
            spacing: Geometry.settings.propertiesSpacing
            leftPadding: Geometry.settings.headerSideMargin
            rightPadding: Geometry.settings.headerSideMargin

            LabeledCombobox {
                objectName: "exportFormatSetting"
                text: qsTr("Format:")
                model: ExportController.exportFormat.model
                currentIndex: ExportController.exportFormat.currentIndex
                onActivated: (index) => ExportController.exportFormat.currentIndex = index
            }

            LabeledCombobox {
                objectName: "exportTiffCompressionSetting"
                visible: root.tiff
                text: qsTr("TIFF Compression:")
                model: ExportController.tiffCompression.model
                currentIndex: ExportController.tiffCompression.currentIndex
                onActivated: (index) => ExportController.tiffCompression.currentIndex = index
            }

            LabeledCombobox {
                objectName: "exportTiffSampleTypeSetting"
                visible: root.tiff
                text: qsTr("Bit Depth:")
                model: ExportController.tiffSampleType.model
                currentIndex: ExportController.tiffSampleType.currentIndex
                onActivated: (index) => ExportController.tiffSampleType.currentIndex = index
            }

            LabeledSettingsItem {
                objectName: "exportJpegQualitySetting"
                visible: !root.tiff
                text: qsTr("Image Quality:")
                control: JpegQualitySlider {
                    value: ExportController.jpegQualityPercentValue
                    onValueEdited: (percent) => ExportController.jpegQualityPercentValue = percent
                }
            }

            VelHorizontalLine {
                width: column.width - column.leftPadding - column.rightPadding
                state: "settings"
            }

            LabeledFolderDialog {
                objectName: "exportFolderSetting"
                text: qsTr("Export to:")
                title: qsTr("Please choose a folder for the export")
                path: ExportController.exportPath
                onFolderSelected: (folder) => ExportController.exportPath = folder
            }

            VelHorizontalLine {
                width: column.width - column.leftPadding - column.rightPadding
                state: "settings"
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: Geometry.settings.headerSideMargin
                spacing: Geometry.settings.okCancelButtonsSpacing
                bottomPadding: Geometry.settings.propertiesSpacing

                VelButton {
                    objectName: "exportCancelButton"
                    // Export is the one main button.
                    state: "secondary"
                    width: Geometry.settings.okCancelPrefferedButtonsWidth
                    height: Geometry.settings.okCancelPrefferedButtonsHeight
                    text: qsTr("Cancel")
                    onClicked: root.cancel()
                }
                VelButton {
                    objectName: "exportButton"
                    width: Geometry.settings.okCancelPrefferedButtonsWidth
                    height: Geometry.settings.okCancelPrefferedButtonsHeight
                    text: qsTr("Export")
                    onClicked: root.exportAndClose()
                }
            }
        }
    }
}
