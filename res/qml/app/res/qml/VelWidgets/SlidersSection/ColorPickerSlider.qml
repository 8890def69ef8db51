import QtQuick
import QtQuick.Layouts
import app

// The picker tool row of the colour editors: a dropper that arms the
// editor's picker on the preview and the picker's radius in pixels.
RowLayout {
    id: root

    property var controller
    property alias minRadius: radiusSlider.sliderMinValue
    property alias maxRadius: radiusSlider.sliderMaxValue
    property alias radius: radiusSlider.sliderValue
    property alias tooltipText: dropper.tooltipText
    property alias active: dropper.checked

    signal changeRadius(int radius)
    // Offered to the users; radius changes are no history steps.
    signal storeHistoryCommand()

    function __arm() {
        previewSection.controller = root.controller
    }

    spacing: 0

    ColorPickerButton {
        id: dropper

        objectName: "ColorPickerDropper"
        Layout.leftMargin: Geometry.sectionSwitch.contentLeftPadding
        checked: root.controller ? root.controller.active : false
        onClicked: root.__arm()
    }

    VelParameterSlider {
        id: radiusSlider

        objectName: "ColorPickerRadiusSlider"
        Layout.fillWidth: true
        // The row runs to the panel's edge, under its scroll bar: the units
        // stay left of the bar, and the slider gives up the room it lacks.
        Layout.rightMargin: Geometry.scrollBarRoom
        implicitHeight: Geometry.slidersSection.labelHeight
        sliderMinValue: Constants.defaultMinRadius
        sliderMaxValue: Constants.defaultMaxRadius
        sliderNeutralValue: sliderMinValue
        sliderName: qsTr("Radius")
        labelWidth: Geometry.slidersSection.colorPickerlabelWidth
        sliderWidth: Math.max(0, Math.min(Geometry.slidersSection.sliderWidth,
                                          width - Geometry.slidersSection.colorPickerlabelWidth
                                          - Geometry.slidersSection.verticalSpacing - Geometry.slidersTextInput.width))
        sliderUnits: qsTr("px")
        sliderToolTipText: qsTr("%1 Slider")

        onElemActivated: root.__arm()
        onActiveFocusChanged: if (activeFocus) root.__arm()
        onChangeValue: value => root.changeRadius(Math.trunc(value))
        // The double-click default is the radius the editor started with.
        Component.onCompleted: sliderDefaultValue = sliderValue
    }
}
