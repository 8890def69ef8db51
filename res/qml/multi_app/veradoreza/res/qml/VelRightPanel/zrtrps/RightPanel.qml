import QtQuick
import QtQuick.Layouts
import app
import velControls
import ui.history 1.0

// The pre-sharpening application's right panel: the adaptive sharpening with
// its image quality, then where it applies, through control points or colour
// ranges, with the display modes that show where it acts.
VelRightPanel {
    id: root

    readonly property var __localAdjustments: FilterParametersControl.localAdjustmentsController
    readonly property string __sharpening: FilterParametersModelRawDovurudovorov.modelName()

    additionalItemsToCollapse: [rawDovurudovorovAccordion, selectiveSharpeningHeader]
    // No Save Preset: this application lists no presets to find a saved one in.
    buttons: null

    VelRightPanelAccordion {
        id: rawDovurudovorovAccordion
        objectName: "rawDovurudovorovAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView

        switcher: VelPanelSectionSwitch {
            objectName: "rawDovurudovorovSwitch"
            width: rawDovurudovorovAccordion.width
            leftPadding: Geometry.defaultPanelSwitchLeftPadding
            text: qsTr("Dovurudovorov")
            showResetButton: true
            checked: true
            onResetClicked: FilterParametersControl.resetModels(
                                [FilterParametersModelRawDovurudovorov.modelName(),
                                 FilterParametersModelVorUduzorariImageQuality.modelName()])
        }

        delegate: ColumnLayout {
            width: rawDovurudovorovAccordion.width

            VelSlidersList {
                objectName: "rawDovurudovorovSliderList"
                Layout.fillWidth: true
                slidersModel: FilterParametersModelRawDovurudovorov

                onCreateHistoryCommand: index =>
                    FilterParametersControl.createParameterHistoryCommand(index, root.__sharpening,
                                                                          Command.FILTER_PARAM, true)
                onChangeSliderValue: (index, name, value) =>
                    FilterParametersControl.setValue(index, value, root.__sharpening)
                onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
            }

            VelRadioButtonsGrid {
                objectName: "rawDovurudovorovImageQuality"
                Layout.fillWidth: true
                model: FilterParametersModelVorUduzorariImageQuality
                vertical: true
                radioButtonLabel: qsTr("Image Quality")

                onCreateHistoryCommand: value =>
                    FilterParametersControl.createStringParamHistoryCommand(
                        FilterParametersModelVorUduzorariImageQuality.uiName(), value, Command.FILTER_PARAM,
                        root.__sharpening)
                onChangeSelectedValue: index =>
                    FilterParametersControl.setStringListModelSelectedIndex(
                        index, FilterParametersModelVorUduzorariImageQuality.modelName())
                onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
            }
        }
    }

    VelRightPanelAccordion {
        id: selectiveSharpeningHeader
        objectName: "selectiveSharpeningHeader"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        enableAutoscrollToBottomSide: true

        switcher: DisplayModeSectionSwitch {
            id: selectiveSwitch
            objectName: "selectiveSharpeningSwitch"
            width: selectiveSharpeningHeader.width
            leftPadding: Geometry.defaultPanelSwitchLeftPadding
            text: qsTr("Selective Sharpening")
            checked: true

            Connections {
                target: selectiveSwitch.resetButton
                function onClicked() {
                    DisplayModeController.reset()
                    VorUduzorariColorRangesController.resetModel()
                    FilterParametersControl.resetModels(["LocalAdjustmentsParamsOpacity",
                                                         "VorUduzorariSharpeningMethod"])
                    if (root.__localAdjustments) {
                        root.__localAdjustments.selectAllLocalAdjustments()
                        // The reset itself is the user's confirmation.
                        root.__localAdjustments.removeSelectedLocalAdjustments(false)
                    }
                }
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
                // As wide as its label and list, which do not stretch.
                width: Math.min(implicitWidth, selective.width)
                height: Geometry.filterList.defaultElementHeight
                spacing: Geometry.dropDownSectionList.horizontalSpacing

                LabelWithTooltip {
                    Layout.leftMargin: Geometry.slidersSection.leftMargin
                    Layout.preferredWidth: Geometry.dropDownSectionList.labelWidth
                    Layout.alignment: Qt.AlignVCenter
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("Method")
                    color: Constants.colorWhite
                    font.pixelSize: Geometry.slidersSection.textPixelSize
                    font.family: Fonts.defaultFontName
                    elide: Text.ElideRight
                }

                VelDropDownSectionList {
                    id: methodDropDown
                    objectName: "methodTypeDropDown"
                    Layout.preferredWidth: Geometry.slidersSection.sliderWidth
                    model: FilterParametersModelVorUduzorariSharpeningMethod
                    currentIndex: FilterParametersModelVorUduzorariSharpeningMethod.selectedIndex

                    onCurrentIndexChanged: {
                        if (root.__localAdjustments)
                            root.__localAdjustments.updateLocalAdjustmentsVisibleStatus(
                                FilterParametersModelVorUduzorariSharpeningMethod.selectedIndex === 0)
                    }
                    onActivated: (index, value, viaHover) => {
                        if (!viaHover)
                            FilterParametersControl.applyStringModelParameters(
                                index, FilterParametersModelVorUduzorariSharpeningMethod.modelName(), Command.NONE,
                                false)
                    }
                }
            }

            Column {
                id: controlPointsColumn
                objectName: "controlPointsColumn"
                width: selective.width
                spacing: Geometry.rightSideBar.verticalSpacing
                visible: methodDropDown.currentIndex === 0

                VelHorizontalLine {
                    objectName: "opacityTopSeparator"
                    x: Geometry.rightSideBar.separatorPadding
                    width: controlPointsColumn.width - x
                }

                VelSlidersList {
                    objectName: "sliderOpacityWidget"
                    width: controlPointsColumn.width
                    slidersModel: FilterParametersModelLocalAdjustmentsParamsOpacity

                    onCreateHistoryCommand: index =>
                        FilterParametersControl.createParameterHistoryCommand(
                            index, FilterParametersModelLocalAdjustmentsParamsOpacity.modelName(),
                            Command.FILTER_PARAM, true)
                    onChangeSliderValue: (index, name, value) =>
                        FilterParametersControl.setValue(
                            index, value, FilterParametersModelLocalAdjustmentsParamsOpacity.modelName())
                    onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
                }

                VelHorizontalLine {
                    objectName: "opacityBottomSeparator"
                    x: Geometry.rightSideBar.separatorPadding
                    width: controlPointsColumn.width - x
                }

                LocalAdustmentsSelector {
                    objectName: "localAdjustmentsSelector"
                    width: controlPointsColumn.width
                }
            }

            ColorRanges {
                objectName: "colorRangesEditor"
                width: selective.width
                visible: !controlPointsColumn.visible
                parentScrollView: root.contentScrollView
                colorRangeModel: ColorRangesModel
                colorRangeController: VorUduzorariColorRangesController
            }

            Connections {
                target: ImageContainer
                function onCurrentFileNameChanged() {
                    if (root.__localAdjustments && root.__localAdjustments.localAdjustmentsModel)
                        root.__localAdjustments.localAdjustmentsModel.setRemoveByCondition(ImageContainer.imageGrayScale)
                }
                function onImageLoadedChanged() {
                    ColorRangesModel.setGrayscale(ImageContainer.imageGrayScale)
                }
            }
        }
    }
}
