import QtQuick
import app

// The white-balance items of a stacked filter, each driven by its own
// controller. A change of an item makes its filter the active one and
// switches it on; undo and redo load the controller without announcing a
// change, so they switch nothing and the redo steps stay.
FilterList {
    id: root

    objectName: "WhiteBalance" + filterIndex + sectionIndex

    delegate: WhiteBalance {
        id: editor

        required property var wbController
        required property int tempSliderDefaultValue
        required property int tempSliderMinValue
        required property int tempSliderMaxValue
        required property string tempSliderUnits

        objectName: root.objectName
        anchors.left: parent ? parent.left : undefined
        anchors.right: parent ? parent.right : undefined
        controller: wbController
        temperatureSlider.sliderDefaultValue: tempSliderDefaultValue
        temperatureSlider.sliderMinValue: tempSliderMinValue
        temperatureSlider.sliderMaxValue: tempSliderMaxValue
        temperatureSlider.sliderUnits: tempSliderUnits

        Connections {
            target: editor.wbController
            function onDataChanged() {
                DynamicFiltersListController.setActiveFilterIndex(root.filterIndex)
                FilterParametersControl.enableDynamicFilterIfDisabled(root.filterIndex)
            }
        }
    }
}
