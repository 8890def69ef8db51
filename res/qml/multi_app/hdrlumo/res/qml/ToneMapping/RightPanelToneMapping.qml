import QtQuick
import QtQuick.Layouts
import app
import ui.history 1.0

// The tone-mapping panel: tone compression, tonality, colour, local
// adjustments and finishing, each folding away under its header with a
// reset; every edit goes through the correction controller and its history.
VelRightPanel {
    id: root

    additionalItemsToCollapse: [toneCompressionAccordion, tonalityAccordion, colorAccordion,
                                controlPointsAccordion, finishingAccordion]

    VelRightPanelAccordion {
        id: toneCompressionAccordion
        objectName: "toneCompressionAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        switcher: VelPanelSectionSwitch {
            objectName: "toneCompressionSwitch"
            text: qsTr("Tone Compression")
            showResetButton: true
            onResetClicked: FilterParametersControl.resetModels(
                [FilterParametersModelToneCompression.modelName(), FilterParametersModelDepthRadioButtons.modelName(),
                 FilterParametersModelDetailRadioButtons.modelName(), FilterParametersModelDramaRadioButtons.modelName()],
                Command.TONE_COMPRESSION_RESET)
        }
        delegate: ToneCompression {
            width: toneCompressionAccordion.width
        }
    }

    VelRightPanelAccordion {
        id: tonalityAccordion
        objectName: "tonalityAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        switcher: VelPanelSectionSwitch {
            objectName: "tonalitySwitch"
            text: qsTr("Tonality")
            showResetButton: true
            onResetClicked: FilterParametersControl.resetModels([FilterParametersModelTonality.modelName()],
                                                                Command.TONALITY_RESET)
        }
        delegate: VelSlidersList {
            objectName: "tonalityWidget"
            width: tonalityAccordion.width
            slidersModel: FilterParametersModelTonality
            onCreateHistoryCommand: index =>
                FilterParametersControl.createParameterHistoryCommand(index, slidersModel.modelName(),
                                                                      Command.TONALITY_PARAM, true)
            onChangeSliderValue: (index, name, value) =>
                FilterParametersControl.setValue(index, value, slidersModel.modelName())
            onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
        }
    }

    VelRightPanelAccordion {
        id: colorAccordion
        objectName: "colorAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        switcher: VelPanelSectionSwitch {
            objectName: "colorSwitch"
            text: qsTr("Color")
            showResetButton: true
            onResetClicked: FilterParametersControl.resetModels([FilterParametersModelColor.modelName()],
                                                                Command.COLOR_RESET)
        }
        delegate: VelSlidersList {
            objectName: "colorWidget"
            width: colorAccordion.width
            slidersModel: FilterParametersModelColor
            onCreateHistoryCommand: index =>
                FilterParametersControl.createParameterHistoryCommand(index, slidersModel.modelName(),
                                                                      Command.COLOR_PARAM, true)
            onChangeSliderValue: (index, name, value) =>
                FilterParametersControl.setValue(index, value, slidersModel.modelName())
            onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
        }
    }

    VelRightPanelAccordion {
        id: controlPointsAccordion
        objectName: "controlPointsAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        switcher: VelPanelSectionSwitch {
            objectName: "controlPointsSwitch"
            text: qsTr("Local Adjustments")
            showResetButton: true
            showCheckbox: true
            sectionEffectChecked: FilterParametersControl.localParametersEnabled
            onEnableClicked: FilterParametersControl.localParametersEnabled = !sectionEffectChecked
            // Without an argument the controller asks before it removes them.
            onResetClicked: {
                const controller = FilterParametersControl.localAdjustmentsController
                controller.selectAllLocalAdjustments()
                controller.removeSelectedLocalAdjustments()
            }
        }
        delegate: LocalAdustmentsSelector {
            objectName: "controlPointsWidget"
            width: controlPointsAccordion.width
        }
    }

    VelRightPanelAccordion {
        id: finishingAccordion
        objectName: "finishingAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        footer: Item {}
        switcher: VelPanelSectionSwitch {
            objectName: "finishingSwitch"
            text: qsTr("Finishing")
            defaultChecked: false
            showResetButton: true
            showCheckbox: true
            sectionEffectChecked: FilterParametersModelFinishing.correctionEnabled
            onEnableClicked: FilterParametersControl.setCorrectionEnabled(!sectionEffectChecked,
                                                                          FilterParametersModelFinishing.modelName())
            onResetClicked: FilterParametersControl.resetModels(
                ["Vignette", FilterParametersModelGraduatedNeutralDensity.modelName(), "LAC_channels",
                 FilterParametersModelLacPreset.modelName()],
                Command.FINISHING_RESET)
        }
        delegate: Finishing {
            width: finishingAccordion.width
            histogramController: root.histogramController
            rightPanelScrollView: root.contentScrollView
        }
    }
}
