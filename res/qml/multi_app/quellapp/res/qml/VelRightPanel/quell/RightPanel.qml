import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PromptState 1.0
import QuellActiveFilter 1.0
import app
import velControls
import ui.history 1.0
import multi_app

// The noise-reduction right panel: measuring the noise, reducing it (by
// local adjustments or by colour ranges, with edge preservation), JPEG
// artifact reduction and debanding; the footer saves the profile.
VelRightPanel {
    id: root

    readonly property bool profileExists: NoiseMeasureController.promptState !== PromptState.EMPTY
                                          && NoiseMeasureController.promptState !== PromptState.EMPTY_MODIFIED

    additionalItemsToCollapse: [measureAccordion, reduceNoiseAccordion, debandingAccordion]
    buttons: SaveProfileSection {}

    ActiveFilterWrapper {
        id: measureWrapper
        quellFilterType: QuellActiveFilter.MEASURE

        VelRightPanelAccordion {
            id: measureAccordion
            objectName: "measureAccordion"
            Layout.fillWidth: true
            scrollView: root.contentScrollView
            switcher: VelPanelSectionSwitch {
                objectName: "measureNoiseSwitch"
                width: parent ? parent.width : 0
                text: qsTr("Measure Image Noise")
                highlighted: measureWrapper.filterActive
                showResetButton: true
                showHandleIcon: true
                handleIconWidth: QuellGeometry.noiseMeasurement.iconSize
                handleIconHeight: QuellGeometry.noiseMeasurement.iconSize
                handleIconSource: "qrc:/multi_app/res/images/icon-quell-1.svg"
                onResetClicked: {
                    NoiseMeasureController.reset()
                    FilterParametersControl.reset()
                    DisplayModeController.reset()
                }
            }
            delegate: ColumnLayout {
                id: measure

                width: measureAccordion.width
                spacing: Geometry.rightSideBar.verticalSpacing
                state: {
                    switch (NoiseMeasureController.promptState) {
                    case PromptState.EMPTY: return "initial"
                    case PromptState.EMPTY_MODIFIED: return "empty_modified"
                    case PromptState.AUTOMATIC: return "automatic"
                    case PromptState.MANUAL: return "manual"
                    case PromptState.MEASURED_MODIFIED: return "restoring"
                    case PromptState.FILE: return "file"
                    case PromptState.LAST_USED: return "lastUsed"
                    case PromptState.BYTE: return "byte"
                    }
                    return ""
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: Geometry.filterParameter.dropdownLeftMargin
                    Layout.rightMargin: Geometry.filterParameter.dropdownRightMargin
                    Layout.topMargin: Geometry.rightSideBar.verticalSpacing
                    Layout.preferredHeight: Geometry.filterList.defaultElementHeight
                    spacing: Geometry.slidersSection.verticalSpacing

                    LabelWithTooltip {
                        Layout.preferredWidth: Geometry.slidersSection.labelWidth
                        horizontalAlignment: Text.AlignRight
                        verticalAlignment: Text.AlignVCenter
                        color: Constants.colorWhite
                        font.family: Fonts.defaultFontName
                        font.pixelSize: Geometry.slidersSection.textPixelSize
                        elide: Text.ElideRight
                        text: qsTr("Measure Noise")
                    }
                    VelDropDownSectionList {
                        objectName: "measureMethodDropDown"
                        Layout.preferredWidth: Geometry.slidersSection.sliderWidth
                        Layout.preferredHeight: Geometry.dropDownSectionList.height
                        Layout.leftMargin: 4
                        model: NoiseMeasureMethodModel
                        currentIndex: NoiseMeasureMethodModel.selectedIndex
                        onActivated: (index, value, viaHover) => {
                            if (!viaHover)
                                NoiseMeasureController.setAutoMeasureMode(index)
                        }
                    }
                }

                RowLayout {
                    objectName: "manualMeasureRow"
                    visible: NoiseMeasureMethodModel.selectedIndex === 1
                    Layout.fillWidth: true
                    Layout.leftMargin: Geometry.filterParameter.dropdownLeftMargin
                    Layout.rightMargin: Geometry.filterParameter.dropdownRightMargin
                    Layout.preferredHeight: Geometry.filterList.defaultElementHeight
                    spacing: Geometry.slidersSection.verticalSpacing

                    LabelWithTooltip {
                        Layout.preferredWidth: Geometry.slidersSection.labelWidth
                        horizontalAlignment: Text.AlignRight
                        verticalAlignment: Text.AlignVCenter
                        color: Constants.colorLightGrey
                        font.family: Fonts.defaultFontName
                        font.pixelSize: Geometry.slidersSection.textPixelSize
                        elide: Text.ElideRight
                        text: qsTr("Select areas")
                    }
                    Item { Layout.fillWidth: true }
                    VelButton {
                        objectName: "selectAreasButton"
                        state: "tools"
                        text: qsTr("Select")
                        icon.source: "qrc:/multi_app/res/images/general-small-icons-zone.svg"
                        icon.height: QuellGeometry.manualNoiseMeasurement.iconSize
                        iconTextSpacing: QuellGeometry.manualNoiseMeasurement.buttonSpacing
                        Layout.minimumWidth: QuellGeometry.manualNoiseMeasurement.buttonWidth
                        Layout.preferredHeight: QuellGeometry.manualNoiseMeasurement.buttonHeight
                        Layout.alignment: Qt.AlignRight
                        tooltipText: qsTr("Select area to add rectangle")
                        onClicked: NoiseMeasureController.enableAddingAreaMode()
                    }
                }

                VelButton {
                    id: measureButton
                    objectName: "measureButton"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: QuellGeometry.noiseMeasurement.buttonWidth
                    fontSize: Geometry.rightSideBar.saveButtonFontPixelSize
                    text: qsTr("Measure")
                    state: enabled ? "main" : "main-disabled"
                    tooltipText: NoiseMeasureMethodModel.selectedIndex === 0
                                 ? qsTr("Click Measure to analyze noise")
                                 : qsTr("Add rectangles and click Measure to analyze noise")
                    onClicked: NoiseMeasureController.measureNoise()
                }

                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.bottomMargin: Geometry.rightSideBar.verticalSpacing
                    spacing: 4

                    SvgImage {
                        id: promptIcon
                        Layout.preferredWidth: QuellGeometry.noiseMeasurement.iconCheckmarkSize
                        Layout.preferredHeight: QuellGeometry.noiseMeasurement.iconCheckmarkSize
                        source: "qrc:/multi_app/res/images/general-small-icons-checkgreen.svg"
                    }
                    Label {
                        id: prompt
                        objectName: "noisePrompt"
                        Layout.maximumWidth: QuellGeometry.noiseMeasurement.promptMaxWidth
                        font.pixelSize: Geometry.sectionSwitch.textPixelSize
                        color: Constants.colorLightGrey
                        linkColor: Constants.colorLightGrey
                        wrapMode: Text.WordWrap
                        text: ""
                        onLinkActivated: NoiseMeasureController.restoreNoiseProfile()

                        MouseArea {
                            anchors.fill: parent
                            acceptedButtons: Qt.NoButton
                            cursorShape: prompt.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor
                        }
                    }
                }

                states: [
                    State {
                        name: "empty_modified"
                        PropertyChanges { target: prompt; text: qsTr("Image not profiled") }
                        PropertyChanges { target: promptIcon; visible: false }
                    },
                    State {
                        name: "initial"
                        extend: "empty_modified"
                        PropertyChanges { target: measureButton; enabled: NoiseMeasureMethodModel.selectedIndex === 0 }
                    },
                    State {
                        name: "automatic"
                        PropertyChanges { target: measureButton; enabled: false }
                        PropertyChanges { target: prompt; text: qsTr("Automatic denoising profile created") }
                    },
                    State {
                        name: "manual"
                        PropertyChanges { target: measureButton; enabled: NoiseMeasureMethodModel.selectedIndex === 0 }
                        PropertyChanges { target: prompt; text: qsTr("Manual denoising profile created") }
                    },
                    State {
                        name: "restoring"
                        PropertyChanges {
                            target: promptIcon
                            source: "qrc:/multi_app/res/images/general-small-icons-circleyellow.svg"
                        }
                        PropertyChanges {
                            target: prompt
                            text: qsTr("Measuring areas have been edited, measure again to update the denoising profile or <a href=\"http://\">cancel areas changes</a>")
                        }
                    },
                    State {
                        name: "file"
                        PropertyChanges {
                            target: prompt
                            text: qsTr("%1 denosing profile applied").arg(NoiseMeasureController.appliedProfileName)
                        }
                    },
                    State {
                        name: "lastUsed"
                        PropertyChanges { target: prompt; text: qsTr("Last used denoising profile applied") }
                    },
                    State {
                        name: "byte"
                        PropertyChanges { target: prompt; text: qsTr("Denoising profile applied") }
                    }
                ]
            }
        }
    }

    ActiveFilterWrapper {
        id: reduceWrapper
        quellFilterType: QuellActiveFilter.REDUCE
        onFilterActiveChanged: FilterParametersControl.localAdjustmentsController.updateLocalAdjustmentsVisibleStatus(
                                   filterActive && FilterParametersModelQuellNoiseReduceMethod.selectedIndex === 0)

        VelRightPanelAccordion {
            id: reduceNoiseAccordion
            objectName: "reduceNoiseAccordion"
            Layout.fillWidth: true
            scrollView: root.contentScrollView
            enableAutoscrollToBottomSide: true

            function reduceNoiseReset() {
                FilterParametersControl.resetModels([FilterParametersModelLocalAdjustmentsParamsColor.modelName(),
                                                     FilterParametersModelLocalAdjustmentsParamsContrast.modelName(),
                                                     FilterParametersModelPreservationStrength.modelName()],
                                                    Command.FILTER_RESET, true)
                FilterParametersControl.resetModels([FilterParametersModelQuellNoiseReduceMethod.modelName()])
                ColorRangesModel.resetValues()
                DisplayModeController.reset()
            }
            function removeLocalAdjustments() {
                FilterParametersControl.localAdjustmentsController.selectAllLocalAdjustments()
                FilterParametersControl.localAdjustmentsController.removeSelectedLocalAdjustments()
            }

            switcher: DisplayModeSectionSwitch {
                objectName: "reduceNoiseSwitch"
                width: parent ? parent.width : 0
                text: qsTr("Reduce Noise")
                highlighted: reduceWrapper.filterActive
                active: root.profileExists
                iconSource: active ? "qrc:/multi_app/res/images/icon-quell-2.svg"
                                   : "qrc:/multi_app/res/images/icon-quell-2-grey.svg"
                resetButton.visible: false
                subMenuButton.visible: true
                subMenuButton.model: ListModel {
                    ListElement {
                        itemText: qsTr("Reset filter (keep Local adjustments)")
                        menuAction: function() { reduceNoiseAccordion.reduceNoiseReset() }
                    }
                    ListElement {
                        itemText: qsTr("Reset filter (delete Local adjustments)")
                        menuAction: function() {
                            reduceNoiseAccordion.reduceNoiseReset()
                            reduceNoiseAccordion.removeLocalAdjustments()
                        }
                    }
                }
            }
            delegate: ColumnLayout {
                width: reduceNoiseAccordion.width
                spacing: 0

                Text {
                    objectName: "measureFirstHint"
                    visible: !controlPointsWidget.visible
                    Layout.fillWidth: true
                    Layout.leftMargin: QuellGeometry.noiseMeasurement.tooltipLeftMargin
                    Layout.rightMargin: QuellGeometry.noiseMeasurement.tooltipRightMargin
                    Layout.bottomMargin: QuellGeometry.noiseMeasurement.bottomMargin
                    color: Constants.colorLightGrey
                    font.family: Fonts.defaultFontName
                    font.pixelSize: 10
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                    text: qsTr("Please measure the image noise to create a profile")
                }

                ColumnLayout {
                    id: controlPointsWidget
                    objectName: "controlPointsWidget"
                    visible: root.profileExists
                    Layout.fillWidth: true
                    Layout.topMargin: Geometry.rightSideBar.verticalSpacing
                    spacing: Geometry.rightSideBar.verticalSpacing

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.preferredHeight: Geometry.filterList.defaultElementHeight
                        spacing: Geometry.dropDownSectionList.horizontalSpacing

                        LabelWithTooltip {
                            Layout.leftMargin: Geometry.slidersSection.leftMargin
                            Layout.preferredWidth: Geometry.dropDownSectionList.labelWidth
                            horizontalAlignment: Text.AlignRight
                            verticalAlignment: Text.AlignVCenter
                            color: Constants.colorWhite
                            font.family: Fonts.defaultFontName
                            font.pixelSize: Geometry.slidersSection.textPixelSize
                            text: qsTr("Method")
                        }
                        VelDropDownSectionList {
                            id: methodTypeDropDown
                            objectName: "methodTypeDropDown"
                            Layout.preferredWidth: Geometry.slidersSection.sliderWidth
                            Layout.preferredHeight: Geometry.dropDownSectionList.height
                            model: FilterParametersModelQuellNoiseReduceMethod
                            currentIndex: FilterParametersModelQuellNoiseReduceMethod.selectedIndex
                            onCurrentIndexChanged: FilterParametersControl.localAdjustmentsController
                                                   .updateLocalAdjustmentsVisibleStatus(
                                                       reduceWrapper.filterActive
                                                       && FilterParametersModelQuellNoiseReduceMethod.selectedIndex === 0)
                            onActivated: (index, value, viaHover) => {
                                if (!viaHover)
                                    FilterParametersControl.applyStringModelParameters(
                                        index, FilterParametersModelQuellNoiseReduceMethod.modelName(), Command.NONE,
                                        viaHover)
                            }
                        }
                    }

                    ColumnLayout {
                        id: controlPointsMethod
                        objectName: "controlPointsMethod"
                        visible: methodTypeDropDown.currentIndex === 0
                        Layout.fillWidth: true
                        spacing: Geometry.rightSideBar.verticalSpacing

                        VelHorizontalLine {
                            Layout.fillWidth: true
                            Layout.leftMargin: Geometry.rightSideBar.separatorPadding
                        }
                        VelSlidersList {
                            objectName: "sliderContrastWidget"
                            Layout.fillWidth: true
                            slidersModel: FilterParametersModelLocalAdjustmentsParamsContrast
                            onCreateHistoryCommand: (index, name, value, units) =>
                                FilterParametersControl.createParameterHistoryCommand(
                                    index, slidersModel.modelName(), Command.FILTER_PARAM, true)
                            onChangeSliderValue: (index, name, value) =>
                                FilterParametersControl.setValue(index, value, slidersModel.modelName())
                            onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
                        }
                        VelSlidersList {
                            objectName: "sliderContrastWidget"
                            visible: !ImageContainer.imageGrayScale
                            Layout.fillWidth: true
                            slidersModel: FilterParametersModelLocalAdjustmentsParamsColor
                            onCreateHistoryCommand: (index, name, value, units) =>
                                FilterParametersControl.createParameterHistoryCommand(
                                    index, slidersModel.modelName(), Command.FILTER_PARAM, true)
                            onChangeSliderValue: (index, name, value) =>
                                FilterParametersControl.setValue(index, value, slidersModel.modelName())
                            onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
                        }
                        VelHorizontalLine {
                            Layout.fillWidth: true
                            Layout.leftMargin: Geometry.rightSideBar.separatorPadding
                        }
                        LocalAdustmentsSelector {
                            Layout.fillWidth: true
                            localAdjustmentsLoader.inkingCheckboxesVisible: false
                        }
                    }

                    Connections {
                        target: ImageContainer
                        function onCurrentFileNameChanged() {
                            FilterParametersControl.localAdjustmentsController.localAdjustmentsModel
                                .setRemoveByCondition(ImageContainer.imageGrayScale)
                        }
                        function onImageLoadedChanged() {
                            ColorRangesModel.setGrayscale(ImageContainer.imageGrayScale)
                        }
                    }

                    ColorRanges {
                        objectName: "colorRangesMethod"
                        visible: !controlPointsMethod.visible
                        Layout.fillWidth: true
                        parentScrollView: root.contentScrollView
                        colorRangeModel: ColorRangesModel
                        colorRangeController: QuellColorRangesController
                    }

                    VelHorizontalLine {
                        Layout.fillWidth: true
                        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
                        Layout.rightMargin: Geometry.rightSideBar.separatorPadding
                    }

                    VelRightPanelAccordion {
                        id: preservationAccordion
                        objectName: "preservationAccordion"
                        Layout.fillWidth: true
                        selfAlignEnabled: false
                        footer: Item {}
                        switcher: VelInfoSectionSwitch {
                            width: parent ? parent.width : 0
                            expandVisible: true
                            labelText: qsTr("Edge Preservation")
                            aboutTooltipText: qsTr("Preserve the sharpness of contours, in conjunction with contrast noise reduction algorithms, to prevent excessive smoothing. Activate the tool, and then use the slider to sharpen or soften the edges")
                            sectionEffectChecked: FilterParametersModelPreservationStrength.correctionEnabled
                            onEnableClicked: (enableVal) => FilterParametersControl.setCorrectionEnabled(
                                                 enableVal, FilterParametersModelPreservationStrength.modelName())
                        }
                        delegate: VelSlidersList {
                            objectName: "preservationAdjustments"
                            width: preservationAccordion.width
                            slidersModel: FilterParametersModelPreservationStrength
                            onCreateHistoryCommand: (index, name, value, units) =>
                                FilterParametersControl.createParameterHistoryCommand(
                                    index, slidersModel.modelName(), Command.FILTER_PARAM, true)
                            onChangeSliderValue: (index, name, value) =>
                                FilterParametersControl.setValue(index, value, slidersModel.modelName())
                            onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
                        }
                    }
                }
            }
        }
    }

    ActiveFilterWrapper {
        id: jpegWrapper
        quellFilterType: QuellActiveFilter.JPEGARTIFACT

        VelCheckBox {
            objectName: "jpegReductionCheckbox"
            Layout.alignment: Qt.AlignVCenter
            Layout.leftMargin: Geometry.artifactReductionItem.checkboxLeftMargin
            Layout.preferredHeight: Geometry.filterList.defaultElementHeight
            indicatorSize: Geometry.defaultCheckBoxSize
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.rightSideBar.checkboxLabelTextPixelSize
            font.bold: jpegWrapper.filterActive
            textColor: jpegWrapper.filterActive ? Constants.colorWhite : Constants.colorLightGrey
            text: qsTr("JPEG Artifact Reduction")
            checked: FilterParametersModelArtifactReduction.correctionEnabled
            tooltipText: checked ? qsTr("Disable artifact reduction") : qsTr("Enable artifact reduction")
            onClicked: FilterParametersControl.setCorrectionEnabled(checked,
                                                                    FilterParametersModelArtifactReduction.modelName())
        }
    }

    VelHorizontalLine {
        Layout.fillWidth: true
        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
        Layout.rightMargin: Geometry.artifactReductionItem.separatorRightMargin
    }

    ActiveFilterWrapper {
        id: debandingWrapper
        quellFilterType: QuellActiveFilter.DEBANDING

        VelRightPanelAccordion {
            id: debandingAccordion
            objectName: "debandingAccordion"
            Layout.fillWidth: true
            scrollView: root.contentScrollView
            switcher: VelPanelSectionSwitch {
                id: debandingSwitch
                objectName: "debandingSwitch"
                width: parent ? parent.width : 0
                leftPadding: Geometry.defaultPanelSwitchLeftPadding
                highlighted: debandingWrapper.filterActive
                text: qsTr("Debanding")
                showCheckbox: true
                sectionEffectChecked: FilterParametersModelDebanding.correctionEnabled
                onEnableClicked: FilterParametersControl.setCorrectionEnabled(
                                     !debandingSwitch.sectionEffectChecked, FilterParametersModelDebanding.modelName())
            }
            delegate: ColumnLayout {
                width: debandingAccordion.width
                spacing: 0

                VelRadioButtonsGrid {
                    objectName: "debandingDirectionRadioButtons"
                    Layout.fillWidth: true
                    model: FilterParametersModelQuellDebandingDirection
                    onCreateHistoryCommand: (value) => FilterParametersControl.createStringParamHistoryCommand(
                                                FilterParametersModelQuellDebandingDirection.uiName(), value,
                                                Command.DEBANDING_PARAM, FilterParametersModelDebanding.modelName())
                    onChangeSelectedValue: (index) => FilterParametersControl.setStringListModelSelectedIndex(
                                               index, FilterParametersModelQuellDebandingDirection.modelName())
                    onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
                }
                VelSlidersList {
                    objectName: "debandingStrengthSlider"
                    Layout.fillWidth: true
                    slidersModel: FilterParametersModelDebanding
                    onCreateHistoryCommand: (index, name, value, units) =>
                        FilterParametersControl.createParameterHistoryCommand(
                            index, slidersModel.modelName(), Command.DEBANDING_PARAM, true)
                    onChangeSliderValue: (index, name, value) =>
                        FilterParametersControl.setValue(index, value, slidersModel.modelName())
                    onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
                }
            }
        }
    }
}
