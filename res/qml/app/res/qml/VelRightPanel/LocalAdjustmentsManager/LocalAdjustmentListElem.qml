import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import LAVersion 1.0
import LocalAdjustmentKind 1.0
import app
import velControls

// One row of the local-adjustments list: the kind icon, the name, the mask
// and the effect toggles. It reads cp_kind, cp_selected and cp_inverted from
// the model delegate it is made in.
Rectangle {
    id: root

    readonly property string icons: "qrc:/app/res/images/rightPanel/localAdjustmentsManager/"
    property alias controlPointId: nameInput.controlPointId
    property alias controlPointName: nameInput.text
    property alias controlPointEnabled: effectToggle.checked
    property alias controlPointInkingShowed: inkingToggle.checked
    property alias controlPointElementHovered: hover.hovered
    property alias inkingCheckboxVisible: inkingToggle.visible
    property ButtonGroup enableButtonGroup: null
    property ButtonGroup inkingButtonGroup: null
    property bool isCPGroup: false
    readonly property bool isControlLineType: cp_kind === LocalAdjustmentKind.PositiveLine
                                              || cp_kind === LocalAdjustmentKind.NegativeLine
    readonly property bool isNewLaType: FilterParametersControl.laType === LAVersion.New

    // The plain, inverted or group variant of a state's icon; "" for no group variant.
    function iconOf(plain, inverted, group) {
        if (root.isCPGroup && group !== "")
            return root.icons + group
        return root.icons + (cp_inverted ? inverted : plain)
    }

    signal clicked(var mouse)
    signal selected()

    color: Constants.colorMediumGrey2c

    onEnableButtonGroupChanged: if (enableButtonGroup) enableButtonGroup.addButton(effectToggle)
    onInkingButtonGroupChanged: if (inkingButtonGroup) inkingButtonGroup.addButton(inkingToggle)
    Component.onDestruction: {
        if (enableButtonGroup)
            enableButtonGroup.removeButton(effectToggle)
        if (inkingButtonGroup)
            inkingButtonGroup.removeButton(inkingToggle)
    }

    RowLayout {
        objectName: "cpLinesSelection"
        anchors.left: parent.left
        anchors.leftMargin: Geometry.localAdjustmentsManager.listElemLeftMarginInner
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        spacing: Geometry.localAdjustmentsManager.listElemLeftMarginInner

        SvgImage {
            id: kindIcon
            objectName: "cpKindIcon"
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: Geometry.localAdjustmentsManager.listElemItemsWidth
            Layout.preferredHeight: Geometry.localAdjustmentsManager.listElemItemsHeight
        }

        LocalAdjustmentNameTextInput {
            id: nameInput
            objectName: "nameTextInput"
            Layout.fillHeight: true
            Layout.preferredWidth: Geometry.localAdjustmentsManager.listElemNameWidth
            Layout.alignment: Qt.AlignVCenter
            color: Constants.colorLightGray6
            onClicked: mouse => root.clicked(mouse)
        }
    }

    RowLayout {
        objectName: "CPButtons"
        height: Geometry.localAdjustmentsManager.listElemItemsHeight
        spacing: Geometry.localAdjustmentsManager.marginTop
        anchors.right: parent.right
        anchors.rightMargin: Geometry.localAdjustmentsManager.listElemItemsHeight
        anchors.verticalCenter: parent.verticalCenter

        VelCheckBox {
            id: inkingToggle
            objectName: "InkingCheckBox"
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: Geometry.localAdjustmentsManager.listElemItemsWidth
            Layout.preferredHeight: Geometry.localAdjustmentsManager.listElemItemsHeight
            tooltipText: qsTr("Show/hide mask for Local Adjustment")
            indicator: SvgImage {
                anchors.verticalCenter: parent.verticalCenter
                width: Geometry.defaultCheckBoxSize
                height: Geometry.defaultCheckBoxSize
                source: inkingToggle.checked ? root.icons + "icon-control-point-mask.svg"
                                             : root.icons + "icon-control-point-mask-disabled.svg"
            }
        }

        VelCheckBox {
            id: effectToggle
            objectName: "Checkbox"
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: Geometry.localAdjustmentsManager.listElemItemsWidth
            Layout.preferredHeight: Geometry.localAdjustmentsManager.listElemItemsHeight
            tooltipText: qsTr("Show/hide effect for Local Adjustment")
        }
    }

    HoverHandler {
        id: hover
    }

    // Tried in order: the first whose condition holds is in force.
    states: [
        State {
            name: "SELECTED_LUMASK"
            when: cp_selected && cp_kind === LocalAdjustmentKind.LuminosityMask
            PropertyChanges {
                kindIcon.source: root.iconOf("icon-luminocity-mask-selected.svg",
                                             "icon-luminocity-mask-inverted-selected.svg", "")
                root.color: Constants.colorMediumGray6
            }
        },
        State {
            name: "UNSELECTED_LUMASK"
            when: !cp_selected && cp_kind === LocalAdjustmentKind.LuminosityMask
            PropertyChanges {
                kindIcon.source: root.iconOf("icon-luminocity-mask.svg", "icon-luminocity-mask-inverted.svg", "")
            }
        },
        State {
            name: "SELECTED_POLYGON"
            when: cp_selected && cp_kind === LocalAdjustmentKind.PositivePolygon
            PropertyChanges {
                kindIcon.source: root.iconOf("icon-control-polygon-selected.svg",
                                             "icon-control-polygon-inverted-selected.svg", "")
                root.color: Constants.colorMediumGray6
            }
        },
        State {
            name: "UNSELECTED_POLYGON"
            when: !cp_selected && cp_kind === LocalAdjustmentKind.PositivePolygon
            PropertyChanges {
                kindIcon.source: root.iconOf("icon-control-polygon.svg", "icon-control-polygon-inverted.svg", "")
            }
        },
        State {
            name: "SELECTED_CP"
            when: cp_selected && !root.isControlLineType && !root.isNewLaType
            PropertyChanges {
                kindIcon.source: root.iconOf("icon-control-point-selected.svg",
                                             "icon-control-point-inverted-selected.svg",
                                             "icon-control-point-group-selected.svg")
                root.color: Constants.colorMediumGray6
            }
        },
        State {
            name: "UNSELECTED_CP"
            when: !cp_selected && !root.isControlLineType && !root.isNewLaType
            PropertyChanges {
                kindIcon.source: root.iconOf("icon-control-point.svg", "icon-control-point-inverted.svg",
                                             "icon-control-point-group-unselected.svg")
            }
        },
        State {
            name: "SELECTED_NEW_CP"
            when: cp_selected && !root.isControlLineType && root.isNewLaType
            PropertyChanges {
                kindIcon.source: root.iconOf("icon-new-control-point-selected.svg",
                                             "icon-new-control-point-inverted-selected.svg", "")
                root.color: Constants.colorMediumGray6
            }
        },
        State {
            name: "UNSELECTED_NEW_CP"
            when: !cp_selected && !root.isControlLineType && root.isNewLaType
            PropertyChanges {
                kindIcon.source: root.iconOf("icon-new-control-point.svg", "icon-new-control-point-inverted.svg", "")
            }
        },
        State {
            name: "SELECTED_CL"
            when: cp_selected && root.isControlLineType
            PropertyChanges {
                kindIcon.source: root.iconOf("icon-control-line-selected.svg",
                                             "icon-control-line-inverted-selected.svg",
                                             "icon-control-line-group-selected.svg")
                root.color: Constants.colorMediumGray6
            }
        },
        State {
            name: "UNSELECTED_CL"
            when: !cp_selected && root.isControlLineType
            PropertyChanges {
                kindIcon.source: root.iconOf("icon-control-line.svg", "icon-control-line-inverted.svg",
                                             "icon-control-line-group-unselected.svg")
            }
        }
    ]

    onStateChanged: if (state.startsWith("SELECTED_")) root.selected()
}
