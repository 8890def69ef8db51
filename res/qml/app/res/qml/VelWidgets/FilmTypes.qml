import QtQuick
import QtQuick.Layouts
import app
import ui.history 1.0

// The film of a black-and-white conversion: a film preset, then the film's
// own grain, its colour sensitivity and its tone curve, each folding away.
// Every change switches the film section (the grain model's correction) on.
ColumnLayout {
    id: root

    property var rightPanelScrollView: null
    property var histogramController: null
    readonly property alias curves: curvesEditor

    objectName: "filmTypesWidget"
    spacing: 0

    VelDropDownSectionList {
        id: presets

        objectName: "dropDown"
        Layout.fillWidth: true
        Layout.leftMargin: Geometry.filmTypes.dropDownSideMargin
        Layout.rightMargin: Geometry.filmTypes.dropDownSideMargin
        Layout.preferredHeight: Geometry.dropDownSectionList.height
        Layout.bottomMargin: Geometry.filmTypes.presetsBottomMargin
        model: FilterParametersModelFilmTypesPresets
        currentIndex: FilterParametersModelFilmTypesPresets.selectedIndex

        onActivated: (index, value, viaHover) =>
            FilterParametersControl.applyParametersPreset(index, FilterParametersModelFilmTypesPresets.modelName(),
                                                          Command.FILM_TYPES_PRESET, viaHover)
        onHoverStopped: FilterParametersControl.restoreCachedParametersPreset()
    }

    VelHorizontalLine {
        Layout.preferredWidth: Geometry.rightSideBar.separatorWidth
        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
    }

    VelPanelSubSectionSwitch {
        id: grainSwitch
        objectName: "grainSwitch"
        Layout.fillWidth: true
        text: qsTr("Original Grain")
    }

    VelSlidersList {
        objectName: "grainWidget"
        Layout.fillWidth: true
        Layout.bottomMargin: Geometry.rightSideBar.itemMarginBottom
        visible: grainSwitch.checked
        slidersModel: FilterParametersModelGrain

        onCreateHistoryCommand: index =>
            FilterParametersControl.createParameterHistoryCommand(index, FilterParametersModelGrain.modelName(),
                                                                  Command.FILM_TYPES, true)
        onChangeSliderValue: (index, name, value) =>
            FilterParametersControl.setValue(index, value, FilterParametersModelGrain.modelName())
        onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
    }

    VelHorizontalLine {
        Layout.preferredWidth: Geometry.rightSideBar.separatorWidth
        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
    }

    VelPanelSubSectionSwitch {
        id: sensitivitySwitch
        objectName: "sensitivitySwitch"
        Layout.fillWidth: true
        text: qsTr("Sensitivity")
    }

    VelSlidersList {
        objectName: "sensitivityWidget"
        Layout.fillWidth: true
        Layout.bottomMargin: Geometry.rightSideBar.itemMarginBottom
        visible: sensitivitySwitch.checked
        slidersModel: FilterParametersModelSensitivity
        sliderToolTipText: qsTr("Film Sensitivity %1")

        onCreateHistoryCommand: index =>
            FilterParametersControl.createParameterHistoryCommand(index, FilterParametersModelSensitivity.modelName(),
                                                                  Command.FILM_SENSITIVITY, true,
                                                                  FilterParametersModelGrain.modelName())
        onChangeSliderValue: (index, name, value) =>
            FilterParametersControl.setValue(index, value, FilterParametersModelSensitivity.modelName())
        onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
    }

    VelHorizontalLine {
        Layout.preferredWidth: Geometry.rightSideBar.separatorWidth
        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
    }

    VelPanelSubSectionSwitch {
        id: levelsAndCurvesSwitch
        objectName: "levelsAndCurvesSwitch"
        Layout.fillWidth: true
        text: qsTr("Levels & Curves")
    }

    // The curves editor with the window's own controller and model, its
    // channel fixed to the composite curve. It is one of the panel's tracked
    // histogram views.
    VelLevelAndCurves {
        id: curvesEditor

        property bool displayed: false

        Layout.fillWidth: false
        Layout.preferredWidth: Geometry.levelAndCurvesWidget.gridWidth
        Layout.leftMargin: Geometry.levelAndCurvesWidget.curveLeftMargin
        Layout.rightMargin: Geometry.levelAndCurvesWidget.curveRightMargin
        visible: levelsAndCurvesSwitch.checked
        visibleButtons: false
        histogramController: root.histogramController

        onVisibleChanged: {
            if (root.rightPanelScrollView)
                root.rightPanelScrollView.trackIsObjDisplayedArrChanged()
        }
    }

    function __register() {
        const view = root.rightPanelScrollView
        if (!view || view.trackIsObjDisplayedArr.indexOf(curvesEditor) >= 0)
            return
        view.trackIsObjDisplayedArr.push(curvesEditor)
        view.checkForObjectsOnTheScreen()
    }

    onRightPanelScrollViewChanged: __register()
    Component.onCompleted: __register()

    Connections {
        target: curvesEditor.lacController
        ignoreUnknownSignals: true
        function onDataUpdated() {
            FilterParametersControl.enableFilterIfDisabled(FilterParametersModelGrain.modelName())
        }
    }
}
