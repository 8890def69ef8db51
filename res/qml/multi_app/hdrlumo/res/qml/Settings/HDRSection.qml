import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Group 1.0
import HostInfo 1.0
import app
import velControls

// The "HDR" tab of the preferences: how the merge options start for each
// new series and, for a catalogue host, whether the merged image goes back
// to it. "Reset" resets this tab's group only.
// The preferences window scrolls the tab, so it only tells its height.
Item {
    id: root

    readonly property var __merge: MergeParametersControl

    objectName: "HDRSection"
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Geometry.settings.headerSideMargin
        anchors.rightMargin: Geometry.settings.headerSideMargin
        spacing: Geometry.settings.propertiesSpacing

        Repeater {
            model: [
                { name: "correctionAlignment", controller: root.__merge.correctionAlignmentController,
                  label: qsTr("Alignment:"),
                  comment: qsTr("Select the alignment of images that applies when you launch the plugin") },
                { name: "ghostReduction", controller: root.__merge.ghostReductionController,
                  label: qsTr("Ghost Reduction:"),
                  comment: qsTr("Select the ghost reduction image processing that applies when you launch the plugin") },
                { name: "ghostReductionStrength", controller: root.__merge.ghostReductionStrengthController,
                  label: qsTr("Ghost Reduction Strength:"),
                  comment: qsTr("Select the ghost reduction strength of image processing that applies when you launch the plugin") },
                { name: "chromaticAberration", controller: root.__merge.chromaticAberrationController,
                  label: qsTr("Chromatic Aberration:"),
                  comment: qsTr("Select the chromatic aberration image processing that applies when you launch the plugin") }
            ]
            delegate: ColumnLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: Geometry.settings.propertiesSpacing
                LabeledCombobox {
                    objectName: modelData.name
                    Layout.fillWidth: true
                    text: modelData.label
                    comment: modelData.comment
                    commentLineHeight: Constants.settingsTextIntervalBetweenLines
                    model: modelData.controller.model
                    currentIndex: modelData.controller.currentIndex
                    onActivated: (index) => modelData.controller.currentIndex = index
                }
                VelHorizontalLine {
                    Layout.fillWidth: true
                    state: "settings"
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Geometry.settings.propertiesSpacing
            visible: AppConfig.host.type === HostInfo.Lightroom

            LabeledSettingsItem {
                objectName: "Reimportettings"
                Layout.fillWidth: true
                text: qsTr("Stacking:")
                comment: qsTr("Check to return the merged image to the host application")
                commentLeftPadding: Geometry.labeledItem.commentLeftPadding
                commentLineHeight: Constants.settingsTextIntervalBetweenLines
                control: VelCheckBox {
                    objectName: "ReimportCheckbox"
                    width: Geometry.labeledItem.commentWidth
                    sourceChecked: "qrc:/app/res/images/icon-check-photoshop-checked.svg"
                    sourceUnchecked: "qrc:/app/res/images/icon-check-photoshop-unchecked.svg"
                    checkable: false
                    checked: root.__merge.reimportHolder.currentValue
                    text: qsTr("Automatically reimport")
                    textColor: Constants.colorWhite
                    font.pixelSize: Geometry.labeledItem.labelFontSize
                    font.family: Fonts.defaultFontName
                    // Stacking needs reimporting: switching it off switches stacking off first.
                    onClicked: {
                        const reimport = !checked
                        if (!reimport)
                            root.__merge.stackHolder.currentValue = false
                        root.__merge.reimportHolder.currentValue = reimport
                    }
                }
            }
            LabeledSettingsItem {
                objectName: "StackingSettings"
                Layout.fillWidth: true
                Layout.topMargin: Geometry.settings.stackingTopShift
                comment: qsTr("Check to stack the merged image with the first image in the sequence")
                commentLeftPadding: Geometry.labeledItem.commentLeftPadding
                commentLineHeight: Constants.settingsTextIntervalBetweenLines
                enabled: root.__merge.reimportHolder.currentValue
                control: VelCheckBox {
                    objectName: "StackCheckbox"
                    width: Geometry.labeledItem.commentWidth
                    sourceChecked: "qrc:/app/res/images/icon-check-photoshop-checked.svg"
                    sourceUnchecked: "qrc:/app/res/images/icon-check-photoshop-unchecked.svg"
                    checkable: false
                    checked: root.__merge.stackHolder.currentValue
                    opacity: enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue
                    text: qsTr("Stack with first image")
                    textColor: Constants.colorWhite
                    font.pixelSize: Geometry.labeledItem.labelFontSize
                    font.family: Fonts.defaultFontName
                    onClicked: root.__merge.stackHolder.currentValue = !checked
                }
            }
            VelHorizontalLine {
                Layout.fillWidth: true
                state: "settings"
            }
        }

        LabeledSettingsItem {
            objectName: "resetSettingsButtonSettingsItem"
            Layout.fillWidth: true
            text: qsTr("Reset preferences:")
            comment: qsTr("This will reset all preferences to their default state.")
            commentLineHeight: Constants.settingsTextIntervalBetweenLines
            control: VelButton {
                objectName: "resetButton"
                state: "secondary-resizable"
                text: qsTr("Reset")
                onClicked: Settings.resetSettings(Group.Hdr)
            }
        }
    }
}
