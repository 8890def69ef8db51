import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls
import Group 1.0

// The "Sharp" tab of the preferences: measurement units, inks, the neutral
// setting of new local adjustments and the print-size sliders.
Flickable {
    id: root

    objectName: "OutSharpSection"
    clip: true
    contentHeight: column.implicitHeight
    // The preferences window lays the tab out by its implicit height and
    // scrolls it: without one the tab would be made 0 high.
    implicitHeight: contentHeight

    ScrollBar.vertical: VelScrollBar {
        objectName: "PreferencesScrollBar"
        height: root.height
        anchors.right: root.right
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Geometry.settings.headerSideMargin
        anchors.rightMargin: Geometry.settings.headerSideMargin
        spacing: Geometry.settings.propertiesSpacing

        LabeledCombobox {
            objectName: "measurementUnits"
            text: qsTr("Default Measurement Unit")
            comment: qsTr("Select the default units of measurement")
            commentLineHeight: Constants.settingsTextIntervalBetweenLines
            model: OutSharpMeasurementUnitsController.settingsController.model
            currentIndex: OutSharpMeasurementUnitsController.settingsController.currentIndex
            onActivated: index => OutSharpMeasurementUnitsController.settingsController.currentIndex = index
        }
        LabeledCombobox {
            objectName: "numberOfInks"
            text: qsTr("Number of Inks Used")
            comment: qsTr("Select the number of inks used in your printing device to adapt the algorithms for more qualified printing")
            commentLineHeight: Constants.settingsTextIntervalBetweenLines
            model: OutSharpSettingsController.correctionInksNumberController.model
            currentIndex: OutSharpSettingsController.correctionInksNumberController.currentIndex
            onActivated: index => OutSharpSettingsController.correctionInksNumberController.currentIndex = index
        }
        LabeledCombobox {
            objectName: "controlPointSetting"
            text: qsTr("Default Local Adjustments Settings:")
            comment: qsTr("Select the neutral setting for local adjustments or use the settings created with Creative Sharpening filter.")
            model: DefaultLocalAdjustmentSettingsController.model
            currentIndex: DefaultLocalAdjustmentSettingsController.currentIndex
            onActivated: index => DefaultLocalAdjustmentSettingsController.currentIndex = index
        }
        LabeledCombobox {
            objectName: "imageSizeSlidersSetting"
            text: qsTr("Image Size Sliders:")
            comment: qsTr("Select the option whether to display or not sliders of width and height.")
            model: DisplayImageSizeSlidersSettingsController.model
            currentIndex: DisplayImageSizeSlidersSettingsController.currentIndex
            onActivated: index => DisplayImageSizeSlidersSettingsController.currentIndex = index
        }

        VelHorizontalLine {
            Layout.fillWidth: true
            state: "settings"
        }

        LabeledSettingsItem {
            objectName: "resetSettingsButtonSettingsItem"
            text: qsTr("Reset preferences:")
            comment: qsTr("This will reset all preferences to their default state.")
            commentLineHeight: Constants.settingsTextIntervalBetweenLines
            control: VelButton {
                objectName: "resetButton"
                state: "secondary-resizable"
                text: qsTr("Reset")
                onClicked: Settings.resetSettings(Group.OutSharp)
            }
        }
    }
}
