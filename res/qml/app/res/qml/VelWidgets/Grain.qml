import QtQuick
import QtQuick.Layouts
import app
import ui.history 1.0

// The branded film grain: a grain type, then its sliders; a change switches
// the grain section on.
ColumnLayout {
    id: root

    objectName: "realGrainWidget"
    spacing: 0

    VelDropDownSectionList {
        objectName: "dropDown"
        Layout.leftMargin: Geometry.filterParameter.grainDropdownLeftMargin
        Layout.preferredHeight: Geometry.dropDownSectionList.height
        Layout.preferredWidth: Geometry.filterParameter.grainTypeDropdownWidth
        model: FilterParametersModelGrainType
        currentIndex: FilterParametersModelGrainType.selectedIndex

        onActivated: (index, value, viaHover) =>
            FilterParametersControl.applyStringModelParameters(index, FilterParametersModelGrainType.modelName(),
                                                               Command.GRAIN_TYPE, viaHover)
        onHoverStopped: FilterParametersControl.restoreCachedParametersPreset()
    }

    VelSlidersList {
        objectName: "realGrainSlidersWidget"
        Layout.fillWidth: true
        Layout.bottomMargin: Geometry.rightSideBar.itemMarginBottom
        slidersModel: FilterParametersModelRealGrain

        onCreateHistoryCommand: index =>
            FilterParametersControl.createParameterHistoryCommand(index, FilterParametersModelRealGrain.modelName(),
                                                                  Command.GRAIN_PARAM, true)
        onChangeSliderValue: (index, name, value) =>
            FilterParametersControl.setValue(index, value, FilterParametersModelRealGrain.modelName())
        onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
    }
}
