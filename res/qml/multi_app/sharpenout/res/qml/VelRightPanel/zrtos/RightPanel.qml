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
        delegate: ColumnLayout {
            id: selective

            width: selectiveSharpeningHeader.width
            spacing: Geometry.rightSideBar.verticalSpacing

            RowLayout {
                objectName: "dropDownRow"
                Layout.fillWidth: true
                Layout.topMargin: Geometry.rightSideBar.verticalSpacing
                Layout.preferredHeight: Geometry.filterList.defaultElementHeight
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

            ColumnLayout {
                id: controlPointsColumn
                objectName: "conrolPointsParametersColumn"
                Layout.fillWidth: true
                spacing: Geometry.rightSideBar.verticalSpacing
                visible: methodTypeDropDown.currentIndex
                         === FilterParametersModelOutputRazodivazSharpeningMethod.defaultIndex()

                VelHorizontalLine {
                    Layout.fillWidth: true
                    Layout.leftMargin: Geometry.rightSideBar.separatorPadding
                }
                LocalAdustmentsSelector {
                    Layout.fillWidth: true
                }
            }

            ColorRanges {
                id: colorRanges
                Layout.fillWidth: true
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
