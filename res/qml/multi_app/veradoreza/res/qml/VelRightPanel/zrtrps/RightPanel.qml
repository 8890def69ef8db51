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

        delegate: ColumnLayout {
            width: selectiveSharpeningHeader.width
            spacing: Geometry.rightSideBar.verticalSpacing

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: Geometry.rightSideBar.verticalSpacing
                Layout.preferredHeight: Geometry.filterList.defaultElementHeight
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

            ColumnLayout {
                id: controlPointsColumn
                objectName: "controlPointsColumn"
                Layout.fillWidth: true
                spacing: Geometry.rightSideBar.verticalSpacing
                visible: methodDropDown.currentIndex === 0

                VelHorizontalLine {
                    objectName: "opacityTopSeparator"
                    Layout.fillWidth: true
                    Layout.leftMargin: Geometry.rightSideBar.separatorPadding
                }

                VelSlidersList {
                    objectName: "sliderOpacityWidget"
                    Layout.fillWidth: true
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
                    Layout.fillWidth: true
                    Layout.leftMargin: Geometry.rightSideBar.separatorPadding
                }

                LocalAdustmentsSelector {
                    objectName: "localAdjustmentsSelector"
                    Layout.fillWidth: true
                }
            }

            ColorRanges {
                objectName: "colorRangesEditor"
                Layout.fillWidth: true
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
