import QtQuick
import QtQuick.Layouts
import app
import LocalAdjustmentKind 1.0

// The parameter block of the main selected adjustment: its header, colour
// row, mask options and sliders. Only that row's block is ever built, so the
// sliders of the other adjustments cost nothing.
Item {
    id: root

    property bool colorPickerVisible: true
    property var localAdjustmentsController: FilterParametersControl.localAdjustmentsController
    property var localAdjustmentsModel: FilterParametersControl.localAdjustmentsController.localAdjustmentsModel

    implicitHeight: column.height + Geometry.controlPointParametersSection.bottomPadding

    Column {
        id: column

        width: root.width

        Repeater {
            objectName: "ControlPointRepeater"
            model: root.localAdjustmentsController.localAdjustmentsProxyModel

            delegate: Loader {
                id: blockLoader

                objectName: root.objectName + "SlidersBlockLoader"
                width: root.width
                active: cp_selected_as_main
                visible: false
                onStatusChanged: visible = status === Loader.Ready

                sourceComponent: ColumnLayout {
                    width: root.width
                    spacing: Geometry.controlPointParametersSection.verticalSpacing

                    LocalAdjustmentParamsHeader {
                        objectName: root.objectName + "Header"
                        Layout.fillWidth: true
                        Layout.preferredHeight: Geometry.controlPointParametersSection.headerHeight
                        text: root.localAdjustmentsController.slidersBlockHeader
                    }

                    VelHorizontalLine {
                        visible: colorPicker.visible
                        Layout.preferredWidth: Geometry.rightSideBar.separatorWidth
                        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
                    }

                    VelColorPicker {
                        id: colorPicker

                        objectName: "ControlPointsColorPicker"
                        Layout.fillWidth: true
                        Layout.preferredHeight: Geometry.controlPointParametersSection.colorPickerHeight
                        Layout.rightMargin: Geometry.localAdjustmentsManager.listElemRightMargin
                        visible: root.colorPickerVisible
                        colorPickerColor: cp_color
                        onDropperClicked: root.localAdjustmentsController.addingLocalAdjustment = LocalAdjustmentKind.None
                        onColorPickerAccepted: color => root.localAdjustmentsController.updateSelectedCPsColor(color)
                        onColorSelected: color => root.localAdjustmentsController.updateSelectedCPsColor(color)
                    }

                    VelHorizontalLine {
                        visible: maskOptions.visible
                        Layout.preferredWidth: Geometry.rightSideBar.separatorWidth
                        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
                    }

                    Loader {
                        id: maskOptions

                        Layout.fillWidth: true
                        Layout.bottomMargin: Geometry.slidersSection.separatorVerticalPadding
                        active: root.localAdjustmentsModel.activeGeometryType === LocalAdjustmentKind.LuminosityMask
                        visible: active
                        sourceComponent: LocalAdjustmentLuminosity {
                            cpId: cp_id
                            geometry: cp_geometry
                            localAdjustmentsController: root.localAdjustmentsController
                        }
                    }

                    VelHorizontalLine {
                        visible: maskOptions.active
                        Layout.preferredWidth: Geometry.rightSideBar.separatorWidth
                        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
                    }

                    VelSlidersList {
                        objectName: "slidersBlock"
                        Layout.fillWidth: true
                        slidersModel: root.localAdjustmentsModel.slidersModel
                        trackSlidersDiverges: true
                        // The main selection's id: the controller applies the value to every selected one.
                        onCreateHistoryCommand: (index, name, value, units) =>
                            root.localAdjustmentsController.createParameterHistoryCommand(cp_id, name, value, units)
                        onChangeSliderValue: (index, name, value) =>
                            root.localAdjustmentsController.setLocalAdjustmentParameter(cp_id, name, value)
                        onStoreHistoryCommand: forceStore => root.localAdjustmentsController.storeHistoryCommand()
                    }
                }
            }
        }
    }
}
