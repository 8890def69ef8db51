import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The "Export" tab: the format, its options and the destination of the
// quick export. The options beside a format apply only while it is chosen.
Column {
    id: root

    objectName: "QuickExportSection"
    spacing: Geometry.settings.propertiesSpacing
    leftPadding: Geometry.settings.headerSideMargin
    rightPadding: Geometry.settings.headerSideMargin

    readonly property var format: QuickExportController.exportFormat
    readonly property var destination: QuickExportController.exportDestionationOption
    readonly property var formatButtonNames: ["QuickExportSectionVelRadioButtonTIFQuality",
                                              "QuickExportSectionVelRadioButtonJPGQuality"]

    ButtonGroup { id: formatGroup }
    ButtonGroup { id: destinationGroup }

    // Row 0 is TIFF, row 1 JPEG.
    Repeater {
        model: root.format.model

        Row {
            id: formatRow

            required property int index
            required property string title
            readonly property bool chosen: root.format.currentIndex === index

            spacing: Geometry.settings.headerSideMargin

            VelRadioButton {
                objectName: root.formatButtonNames[formatRow.index] || ""
                width: Geometry.labeledItem.labelWidth
                text: formatRow.title
                checked: formatRow.chosen
                ButtonGroup.group: formatGroup
                onClicked: root.format.currentIndex = formatRow.index
            }

            Loader {
                enabled: formatRow.chosen
                opacity: enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue
                sourceComponent: formatRow.index === 0 ? tiffOptions : jpegOptions
            }
        }
    }

    VelHorizontalLine {
        width: root.width - root.leftPadding - root.rightPadding
        state: "settings"
    }

    Repeater {
        model: root.destination.model

        VelRadioButton {
            required property int index
            required property string title

            objectName: "exportDestionationOptionVelRadioButton" + index
            text: title
            checked: root.destination.currentIndex === index
            ButtonGroup.group: destinationGroup
            onClicked: root.destination.currentIndex = index
        }
    }

    LabeledFolderDialog {
        objectName: "quickExportFolderSetting"
        enabled: root.destination.currentIndex === 1
        opacity: enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue
        text: qsTr("Custom folder:")
        title: qsTr("Please choose a folder for the quick export")
        path: QuickExportController.exportPath
        onFolderSelected: (folder) => QuickExportController.exportPath = folder
    }

    Component {
        id: tiffOptions

        Column {
            spacing: Geometry.defaultSpacing

            SettingsComboBox {
                objectName: "quickExportTiffCompression"
                model: QuickExportController.tiffCompression.model
                textRole: "title"
                currentIndex: QuickExportController.tiffCompression.currentIndex
                onActivated: (index) => QuickExportController.tiffCompression.currentIndex = index
            }
            SettingsComboBox {
                objectName: "quickExportTiffSampleType"
                model: QuickExportController.tiffSampleType.model
                textRole: "title"
                currentIndex: QuickExportController.tiffSampleType.currentIndex
                onActivated: (index) => QuickExportController.tiffSampleType.currentIndex = index
            }
        }
    }

    Component {
        id: jpegOptions

        JpegQualitySlider {
            objectName: "quickExportJpegQuality"
            value: QuickExportController.jpegQualityPercentValue
            onValueEdited: (percent) => QuickExportController.jpegQualityPercentValue = percent
        }
    }
}
