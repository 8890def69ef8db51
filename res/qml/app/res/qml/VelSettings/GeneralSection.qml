import QtQuick
import HostInfo 1.0
import app
import velControls

// The "General" tab: the language and the options of an ordinary save.
Column {
    id: root

    objectName: "GeneralSection"
    spacing: Geometry.settings.propertiesSpacing
    leftPadding: Geometry.settings.headerSideMargin
    rightPadding: Geometry.settings.headerSideMargin

    // A Photoshop host takes no TIFF choices.
    readonly property bool tiffChoices: AppConfig.host.type !== HostInfo.Photoshop

    LabeledCombobox {
        objectName: "languageSetting"
        text: qsTr("Language:")
        model: Settings.languageController.model
        currentIndex: Settings.languageController.currentIndex
        onActivated: (index) => Settings.languageController.currentIndex = index
    }

    VelHorizontalLine {
        width: root.width - root.leftPadding - root.rightPadding
        state: "settings"
    }

    LabeledCombobox {
        objectName: "tiffCompressionSetting"
        visible: root.tiffChoices
        text: qsTr("TIFF Compression:")
        model: ImageOptions.tiffCompression.model
        currentIndex: ImageOptions.tiffCompression.currentIndex
        onActivated: (index) => ImageOptions.tiffCompression.currentIndex = index
    }

    LabeledCombobox {
        objectName: "tiffTypeSetting"
        visible: root.tiffChoices
        text: qsTr("TIFF Save Type:")
        model: ImageOptions.tiffType.model
        currentIndex: ImageOptions.tiffType.currentIndex
        onActivated: (index) => ImageOptions.tiffType.currentIndex = index
    }

    VelHorizontalLine {
        visible: root.tiffChoices
        width: root.width - root.leftPadding - root.rightPadding
        state: "settings"
    }

    LabeledSettingsItem {
        objectName: "jpegQualitySetting"
        text: qsTr("JPEG Quality:")
        control: JpegQualitySlider {
            value: ImageOptions.jpegQualityPercentValue
            onValueEdited: (percent) => ImageOptions.jpegQualityPercentValue = percent
        }
    }

    VelHorizontalLine {
        width: root.width - root.leftPadding - root.rightPadding
        state: "settings"
    }
}
