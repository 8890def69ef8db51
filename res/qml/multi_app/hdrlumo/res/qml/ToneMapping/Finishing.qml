import QtQuick
import QtQuick.Layouts
import app
import ui.history 1.0

// The finishing of a tone-mapped image: vignette with its presets and its
// centre, graduated neutral density, and levels and curves with presets.
// An edit of any of them switches the finishing correction on.
ColumnLayout {
    id: root

    property var rightPanelScrollView: null
    property alias histogramController: curvesEditor.histogramController
    readonly property string __finishing: FilterParametersModelFinishing.modelName()

    function __register() {
        const view = root.rightPanelScrollView
        if (!view || view.trackIsObjDisplayedArr.indexOf(curvesEditor) >= 0)
            return
        view.trackIsObjDisplayedArr.push(curvesEditor)
        view.checkForObjectsOnTheScreen()
    }

    objectName: "finishingWidget"
    spacing: 0

    onRightPanelScrollViewChanged: __register()
    Component.onCompleted: __register()

    VelPanelSubSectionSwitch {
        id: vignetteSwitch
        objectName: "vignetteSwitch"
        Layout.fillWidth: true
        defaultChecked: false
        text: qsTr("Vignette")

        VelDropDownSectionList {
            objectName: "vignetteDropDown"
            width: Geometry.filterParameter.vignettePresetDropdownWidth
            model: FilterParametersModelVignettePreset
            currentIndex: FilterParametersModelVignettePreset.selectedIndex
            onActivated: (index, value, viaHover) =>
                FilterParametersControl.applyParametersPreset(index, FilterParametersModelVignettePreset.modelName(),
                                                              Command.VIGNETTE_PRESET, viaHover)
            onHoverStopped: FilterParametersControl.restoreCachedParametersPreset()
        }
    }

    VelVignetteCenterSection {
        Layout.fillWidth: true
        Layout.rightMargin: Geometry.finishingAdjustments.vignetteCenterRightMargin
        Layout.topMargin: Geometry.slidersSection.verticalSpacing
        Layout.bottomMargin: Geometry.rightSideBar.itemMarginBottom
        visible: vignetteSwitch.checked
    }

    VelSlidersList {
        objectName: "vignetteSlidersWidget"
        Layout.fillWidth: true
        visible: vignetteSwitch.checked
        slidersModel: FilterParametersModelVignetteAdj
        sliderToolTipText: qsTr("Vignette") + " %1"
        onCreateHistoryCommand: index =>
            FilterParametersControl.createParameterHistoryCommand(index, slidersModel.modelName(), Command.VIGNETTE,
                                                                  true, root.__finishing)
        onChangeSliderValue: (index, name, value) =>
            FilterParametersControl.setValue(index, value, slidersModel.modelName())
        onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
    }

    VelPanelSubSectionSwitch {
        id: gndSwitch
        objectName: "graduatedNeutralDensitySwitch"
        Layout.fillWidth: true
        defaultChecked: false
        text: qsTr("Graduated Neutral Density")
    }

    VelSlidersList {
        objectName: "graduatedNeutralDensityWidget"
        Layout.fillWidth: true
        visible: gndSwitch.checked
        slidersModel: FilterParametersModelGraduatedNeutralDensity
        onCreateHistoryCommand: index =>
            FilterParametersControl.createParameterHistoryCommand(index, slidersModel.modelName(),
                                                                  Command.FINISHING_PARAM, true, root.__finishing)
        onChangeSliderValue: (index, name, value) =>
            FilterParametersControl.setValue(index, value, slidersModel.modelName())
        onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
    }

    VelPanelSubSectionSwitch {
        id: lacSwitch
        objectName: "levelsAndCurvesSwitch"
        Layout.fillWidth: true
        defaultChecked: false
        text: qsTr("Levels & Curves")

        VelDropDownSectionList {
            objectName: "lacDropDown"
            width: Geometry.filterParameter.vignettePresetDropdownWidth
            model: FilterParametersModelLacPreset
            currentIndex: FilterParametersModelLacPreset.selectedIndex
            onActivated: (index, value, viaHover) =>
                FilterParametersControl.applyParametersPreset(index, FilterParametersModelLacPreset.modelName(),
                                                              Command.LAC_PRESET, viaHover)
            onHoverStopped: FilterParametersControl.restoreCachedParametersPreset()
        }
    }

    VelLevelAndCurves {
        id: curvesEditor

        // Whether the panel shows it now, set by the panel's scroll view.
        property bool displayed: false

        Layout.fillWidth: false
        Layout.preferredWidth: Geometry.levelAndCurvesWidget.gridWidth
        Layout.leftMargin: Geometry.levelAndCurvesWidget.curveLeftMargin
        Layout.rightMargin: Geometry.levelAndCurvesWidget.curveRightMargin
        visible: lacSwitch.checked
        lChannel: true
        onVisibleChanged: if (root.rightPanelScrollView) root.rightPanelScrollView.trackIsObjDisplayedArrChanged()
    }

    Connections {
        target: curvesEditor.lacController
        ignoreUnknownSignals: true
        function onDataUpdated() { FilterParametersControl.enableFilterIfDisabled(root.__finishing) }
    }
}
