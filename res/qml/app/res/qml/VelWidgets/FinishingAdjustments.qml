import QtQuick
import QtQml
import QtQuick.Layouts
import app
import ui.history 1.0

// The finishing of a black-and-white print: toning, vignette, burn edges and
// image borders, each folding away, most with a preset drop-down in their
// header. A change of any of them switches the whole section (the toning
// model's correction) on.
ColumnLayout {
    id: root

    readonly property string __toning: FilterParametersModelToning.modelName()
    readonly property string __nonSliders: FilterParametersModelNonSliders.modelName()
    // The border type drop-down, made in the borders header.
    property var __borderTypeBox: null
    readonly property int __borderTypeIndex: __borderTypeBox ? __borderTypeBox.currentIndex : -1
    // The border flags follow the drop-down's entry, whatever set it.
    readonly property bool bordersSlidersEnabled: __borderTypeBox !== null && __borderTypeIndex !== 0
    readonly property bool borderRandomEnabled: {
        const count = borderTypeFlags.count
        const at = __borderTypeIndex
        if (count < 1 || at < 0 || at >= count || !borderTypeFlags.objectAt(at))
            return false
        return !borderTypeFlags.objectAt(at).specialUIbehavior
    }

    readonly property var __sideWords: [qsTr("Left"), qsTr("Top"), qsTr("Right"), qsTr("Bottom")]

    function __commitVaryBorder(row, newValue) {
        FilterParametersControl.enableFilterIfDisabled(root.__toning)
        FilterParametersControl.addParameterHistoryCommand(row, Number(newValue), root.__nonSliders,
                                                           Command.FINISHING_ADJUSTMENTS)
    }

    objectName: "finishingAdjustmentsWidget"
    spacing: 0

    // Toning
    VelPanelSubSectionSwitch {
        id: toningSwitch
        objectName: "toningSwitch"
        Layout.fillWidth: true
        defaultChecked: false
        text: qsTr("Toning")

        VelDropDownSectionList {
            objectName: "dropDown"
            width: Geometry.filterParameter.toningPresetDropdownWidth
            model: FilterParametersModelToningPresets
            currentIndex: FilterParametersModelToningPresets.selectedIndex
            onActivated: (index, value, viaHover) =>
                FilterParametersControl.applyParametersPreset(index, FilterParametersModelToningPresets.modelName(),
                                                              Command.TONNING_PRESET, viaHover)
            onHoverStopped: FilterParametersControl.restoreCachedParametersPreset()
        }
    }

    VelSlidersList {
        objectName: "toningSlidersWidget"
        Layout.fillWidth: true
        Layout.bottomMargin: Geometry.rightSideBar.itemMarginBottom
        visible: toningSwitch.checked
        slidersModel: FilterParametersModelToning

        onCreateHistoryCommand: index =>
            FilterParametersControl.createParameterHistoryCommand(index, root.__toning, Command.FINISHING_ADJUSTMENTS,
                                                                  true)
        onChangeSliderValue: (index, name, value) => FilterParametersControl.setValue(index, value, root.__toning)
        onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
    }

    // Vignette
    VelPanelSubSectionSwitch {
        id: vignetteSwitch
        objectName: "vignetteSwitch"
        Layout.fillWidth: true
        defaultChecked: false
        text: qsTr("Vignette")

        VelDropDownSectionList {
            objectName: "dropDown"
            width: Geometry.filterParameter.vignettePresetDropdownWidth
            model: FilterParametersModelVignettePresets
            currentIndex: FilterParametersModelVignettePresets.selectedIndex
            onActivated: (index, value, viaHover) =>
                FilterParametersControl.applyParametersPreset(index, FilterParametersModelVignettePresets.modelName(),
                                                              Command.VIGNETTE_PRESET, viaHover)
            onHoverStopped: FilterParametersControl.restoreCachedParametersPreset()
        }
    }

    VelSlidersList {
        objectName: "vignetteSlidersWidget"
        Layout.fillWidth: true
        visible: vignetteSwitch.checked
        slidersModel: FilterParametersModelVignette
        sliderToolTipText: qsTr("Vignette %1")

        onCreateHistoryCommand: index =>
            FilterParametersControl.createParameterHistoryCommand(index, FilterParametersModelVignette.modelName(),
                                                                  Command.VIGNETTE, true, root.__toning)
        onChangeSliderValue: (index, name, value) =>
            FilterParametersControl.setValue(index, value, FilterParametersModelVignette.modelName())
        onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
    }

    VelVignetteCenterSection {
        Layout.fillWidth: true
        Layout.rightMargin: Geometry.finishingAdjustments.vignetteCenterRightMargin
        Layout.topMargin: Geometry.slidersSection.verticalSpacing
        Layout.bottomMargin: Geometry.rightSideBar.itemMarginBottom
        visible: vignetteSwitch.checked
    }

    // Burn edges
    VelPanelSubSectionSwitch {
        id: burnEdgesSwitch
        objectName: "burnEdgesSwitch"
        Layout.fillWidth: true
        defaultChecked: false
        text: qsTr("Burn Edges")

        VelDropDownSectionList {
            objectName: "dropDown"
            width: Geometry.filterParameter.burnEdgesPresetDropdownWidth
            model: FilterParametersModelBurnEdgesPresets
            currentIndex: FilterParametersModelBurnEdgesPresets.selectedIndex
            onActivated: (index, value, viaHover) =>
                FilterParametersControl.applyParametersPreset(index, FilterParametersModelBurnEdgesPresets.modelName(),
                                                              Command.BURN_EDGES_PRESET, viaHover)
            onHoverStopped: FilterParametersControl.restoreCachedParametersPreset()
        }
    }

    VelSwitchButtons {
        id: sides

        objectName: "burnEdgesButtonsWidget"
        Layout.leftMargin: Geometry.finishingAdjustments.burnEdgesSelectorMargin
        Layout.fillWidth: true
        buttonWidth: Geometry.finishingAdjustments.burnEdgesSelectButtonWidth
        buttonHeight: Geometry.finishingAdjustments.burnEdgesSelectButtonHeight
        visible: burnEdgesSwitch.checked
        currentIndex: BurnEdgesCorrectionModel.selectedSideIndex
        model: ListModel {
            id: sideModel
        }

        Component.onCompleted: {
            const images = "qrc:/app/res/images/rightPanel/filter/icon-"
            const entries = [["left", "BurnEdgesLeft", qsTr("Adjust the left edge")],
                             ["top", "BurnEdgesTop", qsTr("Adjust the top edge")],
                             ["right", "BurnEdgesRight", qsTr("Adjust the right edge")],
                             ["bottom", "BurnEdgesBottom", qsTr("Adjust the bottom edge")]]
            for (const [side, value, tip] of entries)
                sideModel.append({value: value, toolTip: tip, iconUrl: images + side + "-unactive.svg",
                                  iconUrlActive: images + side + "-active.svg"})
        }

        // The view makes its first row current when the rows arrive.
        onCountChanged: currentIndex = Qt.binding(() => BurnEdgesCorrectionModel.selectedSideIndex)
        onButtonPressed: value => BurnEdgesController.selectSide(value)
    }

    VelSlidersList {
        objectName: "burnEdgesSlidersWidget"
        Layout.fillWidth: true
        Layout.bottomMargin: Geometry.rightSideBar.itemMarginBottom
        visible: burnEdgesSwitch.checked
        slidersModel: BurnEdgesCorrectionModel
        sliderToolTipText: qsTr("Burn Edges %2 %1").arg(
                               root.__sideWords[Math.max(0, Math.min(3, BurnEdgesCorrectionModel.selectedSideIndex))])

        onCreateHistoryCommand: index =>
            FilterParametersControl.createParameterHistoryCommand(index, BurnEdgesCorrectionModel.modelName(),
                                                                  Command.FINISHING_ADJUSTMENTS, true, root.__toning)
        onChangeSliderValue: (index, name, value) =>
            FilterParametersControl.setValue(index, value, BurnEdgesCorrectionModel.modelName())
        onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
    }

    // Image borders
    VelPanelSubSectionSwitch {
        id: imageBordersSwitch
        objectName: "imageBordersSwitch"
        Layout.fillWidth: true
        defaultChecked: false
        text: qsTr("Image Borders")

        Row {
            Repeater {
                model: FilterParametersModelNonSliders

                // Found by the parameter's name: the texts are translated apart.
                delegate: Loader {
                    id: borderTypeRow

                    required property var model

                    active: model.name === "borderType"
                    sourceComponent: VelDropDownSectionList {
                        objectName: "dropDown"
                        width: Geometry.finishingAdjustments.comboWidth
                        model: BorderTypeUIModel
                        currentIndex: borderTypeRow.model.currentValue

                        onActivated: (index, value, viaHover) =>
                            FilterParametersControl.setValueByParameterName(BorderTypeUIModel.modelName(), index,
                                                                            root.__nonSliders, Command.BORDER_TYPE,
                                                                            viaHover)
                        onHoverStopped: FilterParametersControl.restoreCachedParametersPreset()
                    }
                    onLoaded: root.__borderTypeBox = item
                    Component.onDestruction: {
                        if (root.__borderTypeBox === item)
                            root.__borderTypeBox = null
                    }
                }
            }
        }
    }

    VelSlidersList {
        objectName: "imageBordersSlidersWidget"
        Layout.fillWidth: true
        visible: imageBordersSwitch.checked
        enabled: root.bordersSlidersEnabled
        opacity: enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue
        slidersModel: FilterParametersModelBorder
        sliderToolTipText: qsTr("Border %1")

        onCreateHistoryCommand: index =>
            FilterParametersControl.createParameterHistoryCommand(index, FilterParametersModelBorder.modelName(),
                                                                  Command.BORDER, true, root.__toning)
        onChangeSliderValue: (index, name, value) =>
            FilterParametersControl.setValue(index, value, FilterParametersModelBorder.modelName())
        onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
    }

    Repeater {
        model: FilterParametersModelNonSliders

        delegate: Loader {
            id: varyRow

            required property int index
            required property var model

            Layout.fillWidth: true
            Layout.preferredHeight: Geometry.finishingAdjustments.varySectionHeight
            active: model.name === "borderRandom"
            visible: active && imageBordersSwitch.checked
            sourceComponent: VelVaryBorder {
                objectName: "varyBorderWidget"
                enabled: root.borderRandomEnabled
                labelText: qsTr("Vary Border")
                value: varyRow.model.currentValue
                defaultVal: varyRow.model.defaultValue
                min: varyRow.model.minValue
                max: varyRow.model.maxValue

                onRandomize: newValue => root.__commitVaryBorder(varyRow.index, newValue)
                onEditingFinished: text => root.__commitVaryBorder(varyRow.index, text)
            }
        }
    }

    // The border types' flags, read by entry.
    Instantiator {
        id: borderTypeFlags
        model: BorderTypeUIModel
        delegate: QtObject {
            required property bool specialUIbehavior
        }
    }
}
