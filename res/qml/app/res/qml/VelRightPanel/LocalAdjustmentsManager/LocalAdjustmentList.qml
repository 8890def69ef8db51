import QtQuick
import QtQuick.Controls.Basic
import ControlPointType 1.0
import LocalAdjustmentSelectType 1.0
import app
import velControls

// The image's local adjustments, one row per adjustment or group, with the
// effect and mask switches for all rows. Selection, effect, mask and hover
// live in the controller's model; the list only forwards the gestures.
Item {
    id: root

    readonly property bool isEmptyList: rows.count === 0
    property alias listModel: rows.model
    property bool inkingCheckboxVisible: true
    property var localAdjustmentsController: FilterParametersControl.localAdjustmentsController

    // The selection a click asks for, by the keys held at the click.
    function selectByClick(id, selectedNow, modifiers) {
        let type = LocalAdjustmentSelectType.SimpleSelect
        let select = !selectedNow
        if ((modifiers & Qt.ShiftModifier) && (modifiers & Qt.ControlModifier)) {
            type = LocalAdjustmentSelectType.AddRangeSelect
            select = true
        } else if (modifiers & Qt.ShiftModifier) {
            type = LocalAdjustmentSelectType.RangeSelect
            select = true
        } else if (modifiers & Qt.ControlModifier) {
            type = LocalAdjustmentSelectType.AddSelect
        }
        root.localAdjustmentsController.selectLocalAdjustment(id, select, type)
    }

    implicitHeight: column.height

    ButtonGroup {
        id: enableGroup
        exclusive: false
        onCheckStateChanged: enabledAllCheckBox.checked = checkState === Qt.Checked
    }

    ButtonGroup {
        id: inkingGroup
        exclusive: false
        onCheckStateChanged: inkingAllCheckBox.checked = checkState === Qt.Checked
    }

    Column {
        id: column

        anchors.left: parent.left
        anchors.right: parent.right
        spacing: Constants.zeroSpacing

        Item {
            width: Geometry.localAdjustmentsManager.listElemWidth
            height: Geometry.localAdjustmentsManager.listElemHeight

            Row {
                anchors.right: parent.right
                anchors.rightMargin: Geometry.localAdjustmentsManager.listElemMargins
                anchors.verticalCenter: parent.verticalCenter
                height: Geometry.localAdjustmentsManager.listElemItemsHeight
                spacing: Geometry.localAdjustmentsManager.rightAlighnedRowLayoutSpacing

                VelCheckBox {
                    id: inkingAllCheckBox
                    objectName: "enableInkingForAllCheckBox"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Geometry.localAdjustmentsManager.listElemItemsWidth
                    height: Geometry.localAdjustmentsManager.listElemItemsHeight
                    visible: root.inkingCheckboxVisible
                    enabled: !root.isEmptyList
                    checked: false
                    tooltipText: qsTr("Show/hide mask for all Local Adjustments")
                    indicator: SvgImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Geometry.defaultCheckBoxSize
                        height: Geometry.defaultCheckBoxSize
                        source: inkingAllCheckBox.checked
                                ? "qrc:/app/res/images/rightPanel/localAdjustmentsManager/icon-control-point-mask.svg"
                                : "qrc:/app/res/images/rightPanel/localAdjustmentsManager/icon-control-point-mask-disabled.svg"
                    }
                    onClicked: root.localAdjustmentsController.setInkingForAllLocalAdjustments(checked)
                }

                VelCheckBox {
                    id: enabledAllCheckBox
                    objectName: "enabledAllCheckBox"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Geometry.localAdjustmentsManager.listElemItemsWidth
                    height: Geometry.localAdjustmentsManager.listElemItemsHeight
                    enabled: !root.isEmptyList
                    checked: true
                    tooltipText: qsTr("Show/hide effect for all Local Adjustments")
                    onClicked: root.localAdjustmentsController.activateAllLocalAdjustments(checked)
                }
            }
        }

        Item {
            objectName: "emptyCPListItem"
            visible: root.isEmptyList
            width: Geometry.localAdjustmentsManager.listElemWidth
            height: Geometry.localAdjustmentsManager.emptyListElemItemHeight

            Rectangle {
                objectName: "emptyCPListRect"
                width: parent.width
                height: Geometry.localAdjustmentsManager.emptyListElemRectHeight
                anchors.verticalCenter: parent.verticalCenter
                color: Constants.colorTransparent
                border.width: Geometry.localAdjustmentsManager.emptyListElemRectBorderWidth
                border.color: Constants.emptyCPListBorderColor

                Text {
                    objectName: "emptyCPListText"
                    anchors.verticalCenter: parent.verticalCenter
                    x: Geometry.localAdjustmentsManager.emptyListElemTextLeftPadding
                    text: qsTr("There are no Local Adjustments")
                    font.family: Fonts.defaultFontName
                    font.pixelSize: Geometry.localAdjustmentsManager.emptyListElemFontSize
                    color: Constants.colorLightGrey
                }
            }
        }

        Item {
            id: rowsHolder

            width: root.width
            height: rows.count > Constants.visibleControlpointsCount
                    ? Geometry.localAdjustmentsManager.listElemHeight * Constants.visibleControlpointsCount
                    : rowsColumn.implicitHeight

            ControlPointsListFlickable {
                id: flickable
                anchors.fill: parent

                Column {
                    id: rowsColumn

                    width: flickable.width
                    spacing: Constants.zeroSpacing

                    Repeater {
                        id: rows
                        objectName: "CPList"

                        delegate: Loader {
                            id: rowLoader

                            // No required properties: the row reads its roles from the delegate's context.
                            readonly property var itemModel: model
                            readonly property int rowIndex: index
                            readonly property bool shown: model.cp_type === ControlPointType.REGULAR
                                                          || model.cp_type === ControlPointType.GROUP_MAIN

                            function scrollIntoView() {
                                flickable.showSection(rowLoader.y,
                                                      rowLoader.y + Geometry.localAdjustmentsManager.listElemHeight)
                            }

                            objectName: "cpLoader" + index
                            active: shown
                            width: shown ? Geometry.localAdjustmentsManager.listElemWidth : 0
                            height: shown ? Geometry.localAdjustmentsManager.listElemHeight : 0
                            onYChanged: if (model.cp_selected) scrollIntoView()

                            sourceComponent: LocalAdjustmentListElem {
                                id: element

                                function scrollToElement() {
                                    rowLoader.scrollIntoView()
                                }

                                objectName: "CPListItem" + rowLoader.rowIndex
                                width: Geometry.localAdjustmentsManager.listElemWidth
                                height: Geometry.localAdjustmentsManager.listElemHeight
                                inkingCheckboxVisible: root.inkingCheckboxVisible
                                enableButtonGroup: enableGroup
                                inkingButtonGroup: inkingGroup
                                isCPGroup: rowLoader.itemModel.cp_type !== ControlPointType.REGULAR
                                controlPointId: rowLoader.itemModel.cp_id
                                controlPointName: rowLoader.itemModel.cp_name
                                controlPointEnabled: rowLoader.itemModel.cp_active
                                controlPointInkingShowed: rowLoader.itemModel.cp_inking

                                onClicked: mouse => root.selectByClick(rowLoader.itemModel.cp_id,
                                                                       rowLoader.itemModel.cp_selected,
                                                                       mouse.modifiers)
                                onSelected: scrollToElement()
                                onIsCPGroupChanged: if (rowLoader.itemModel.cp_selected) scrollToElement()
                                onControlPointEnabledChanged: {
                                    if (controlPointEnabled !== rowLoader.itemModel.cp_active)
                                        root.localAdjustmentsController.activateLocalAdjustment(
                                            rowLoader.itemModel.cp_id, controlPointEnabled)
                                }
                                onControlPointInkingShowedChanged: root.localAdjustmentsController.setLocalAdjustmentInking(
                                                                       rowLoader.itemModel.cp_id, controlPointInkingShowed)
                                onControlPointElementHoveredChanged: root.localAdjustmentsController.setLocalAdjustmentHovered(
                                                                         rowLoader.itemModel.cp_id, controlPointElementHovered)

                                Rectangle {
                                    width: Geometry.localAdjustmentsManager.listElemWidth
                                    height: Geometry.localAdjustmentsManager.listElemsSpacing
                                    color: Constants.colorMediumGray6
                                    visible: rowLoader.rowIndex > 0
                                }
                            }
                        }
                    }
                }
            }

            Rectangle {
                anchors.fill: parent
                color: Constants.colorTransparent
                border.width: Geometry.localAdjustmentsManager.listElemsSpacing
                border.color: Constants.colorMediumGray6
            }
        }
    }
}
