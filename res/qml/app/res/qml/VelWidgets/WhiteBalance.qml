import QtQuick
import QtQuick.Layouts
import app

// A white balance: the picker with its radius, with which a neutral point of
// the preview is clicked, and the temperature. The controller keeps both
// values, drives the engine and records the steps.
ColumnLayout {
    id: root

    property alias controller: picker.controller
    property alias temperatureSlider: temperature

    objectName: "WhiteBalance"
    spacing: 0

    ColorPickerSlider {
        id: picker
        Layout.fillWidth: true
        radius: controller ? controller.colorPickerRadius : 0
        tooltipText: qsTr("White balance color picker")
        onChangeRadius: value => root.controller.colorPickerRadius = value
    }

    VelParameterSlider {
        id: temperature

        objectName: root.objectName + "TemperatureSlider"
        Layout.fillWidth: true
        Layout.leftMargin: Geometry.slidersSection.leftMargin
        implicitHeight: Geometry.slidersSection.labelHeight
        sliderDefaultValue: Constants.WhiteBalanceTemperatureDefault
        sliderMinValue: Constants.WhiteBalanceTemperatureMinValue
        sliderMaxValue: Constants.WhiteBalanceTemperatureMaxValue
        sliderValue: root.controller ? root.controller.temperature : 0
        sliderName: qsTr("Temperature")
        sliderUnits: "°"
        sliderToolTipText: "%1 " + qsTr("Slider")
        onChangeValue: value => root.controller.temperature = value
        onStoreHistoryCommand: root.controller.storeHistoryCommand()
    }
}
