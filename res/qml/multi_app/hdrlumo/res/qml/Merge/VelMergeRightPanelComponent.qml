import QtQuick
import QtQuick.Layouts
import app
import multi_app

// One merge option of the merge settings panel: its on/off header over its
// sliders, both going to the merge options controller.
ColumnLayout {
    id: root

    property var model: undefined
    property alias sectionSwitch: sectionSwitchId
    property alias sliders: slidersId

    spacing: 0

    VelInfoSectionSwitch {
        id: sectionSwitchId
        Layout.fillWidth: true
        rowElementsSpacing: HdrGeometry.sectionSwitch.horizontalSpacing
        onEnableClicked: (enableVal) => MergeParametersControl.setCorrectionEnabled(enableVal, root.model.modelName())
    }

    VelSlidersList {
        id: slidersId
        Layout.fillWidth: true
        visible: !!root.model
        slidersModel: root.model
        onChangeSliderValue: (index, name, value) => MergeParametersControl.setValue(index, value, root.model.modelName())
    }
}
