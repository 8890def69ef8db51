import QtQuick
import QtQuick.Layouts
import ui.common 1.0
import ui.history 1.0
import app
import VelTypes 1.0

// The black-and-white application's right panel: a histogram with the
// luminance zones above it in the pinnable space, then the fixed sections of
// the correction model. Each header's box shows its model's enabled state
// and asks the controller for the opposite; each reset is one history step.
VelRightPanel {
    id: root

    property LuminanceControllerType luminanceController: null

    additionalItemsToCollapse: [globalAdjustmentsAccordion, controlPointsAccordion, nebuliftAccordion,
        colorFilterAccordion, filmTypesAccordion, realGrainAccordion, finishingAdjustmentsAccordion]
    histogramComponent: histogramSection

    // The slider lists edit their model's rows; one drag is one history step,
    // and its start switches a disabled section on.
    component ModelSlidersList: VelSlidersList {
        id: sliders

        property int historyId: Command.FILTER_PARAM

        anchors.left: parent ? parent.left : undefined
        anchors.right: parent ? parent.right : undefined
        listView.objectName: objectName
        onCreateHistoryCommand: index =>
            FilterParametersControl.createParameterHistoryCommand(index, sliders.slidersModel.modelName(),
                                                                  sliders.historyId, true)
        onChangeSliderValue: (index, name, value) =>
            FilterParametersControl.setValue(index, value, sliders.slidersModel.modelName())
        onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
    }

    // A header over one enable key: the box follows the model.
    component ModelSectionSwitch: VelPanelSectionSwitch {
        property var sectionModel: null

        showResetButton: true
        showCheckbox: true
        defaultChecked: false
        sectionEffectChecked: !!sectionModel && sectionModel.correctionEnabled
        onEnableClicked: FilterParametersControl.setCorrectionEnabled(!sectionEffectChecked, sectionModel.modelName())
    }

    VelRightPanelAccordion {
        id: globalAdjustmentsAccordion
        objectName: "globalAdjustmentsAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        switcher: ModelSectionSwitch {
            objectName: "globalAdjustmentsSwitch"
            text: qsTr("Global Adjustments")
            defaultChecked: true
            sectionModel: FilterParametersModelGlobalAdj
            onResetClicked: FilterParametersControl.resetModels([FilterParametersModelGlobalAdj.modelName()],
                                                                Command.FILTER_RESET)
        }
        delegate: ModelSlidersList {
            objectName: "globalAdjustments"
            slidersModel: FilterParametersModelGlobalAdj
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
            defaultChecked: true
            sectionEffectChecked: FilterParametersControl.localParametersEnabled
            onEnableClicked: FilterParametersControl.localParametersEnabled = !sectionEffectChecked
            onResetClicked: FilterParametersControl.localAdjustmentsController.removeAllLocalAdjustments()
        }
        delegate: LocalAdustmentsSelector {
            objectName: "controlPointsWidget"
            width: controlPointsAccordion.width
            Component.onCompleted: parent.objectName = "controlPointsAccordionContent"
        }
    }

    VelRightPanelAccordion {
        id: nebuliftAccordion
        objectName: "orvNebuliftPlusAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        switcher: ModelSectionSwitch {
            objectName: "orvNebuliftPlusSwitch"
            text: qsTr("Nebulift")
            sectionModel: FilterParametersModelHaze
            onResetClicked: FilterParametersControl.resetModels([FilterParametersModelHaze.modelName()],
                                                                Command.BRUMEX_RESET)
        }
        delegate: ModelSlidersList {
            objectName: "orvNebuliftPlusWidget"
            slidersModel: FilterParametersModelHaze
            sliderToolTipText: qsTr("Nebulift: %1")
            historyId: Command.BRUMEX_PARAM
        }
    }

    VelRightPanelAccordion {
        id: colorFilterAccordion
        objectName: "colorFilterAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        switcher: ModelSectionSwitch {
            objectName: "colorFilterSwitch"
            text: qsTr("Color Filter")
            sectionModel: FilterParametersModelColorFilterM
            onResetClicked: {
                FilterParametersControl.resetModels(["ColorFilter"], Command.COLOR_FILTER_RESET)
                colorFilterAccordion.currentItem.currentIndex = 0
            }
        }
        delegate: ColorFilter {
            anchors.left: parent ? parent.left : undefined
            anchors.right: parent ? parent.right : undefined
        }
    }

    VelRightPanelAccordion {
        id: filmTypesAccordion
        objectName: "filmTypesAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        switcher: ModelSectionSwitch {
            objectName: "filmTypesSwitch"
            text: qsTr("Film Types")
            sectionModel: FilterParametersModelGrain
            onResetClicked: FilterParametersControl.resetModels(["FilmTypes"], Command.FILM_TYPES_RESET)
        }
        delegate: FilmTypes {
            anchors.left: parent ? parent.left : undefined
            anchors.right: parent ? parent.right : undefined
            rightPanelScrollView: root.contentScrollView
            histogramController: root.histogramController
        }
    }

    VelRightPanelAccordion {
        id: realGrainAccordion
        objectName: "realGrainAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        switcher: ModelSectionSwitch {
            objectName: "realGrainSwitch"
            text: qsTr("Film Grain (Branded)")
            sectionModel: FilterParametersModelRealGrain
            onResetClicked: FilterParametersControl.resetModels(["GrainType", "RealGrain"], Command.GRAIN_RESET)
        }
        delegate: Grain {
            anchors.left: parent ? parent.left : undefined
            anchors.right: parent ? parent.right : undefined
        }
    }

    VelRightPanelAccordion {
        id: finishingAdjustmentsAccordion
        objectName: "finishingAdjustmentsAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        footer: Item {}
        switcher: ModelSectionSwitch {
            objectName: "finishingAdjustmentsSwitch"
            text: qsTr("Finishing Adjustments")
            sectionModel: FilterParametersModelToning
            onResetClicked: FilterParametersControl.resetModels(["FinishingAdjustments"],
                                                                Command.FINISHING_ADJUSTMENTS_RESET)
        }
        delegate: FinishingAdjustments {
            anchors.left: parent ? parent.left : undefined
            anchors.right: parent ? parent.right : undefined
        }
    }

    // The histogram section of the pinnable space: the luminance zones, then
    // the luminance histogram. While pinned it is shown whatever the scroll.
    Component {
        id: histogramSection

        VelRightPanelAccordion {
            id: histogramAccordion
            objectName: "histogramAccordion"
            scrollView: root.pinHeader.isPinned ? null : root.contentScrollView
            switcher: VelPanelSectionSwitch {
                objectName: "histogramSwitch"
                text: qsTr("Histogram")
            }
            model: [luminanceZones, luminanceHistogram]
            delegate: Loader {
                required property var modelData
                width: histogramAccordion.width
                sourceComponent: modelData
            }
            Component.onCompleted: {
                root.expandAllCheckBox.itemsToCollapse.push(histogramAccordion)
                root.expandAllCheckBox.itemsToCollapseChanged()
            }
        }
    }

    Component {
        id: luminanceZones

        Item {
            implicitHeight: zones.implicitHeight

            Luminance {
                id: zones
                objectName: "luminanceClippingPanel"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: Geometry.histogramWidget.leftMargin
                luminanceController: root.luminanceController
            }
        }
    }

    Component {
        id: luminanceHistogram

        Item {
            implicitHeight: histogram.implicitHeight

            VelHistogram {
                id: histogram
                readonly property bool isAlwaysDisplayed: root.pinHeader.isPinned && visible
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: Geometry.histogramWidget.leftMargin
                anchors.rightMargin: Geometry.histogramWidget.rightMargin
                histogramController: root.histogramController
                histogramDefaultChannel: UICommon.L
                onVisibleChanged: root.contentScrollView.trackIsObjDisplayedArrChanged()
                Component.onCompleted: {
                    root.contentScrollView.trackIsObjDisplayedArr.push(histogram)
                    root.contentScrollView.checkForObjectsOnTheScreen()
                }
            }
        }
    }
}
