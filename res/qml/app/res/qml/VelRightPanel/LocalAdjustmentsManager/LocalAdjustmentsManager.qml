import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import ui.controlPoint 3.14
import app
import velControls

// The local-adjustments section: the adding buttons, the on-image parameter
// switch, the explanation, the list, the actions on the selection and the
// selected adjustment's parameters. All state is the controller's.
Item {
    id: root

    readonly property int contentHeight: content.height
    property bool colorPickerVisible: false
    property bool relatedFilterActive: true
    property alias inkingCheckbioxVisible: list.inkingCheckboxVisible
    readonly property var localAdjustmentsController: FilterParametersControl.localAdjustmentsController

    implicitHeight: content.implicitHeight
    Keys.forwardTo: [list]

    ColumnLayout {
        id: content

        width: root.width
        spacing: Constants.zeroSpacing

        RowLayout {
            Layout.preferredHeight: Geometry.localAdjustmentsManager.elemsHeight
            Layout.leftMargin: Geometry.localAdjustmentsManager.alternativeMargin
            Layout.rightMargin: Geometry.localAdjustmentsManager.alternativeMargin
            Layout.fillWidth: true
            spacing: Geometry.localAdjustmentsManager.rightAlighnedRowLayoutSpacing

            AddLocalAdjustmentLine {
                objectName: "addLocalAdjustmentLine"
                relatedFilterActive: root.relatedFilterActive
            }

            Item {
                Layout.fillWidth: true
            }

            VelCheckBox {
                id: antennaCheckBox
                objectName: "antennaCheckBox"
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredWidth: Geometry.sectionSwitch.additionalElementSize
                Layout.preferredHeight: Geometry.sectionSwitch.additionalElementSize
                checked: root.localAdjustmentsController.showAntenna
                sourceChecked: "qrc:/app/res/images/antenna/show.svg"
                sourceUnchecked: "qrc:/app/res/images/antenna/hide.svg"
                indicatorSize: Geometry.sectionSwitch.additionalElementSize
                tooltipText: checked
                             ? qsTr("Hide Local Adjustment parameters in the preview (%1)").arg(Shortcuts.toggleShowAntena.nativeText)
                             : qsTr("Show Local Adjustment parameters in the preview (%1)").arg(Shortcuts.toggleShowAntena.nativeText)
                onClicked: root.localAdjustmentsController.showAntenna = checked
            }

            VelTooltipCheckBox {
                id: explanationSwitch
                Layout.alignment: Qt.AlignVCenter
                tooltipText: qsTr("Learn more about Local Adjustments")
            }
        }

        VelTooltipSection {
            id: explanation

            readonly property var cpSetup: root.localAdjustmentsController.addingLocalAdjustment

            Layout.preferredWidth: root.width
            visible: explanationSwitch.checked
            headerText: qsTr("Local Adjustments")
            mainText: qsTr("Click on one of the buttons above to add Local Adjustments")
            onClicked: explanationSwitch.checked = false

            states: [
                State {
                    name: "CP"
                    when: [LATypes.PositivePoint, LATypes.NeutralPoint, LATypes.NegativePoint,
                           LATypes.EllipticalPoint].includes(explanation.cpSetup)
                    PropertyChanges {
                        explanation.headerText: qsTr("Control points")
                        explanation.mainText: qsTr("Control points enable selective adjustments on pixels with specific chrominance and luminance within their defined radius.")
                    }
                },
                State {
                    name: "CL"
                    when: [LATypes.PositiveLine, LATypes.AxialLine, LATypes.NeutralLine,
                           LATypes.NegativeLine].includes(explanation.cpSetup)
                    PropertyChanges {
                        explanation.headerText: qsTr("Control lines")
                        explanation.mainText: qsTr("Control lines are gradual filters that enable selective adjustments on pixels with specific chrominance and luminance within their defined span")
                    }
                },
                State {
                    name: "positiveCPolygon"
                    when: explanation.cpSetup === LATypes.PositivePolygon
                    PropertyChanges {
                        explanation.headerText: qsTr("Polygonal tool")
                        explanation.mainText: qsTr("Control polygon enable selective adjustments on pixels with specific chrominance and luminance within their defined shape.")
                    }
                },
                State {
                    name: "luminosityMask"
                    when: explanation.cpSetup === LATypes.LuminosityMask
                    PropertyChanges {
                        explanation.headerText: qsTr("Lumminosity mask")
                        explanation.mainText: qsTr("Luminosity masks enable selective adjustments on pixels with specific luminance on the whole image.")
                    }
                }
            ]
        }

        LocalAdjustmentList {
            id: list
            objectName: "controlPointList"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            Layout.leftMargin: Geometry.localAdjustmentsManager.alternativeMargin
            Layout.rightMargin: Geometry.localAdjustmentsManager.alternativeMargin
            listModel: root.relatedFilterActive ? root.localAdjustmentsController.localAdjustmentsProxyModel : undefined
            visible: root.relatedFilterActive
        }

        Item {
            visible: root.relatedFilterActive
            Layout.topMargin: Geometry.localAdjustmentsManager.listElemLeftMarginInner
            Layout.preferredHeight: Geometry.localAdjustmentsManager.listElemHeight
            Layout.leftMargin: Geometry.localAdjustmentsManager.alternativeMargin
            Layout.rightMargin: Geometry.localAdjustmentsManager.alternativeMargin
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignHCenter

            ListControlButtonsRow {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                onInversePressed: root.localAdjustmentsController.invertSelectedLocalAdjustments()
                onDuplicatePressed: root.localAdjustmentsController.copySelectedLocalAdjustments()
                onGroupPressed: root.localAdjustmentsController.groupSelectedLocalAdjustments()
                onUngroupPressed: root.localAdjustmentsController.ungroupSelectedLocalAdjustments()
                onDeletePressed: root.localAdjustmentsController.removeSelectedLocalAdjustments()
            }
        }

        LocalAdjustmentParameters {
            objectName: "cpParamsSection"
            Layout.topMargin: Geometry.localAdjustmentsManager.mainColumnLayoutSpacing
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            visible: !list.isEmptyList
            colorPickerVisible: root.colorPickerVisible
        }
    }
}
