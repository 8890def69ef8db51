import QtQuick
import QtQuick.Layouts
import app
import ui.history 1.0
import DisplayImageSizeSlidersSetting 1.0

// The output settings: the device decides which of viewing distance, paper,
// printer resolution and adaptive sharpening are offered.
ColumnLayout {
    id: root

    spacing: 0
    state: ["Display", "Inkjet", "Continous Tone", "Halftone", "Hybrid Device"][
        Math.max(0, FilterParametersModelOutputRazodivazDevice.selectedIndex)]

    states: [
        State {
            name: "Display"
            PropertyChanges {
                adaptiveSharpening.visible: true
                printingSize.shown: false
            }
        },
        State {
            name: "Inkjet"
            PropertyChanges {
                viewDistance.visible: true
                paperType.visible: true
                printerResolution.visible: true
                printerResolution.uitype: "doubleDropdown"
            }
        },
        State {
            name: "Continous Tone"
            PropertyChanges {
                viewDistance.visible: true
                viewDistanceCombobox.model: FilterParametersModelOutputRazodivazContinuousToneViewingDistance
                printerResolution.visible: true
                printerResolution.uitype: "singleDropdown"
            }
        },
        State {
            name: "Halftone"
            PropertyChanges {
                viewDistance.visible: true
                viewDistanceCombobox.model: FilterParametersModelOutputRazodivazHalftoneViewingDistance
                paperType.visible: true
                paperTypeCombobox.model: FilterParametersModelOutputRazodivazHalftonePaperType
                printerResolutionSlider.visible: true
            }
        },
        State {
            name: "Hybrid Device"
            PropertyChanges {
                viewDistance.visible: true
                viewDistanceCombobox.model: FilterParametersModelOutputRazodivazHybridDeviceViewingDistance
            }
        }
    ]

    // A slider list of the fixed panel; the print size goes through its own
    // setter, which keeps the other side in proportion.
    component SharpSliders: VelSlidersList {
        property bool printSize: false

        Layout.fillWidth: true
        onCreateHistoryCommand: (index, name, value, units) =>
            FilterParametersControl.createParameterHistoryCommand(index, slidersModel.modelName())
        onChangeSliderValue: (index, name, value) => {
            if (printSize)
                FilterParametersControl.setPrintingSize(index, value, slidersModel.modelName())
            else
                FilterParametersControl.setValue(index, value, slidersModel.modelName())
        }
        onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
    }

    VelDropDownSectionList {
        objectName: "deviceTypeCombobox"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredHeight: Geometry.dropDownSectionList.height
        Layout.preferredWidth: Geometry.dropDownList.singleDropDownWidth
        Layout.bottomMargin: Geometry.rightSideBar.itemMarginBottom
        model: FilterParametersModelOutputRazodivazDevice
        currentIndex: FilterParametersModelOutputRazodivazDevice.selectedIndex
        onActivated: (index, value, viaHover) => {
            if (!viaHover)
                FilterParametersControl.applyDeviceType(index, FilterParametersModelOutputRazodivazDevice.modelName())
        }
    }

    RowLayout {
        id: viewDistance
        objectName: "viewDistance"
        visible: false
        Layout.fillWidth: true
        Layout.preferredHeight: Geometry.dropDownSectionList.height
        Layout.bottomMargin: Geometry.rightSideBar.itemMarginBottom
        spacing: Geometry.dropDownSectionList.horizontalSpacing

        SharpLabel {
            text: qsTr("Viewing Distance")
            wrapMode: Text.WordWrap
        }
        VelDropDownSectionList {
            id: viewDistanceCombobox
            objectName: "viewDistanceCombobox"
            Layout.preferredWidth: Geometry.slidersSection.sliderWidth
            Layout.preferredHeight: Geometry.dropDownSectionList.height
            model: FilterParametersModelOutputRazodivazInkjetViewingDistance
            currentIndex: model.selectedIndex
            onActivated: (index, value, viaHover) => {
                if (!viaHover)
                    FilterParametersControl.applyViewDistance(index, model.modelName())
            }
        }
    }

    RowLayout {
        id: paperType
        objectName: "paperType"
        visible: false
        Layout.fillWidth: true
        Layout.preferredHeight: Geometry.dropDownSectionList.height
        spacing: Geometry.dropDownSectionList.horizontalSpacing

        SharpLabel {
            text: qsTr("Paper Type")
        }
        VelDropDownSectionList {
            id: paperTypeCombobox
            objectName: "paperTypeCombobox"
            Layout.preferredWidth: Geometry.slidersSection.sliderWidth
            Layout.preferredHeight: Geometry.dropDownSectionList.height
            model: FilterParametersModelOutputRazodivazInkjetPaperType
            currentIndex: model.selectedIndex
            // A hovered paper previews; leaving the list restores the photograph.
            onActivated: (index, value, viaHover) =>
                FilterParametersControl.applyStringModelParameters(index, model.modelName(), Command.NONE, viaHover)
            onHoverStopped: FilterParametersControl.restoreCachedParametersPreset()
        }
    }

    PrinterResolution {
        id: printerResolution
        objectName: "printerResolution"
        visible: false
        Layout.fillWidth: true
    }

    SharpSliders {
        id: printerResolutionSlider
        objectName: "printerResolutionSlider"
        visible: false
        slidersModel: FilterParametersModelHalftonePrinterResolution
        unitsMultiplifier: OutSharpMeasurementUnitsController.densityMultiplifier
        sliderNamePostfix: " " + OutSharpMeasurementUnitsController.densityUnits
    }

    SharpSliders {
        id: adaptiveSharpening
        objectName: "adaptiveSharpening"
        visible: false
        slidersModel: FilterParametersModelAdaptiveSharpening
    }

    SharpSliders {
        id: printingSize

        // The preference; the display never shows the print size.
        property bool shown: true

        objectName: "printingSize"
        visible: shown && DisplayImageSizeSlidersSettingsController.currentIndex === DisplayImageSizeSlidersSetting.Display
        slidersModel: FilterParametersModelSharpPrintingSize
        unitsMultiplifier: OutSharpMeasurementUnitsController.lengthMultiplifier
        sliderNamePostfix: " " + OutSharpMeasurementUnitsController.lengthUnits
        printSize: true
    }
}
