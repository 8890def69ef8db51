import QtQuick
import app
import velControls

// The "Advanced" tab: the processor the corrections run on.
Column {
    id: root

    objectName: "AdvancedSettingsSection"
    spacing: Geometry.settings.propertiesSpacing
    leftPadding: Geometry.settings.headerSideMargin
    rightPadding: Geometry.settings.headerSideMargin

    LabeledSettingsItem {
        objectName: "gpuSetting"
        text: qsTr("Graphics processor:")
        comment: qsTr("Takes effect when the application starts again.")
        control: VelCheckBox {
            objectName: "gpuCheckBox"
            text: qsTr("Use the GPU")
            checked: GPUController.currentValue
            onToggled: GPUController.currentValue = checked
        }
    }

    VelHorizontalLine {
        width: root.width - root.leftPadding - root.rightPadding
        state: "settings"
    }
}
