import QtQuick
import QtQuick.Layouts
import ui.history 1.0
import app
import VelTypes 1.0

// The local-adjustment application's right panel: the frame with its own
// loupe and histogram, then the global sliders, the white balance, the local
// adjustments and the levels and curves. Each reset is one history step.
VelRightPanel {
    id: root

    additionalItemsToCollapse: [globalAdjustmentsAccordion, whiteBalanceAccordion, controlPointsAccordion,
        levelsAndCurvesAccordion]

    VelRightPanelAccordion {
        id: globalAdjustmentsAccordion
        objectName: "globalAdjustmentsAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        switcher: VelPanelSectionSwitch {
            objectName: "globalAdjustmentsSwitch"
            text: qsTr("Global Adjustments")
            showResetButton: true
            defaultChecked: true
            onResetClicked: FilterParametersControl.resetModels([FilterParametersModelTamberParams.modelName()])
        }
        // One drag is one history step.
        delegate: VelSlidersList {
            id: sliders
            objectName: "globalAdjustments"
            listView.objectName: objectName
            anchors.left: parent ? parent.left : undefined
            anchors.right: parent ? parent.right : undefined
            slidersModel: FilterParametersModelTamberParams
            onCreateHistoryCommand: index =>
                FilterParametersControl.createParameterHistoryCommand(index, sliders.slidersModel.modelName(),
                                                                      Command.FILTER_PARAM, true)
            onChangeSliderValue: (index, name, value) =>
                FilterParametersControl.setValue(index, value, sliders.slidersModel.modelName())
            onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
        }
    }

    VelRightPanelAccordion {
        id: whiteBalanceAccordion
        objectName: "whiteBalanceAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        switcher: VelPanelSectionSwitch {
            objectName: "whiteBalanceSwitch"
            text: qsTr("White Balance")
            showResetButton: true
            showCheckbox: true
            defaultChecked: true
            sectionEffectChecked: WhiteBalanceController.enabled
            onEnableClicked: WhiteBalanceController.enabled = !sectionEffectChecked
            onResetClicked: WhiteBalanceController.reset(true)
        }
        delegate: WhiteBalance {
            objectName: "whiteBalanceWidget"
            anchors.left: parent ? parent.left : undefined
            anchors.right: parent ? parent.right : undefined
            controller: WhiteBalanceController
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
            defaultChecked: true
            onResetClicked: FilterParametersControl.localAdjustmentsController.removeAllLocalAdjustments()
        }
        delegate: LocalAdustmentsSelector {
            objectName: "controlPointsWidget"
            width: controlPointsAccordion.width
            localAdjustmentsLoader.colorPickerVisible: true
            newLocalAdjustmentsLoader.colorPickerVisible: true
            Component.onCompleted: parent.objectName = "controlPointsAccordionContent"
        }
    }

    VelRightPanelAccordion {
        id: levelsAndCurvesAccordion
        objectName: "levelsAndCurvesAccordion"
        Layout.fillWidth: true
        scrollView: root.contentScrollView
        footer: Item {}
        switcher: VelPanelSectionSwitch {
            objectName: "levelsAndCurvesSwitch"
            text: qsTr("Levels & Curves")
            showSubmenuButton: true
            defaultChecked: false
            subMenuModel: ListModel {
                ListElement {
                    itemText: qsTr("Reset Active Channel")
                    menuAction: function(index) { LACController.reset(levelsAndCurvesAccordion.currentItem.activeChannel) }
                }
                ListElement {
                    itemText: qsTr("Reset All Channels")
                    menuAction: function(index) { LACController.reset() }
                }
            }
        }
        // Its histogram counts as shown while it lies in the panel's view.
        delegate: VelLevelAndCurves {
            id: curves

            property bool displayed: false

            Layout.fillWidth: false
            anchors.left: parent ? parent.left : undefined
            anchors.right: parent ? parent.right : undefined
            anchors.leftMargin: Geometry.levelAndCurvesWidget.curveLeftMargin
            anchors.rightMargin: Geometry.levelAndCurvesWidget.curveRightMargin
            histogramController: root.histogramController
            onVisibleChanged: root.contentScrollView.trackIsObjDisplayedArrChanged()
            Component.onCompleted: {
                root.contentScrollView.trackIsObjDisplayedArr.push(curves)
                root.contentScrollView.trackIsObjDisplayedArrChanged()
            }
        }
    }
}
