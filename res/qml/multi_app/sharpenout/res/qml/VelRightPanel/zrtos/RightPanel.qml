import QtQuick
import QtQuick.Layouts
import app
import velControls
import ui.history 1.0

// The output-sharpening right panel: the print the image is sharpened for,
// creative sharpening, and sharpening confined to control points or colour
// ranges.
VelRightPanel {
    id: root

    additionalItemsToCollapse: [outputSharpeningAccordion, creativeSharpeningAccordion, selectiveSharpeningHeader]

    VelRightPanelAccordion {
        id: outputSharpeningAccordion
        objectName: "outputSharpeningAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        switcher: VelPanelSectionSwitch {
            objectName: "outputSharpeningSwitch"
            width: parent ? parent.width : 0
            leftPadding: Geometry.defaultPanelSwitchLeftPadding
            text: qsTr("Output Sharpening")
            showResetButton: true
            onResetClicked: {
                FilterParametersControl.resetModels([
                    FilterParametersModelOutputRazodivazDevice.modelName(),
                    FilterParametersModelAdaptiveSharpening.modelName(),
                    FilterParametersModelOutputRazodivazInkjetViewingDistance.modelName(),
                    FilterParametersModelOutputRazodivazContinuousToneViewingDistance.modelName(),
                    FilterParametersModelOutputRazodivazHalftoneViewingDistance.modelName(),
                    FilterParametersModelOutputRazodivazHybridDeviceViewingDistance.modelName(),
                    FilterParametersModelOutputRazodivazInkjetPaperType.modelName(),
                    FilterParametersModelOutputRazodivazHalftonePaperType.modelName(),
                    FilterParametersModelHalftonePrinterResolution.modelName(),
                    FilterParametersModelSharpPrintingSize.modelName()])
                InkjetPrinterResolution.reset()
                ContinuousPrinterResolution.reset()
            }
        }
        delegate: OutputSharpening {
            width: outputSharpeningAccordion.width
        }
    }

    VelRightPanelAccordion {
        id: creativeSharpeningAccordion
        objectName: "creativeSharpeningAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        switcher: VelPanelSectionSwitch {
            objectName: "creativeSharpeningSwitch"
            width: parent ? parent.width : 0
            leftPadding: Geometry.defaultPanelSwitchLeftPadding
            text: qsTr("Creative Sharpening")
            showResetButton: true
            onResetClicked: FilterParametersControl.resetModels([FilterParametersModelCreativeSharpening.modelName()])
        }
        delegate: ColumnLayout {
            width: creativeSharpeningAccordion.width
            spacing: 0

            VelSlidersList {
                objectName: "creativeSharpening"
                Layout.fillWidth: true
                slidersModel: FilterParametersModelCreativeSharpening
                onCreateHistoryCommand: (index, name, value, units) =>
                    FilterParametersControl.createParameterHistoryCommand(index,
                                                                          FilterParametersModelCreativeSharpening.modelName())
                onChangeSliderValue: (index, name, value) =>
                    FilterParametersControl.setValue(index, value, FilterParametersModelCreativeSharpening.modelName())
                onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
            }
        }
    }

    VelRightPanelAccordion {
        id: selectiveSharpeningHeader
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        enableAutoscrollToBottomSide: true
        switcher: DisplayModeSectionSwitch {
            objectName: "selectiveSharpeningSwitch"
            width: parent ? parent.width : 0
            leftPadding: Geometry.defaultPanelSwitchLeftPadding
            text: qsTr("Selective Sharpening")
            checkBox.visible: true
            checkBox.checked: FilterParametersControl.localParametersEnabled
            checkBox.onClicked: FilterParametersControl.localParametersEnabled = !FilterParametersControl.localParametersEnabled
            resetButton.visible: true
            resetButton.onClicked: {
                DisplayModeController.reset()
                OutRazodivazColorRangesController.resetModel()
                FilterParametersControl.resetModels([FilterParametersModelOutputRazodivazSharpeningMethod.modelName()])
                FilterParametersControl.localAdjustmentsController.selectAllLocalAdjustments()
                FilterParametersControl.localAdjustmentsController.removeSelectedLocalAdjustments()
            }
        }
        // Positioners, not layouts, from the section down to the local
        // adjustments: their manager comes from a loader of its own, and a
        // layout told of its height while the layouts around it are still
        // being completed keeps its old height.
        delegate: Column {
            id: selective

            width: selectiveSharpeningHeader.width
            topPadding: Geometry.rightSideBar.verticalSpacing
            spacing: Geometry.rightSideBar.verticalSpacing

            RowLayout {
                objectName: "dropDownRow"
                // As wide as its label and list, which do not stretch.
                width: Math.min(implicitWidth, selective.width)
                height: Geometry.filterList.defaultElementHeight
                spacing: Geometry.dropDownSectionList.horizontalSpacing

                SharpLabel {
                    text: qsTr("Method")
                }
                VelDropDownSectionList {
                    id: methodTypeDropDown
                    objectName: "methodTypeDropDown"
                    Layout.preferredWidth: Geometry.slidersSection.sliderWidth
                    Layout.preferredHeight: Geometry.dropDownSectionList.height
                    model: FilterParametersModelOutputRazodivazSharpeningMethod
                    currentIndex: FilterParametersModelOutputRazodivazSharpeningMethod.selectedIndex
                    // The points show on the image only for "Selective Adjustments".
                    onCurrentIndexChanged: FilterParametersControl.localAdjustmentsController
                                           .updateLocalAdjustmentsVisibleStatus(
                                               FilterParametersModelOutputRazodivazSharpeningMethod.selectedIndex === 0)
                    onActivated: (index, value, viaHover) => {
                        if (viaHover)
                            return
                        FilterParametersControl.localParametersEnabled = true
                        FilterParametersControl.applyStringModelParameters(
                            index, FilterParametersModelOutputRazodivazSharpeningMethod.modelName(), Command.NONE, false)
                    }
                }
            }

            Column {
                id: controlPointsColumn
                objectName: "conrolPointsParametersColumn"
                width: selective.width
                spacing: Geometry.rightSideBar.verticalSpacing
                visible: methodTypeDropDown.currentIndex
                         === FilterParametersModelOutputRazodivazSharpeningMethod.defaultIndex()

                VelHorizontalLine {
                    x: Geometry.rightSideBar.separatorPadding
                    width: controlPointsColumn.width - x
                }
                LocalAdustmentsSelector {
                    width: controlPointsColumn.width
                }
            }

            ColorRanges {
                id: colorRanges
                width: selective.width
                visible: !controlPointsColumn.visible
                parentScrollView: root.contentScrollView
                colorRangeModel: ColorRangesModel
                colorRangeController: OutRazodivazColorRangesController
            }

            Connections {
                target: ImageContainer
                // A grey image has no chrominance to select by, nor colours to range over.
                function onCurrentFileNameChanged() {
                    FilterParametersControl.localAdjustmentsController.localAdjustmentsModel
                        .setRemoveByCondition(ImageContainer.imageGrayScale)
                }
                function onImageLoadedChanged() {
                    ColorRangesModel.setGrayscale(ImageContainer.imageGrayScale)
                }
            }
        }
    }
}
