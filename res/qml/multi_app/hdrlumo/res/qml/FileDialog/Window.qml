import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Dialogs
import app
import velControls
import multi_app

// The source file window of a merge started by the host: the host's
// documents and the files the user adds, each to be picked; "Merge" has the
// host convert the picked ones to TIFF copies and opens those as brackets.
ApplicationWindow {
    id: window

    readonly property var appWindow: window
    readonly property bool macStyle: Qt.platform.os === "osx"

    // The host converts on a worker of the host control: the window keeps
    // responding, "Merge" waits for the answer (or its deadline).
    function doMerge() {
        const filesToConvert = FileDialogController.getSelectedAndNotConvertedFiles()
        HostAppControl.requestTIFFConversion(filesToConvert)
    }

    function mergeConverted(conversionResults) {
        // A failed file is deselected and locked; the next "Merge" opens the rest.
        if (FileDialogController.updateFileListWithAConversionResults(conversionResults)) {
            const readyToOpenFiles = FileDialogController.getAllSelectedAndConvertedFilesPaths()
            UIController.openImages(readyToOpenFiles)
        }
    }

    title: qsTr("Select source files")
    modality: Qt.ApplicationModal
    flags: macStyle ? Qt.FramelessWindowHint | Qt.WindowFullscreenButtonHint : Qt.FramelessWindowHint | Qt.Window
    color: Constants.colorBlack
    width: Geometry.psFileDialog.width
    height: Geometry.psFileDialog.height

    onClosing: console.info("closing dialog window requested")

    ColumnLayout {
        anchors.fill: parent
        spacing: Geometry.psFileDialog.verticalSpacing

        VelTitleBar {
            Layout.fillWidth: true
            title: window.title
            parentWindow: window
            showButtons: false
            onCloseButtonClicked: window.close()
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Geometry.psFileDialog.messageLeftMargin
            Layout.topMargin: Geometry.psFileDialog.messageTopMargin
            Layout.rightMargin: Geometry.psFileDialog.buttonsRightMargin

            Text {
                objectName: "fileDialogText"
                Layout.fillWidth: true
                Layout.rightMargin: Geometry.psFileDialog.messageRightMargin
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Geometry.psFileDialog.messageFontSize
                font.family: Fonts.defaultFontName
                color: Constants.colorWhite
                textFormat: Text.PlainText
                // Taken once: the count of the documents the host handed over.
                Component.onCompleted: text = qsTr("%1 images currently opened in Photoshop")
                                                  .arg(FileDialogController.filesCount())
            }
            VelButton {
                objectName: "addFilesButton"
                state: "secondary"
                text: qsTr("Add Files")
                Layout.minimumWidth: Geometry.settings.okCancelPrefferedButtonsWidth
                Layout.preferredHeight: Geometry.settings.okCancelPrefferedButtonsHeight
                onClicked: {
                    fileDialog.nameFilters = [qsTr("All files (*.*)"), qsTr("JPEG files (*.jpg *.jpeg)"),
                                              qsTr("TIFF files (*.tif *.tiff)")]
                    fileDialog.currentFolder = Settings.toFolderUrl(Settings.lastLoadDialogPath)
                    fileDialog.fileMode = FileDialog.OpenFiles
                    fileDialog.title = qsTr("Please choose an images")
                    fileDialog.open()
                }
            }
        }

        VelCheckBox {
            objectName: "selectAllCheckBox"
            Layout.topMargin: Geometry.psFileDialog.checkBoxTopMargin
            Layout.leftMargin: Geometry.psFileDialog.checkBoxLeftMargin
            Layout.preferredHeight: Geometry.defaultCheckBoxSize
            indicatorSize: Geometry.defaultCheckBoxSize
            hoverEnabled: false
            checkable: false
            checked: FileDialogController.allSelectedState
            text: qsTr("Select All")
            font.pixelSize: Geometry.velPopup.checkboxTextFontSize
            onClicked: FileDialogController.allSelectedState = !FileDialogController.allSelectedState
        }

        Rectangle {
            Layout.leftMargin: Geometry.psFileDialog.backgroundLeftMargin
            Layout.preferredWidth: Geometry.psFileDialog.backgroundWidth
            Layout.fillHeight: true
            color: Constants.colorEerieBlack
            border.color: Constants.colorMediumGrey
            radius: Geometry.psFileDialog.backgroundRadius

            ListView {
                id: filesList
                objectName: "filesList"
                anchors.fill: parent
                anchors.leftMargin: Geometry.psFileDialog.delegateLeftMargin
                anchors.topMargin: 7
                anchors.bottomMargin: 7
                spacing: 8
                clip: true
                model: FileDialogModel
                delegate: ListDelegate {
                    required property int index
                    required property string fileName
                    required property string filePath
                    required property bool fileSelected
                    required property bool filePSDoc
                    required property bool fileErrorDuringPreparation
                    required property string fileErrorDuringPreparationText
                    objectName: "fileRow" + index
                    width: filesList.width
                    height: Geometry.psFileDialog.delegateHeight
                    elementIndex: index
                    imageFileName: fileName
                    imageFilePath: filePath
                    psDoc: filePSDoc
                    errorDuringPreparation: fileErrorDuringPreparation
                    errorDuringPreparationText: fileErrorDuringPreparationText
                    checked: fileSelected
                }
                ScrollBar.vertical: VelScrollBar {
                    objectName: "filesListScrollBar"
                    visible: filesList.contentHeight > filesList.height
                }
            }
        }

        RowLayout {
            visible: HostAppControl.usePSSmartObjectAvailable
            Layout.leftMargin: Geometry.psFileDialog.checkBoxLeftMargin
            VelCheckBox {
                objectName: "mergeAsSmartObjectCheckbox"
                indicatorSize: Geometry.defaultCheckBoxSize
                hoverEnabled: false
                checked: HostAppControl.usePSSmartObject
                text: qsTr("Merge as a Photoshop Smart Object")
                font.pixelSize: Geometry.velPopup.checkboxTextFontSize
                onCheckedChanged: HostAppControl.usePSSmartObject = checked
            }
            HelpLinkButton {
                Layout.preferredWidth: Geometry.mainWindow.helpIconSize
                Layout.preferredHeight: Geometry.mainWindow.helpIconSize
                url: UrlGenerator.helpLinks.userGuideLink
            }
        }

        ButtonsRow {
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: 20
            Layout.topMargin: Geometry.psFileDialog.buttonsTopMargin
            Layout.bottomMargin: Geometry.psFileDialog.buttonsBottomMargin
            onDoMerge: window.doMerge()
            onDoClose: HostAppControl.close()
        }
    }

    VelPopupWindow {
        maximumHeight: window.height / 2
        transientParent: HostAppControl.appWindowVisible ? window : null
        visible: !SplashController.isSplashScreenVisible && !(typeof IavIpc !== "undefined" && IavIpc.visible)
        onActiveChanged: TextEditStateContoller.setEditorActive(this, active)
    }

    Connections {
        target: UIController
        function onCloseHDRFileDialog() { window.close() }
    }

    Connections {
        target: HostAppControl
        function onTiffConversionFinished(results) { window.mergeConverted(results) }
    }

    VelFileDialog {
        id: fileDialog
        objectName: "FileDialog"
        listMode: true
        onAccepted: {
            console.info("adding files: " + selectedFiles)
            FileDialogController.addFiles(selectedFiles)
        }
    }
}
