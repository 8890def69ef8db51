import QtQuick
import app
import velControls
import ControlPointType 1.0
import LocalAdjustmentKind 1.0
import LocalAdjustmentSelectType 1.0

// The centre handle of a point-shaped local adjustment and the gesture
// every on-image widget follows: a press selects (or, with Alt, copies),
// each drag step moves the point under the pointer, and the end of the
// press stores the gesture as one history step.
FocusScope {
    id: root

    property bool selected: false
    property bool selectedAsMain: false
    property bool selectedAsChild: false
    property bool noChildSelected: true
    property bool isMouseOverPreview: false
    property point topLeftPosition: Qt.point(0, 0)
    property int xCenter: 0
    property int yCenter: 0
    property var localAdjustmentsController: undefined
    property var pointController: localAdjustmentsController ? localAdjustmentsController.geometries.controlPoint
                                                             : undefined
    property var colorPicker: false
    property var copiedCpId: undefined
    readonly property bool diameterItemsVisible: cp_hovered
                                                 || (cp_type !== ControlPointType.GROUP && selected && noChildSelected
                                                     && isMouseOverPreview)
                                                 || (selectedAsChild && (cp_parent_hovered || isMouseOverPreview))
                                                 || (cp_selected_as_main && isMouseOverPreview)
    readonly property alias centerHandle: mouseArea

    signal clicked()
    signal released()
    signal controlPointWasCopied()

    x: xCenter - width / 2
    y: yCenter - height / 2
    state: "default"

    // The id the drag moves: the copy made by an Alt-press, else this point.
    function movedId() {
        return root.copiedCpId == undefined ? root.controlPointId : root.copiedCpId
    }

    onReleased: {
        copiedCpId = undefined
        localAdjustmentsController.storeHistoryCommand()
    }

    // What the states change when the widget has no colour picker.
    QtObject {
        id: noColorPicker
        property bool canBeVisible: false
    }

    SvgImage {
        id: activePointImage
        objectName: root.objectName + "_ActivePointImage"
        property real size: cp_type === ControlPointType.GROUP ? Geometry.controlPoint.smallCenterDiameter
                                                               : Geometry.controlPoint.centerDiameter
        width: size
        height: size
        anchors.centerIn: parent
        // Above the widget's own parts: for a small circle the handle, not
        // the ring around it, takes the press.
        z: 1

        MouseArea {
            id: mouseArea
            objectName: root.objectName + "_ControlPointMouseArea"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            acceptedButtons: Qt.LeftButton

            onPressed: mouse => {
                root.forceActiveFocus()
                root.localAdjustmentsController.addingLocalAdjustment = LocalAdjustmentKind.None
                if (mouse.modifiers & Qt.AltModifier) {
                    root.localAdjustmentsController.copyLocalAdjustments([root.controlPointId], false)
                    root.controlPointWasCopied()
                    return
                }
                if (mouse.modifiers & (Qt.ControlModifier | Qt.ShiftModifier))
                    root.localAdjustmentsController.selectLocalAdjustment(root.controlPointId, !root.selected,
                                                                          LocalAdjustmentSelectType.AddSelect)
                else if (!root.selected)
                    root.localAdjustmentsController.selectLocalAdjustment(root.controlPointId, true,
                                                                          LocalAdjustmentSelectType.SimpleSelect)
                root.clicked()
            }
            onPositionChanged: mouse => {
                if (!pressed)
                    return
                const withInking = (mouse.modifiers & Qt.ControlModifier) !== 0
                if (withInking && !root.selected)
                    root.localAdjustmentsController.selectLocalAdjustment(root.controlPointId, true,
                                                                          LocalAdjustmentSelectType.SimpleSelect)
                const p = mapToItem(root.parent, mouse.x, mouse.y)
                root.pointController.moveCenterPoint(root.movedId(),
                                                     Qt.point(p.x + root.width / 2 - root.topLeftPosition.x,
                                                              p.y + root.height / 2 - root.topLeftPosition.y),
                                                     withInking)
            }
            // The end of the press, also when the grab is taken away.
            onPressedChanged: if (!pressed) root.released()
            onContainsMouseChanged: root.localAdjustmentsController.setLocalAdjustmentHovered(root.controlPointId,
                                                                                             containsMouse)
        }
    }

    readonly property string imageFolder: "qrc:/app/res/images/controlpoint/cursors/"
    readonly property bool pressedNow: mouseArea.containsPress

    states: [
        State {
            name: "default"
            when: cp_type === ControlPointType.REGULAR && !root.selected && !cp_hovered && root.isMouseOverPreview
            PropertyChanges { target: activePointImage; source: root.imageFolder + "still.svg" }
        },
        State {
            name: "hovered"
            when: cp_type === ControlPointType.REGULAR && !root.selected && cp_hovered && !root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "hover.svg" }
        },
        State {
            name: "clicked"
            when: cp_type === ControlPointType.REGULAR && !root.selected && root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "on-click.svg" }
        },
        State {
            name: "selected"
            when: cp_type === ControlPointType.REGULAR && root.selected && !cp_hovered && !root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "selected.svg" }
            PropertyChanges { target: root.colorPicker ? root.colorPicker : noColorPicker; canBeVisible: true }
        },
        State {
            name: "selected_hover"
            when: cp_type === ControlPointType.REGULAR && root.selected && cp_hovered && !root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "selected-hover.svg" }
            PropertyChanges { target: root.colorPicker ? root.colorPicker : noColorPicker; canBeVisible: true }
        },
        State {
            name: "selected_clicked"
            when: cp_type === ControlPointType.REGULAR && root.selected && root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "selected-on-click.svg" }
        },
        State {
            name: "group_still"
            when: cp_type === ControlPointType.GROUP_MAIN && !root.selected && !cp_hovered && root.isMouseOverPreview
            PropertyChanges { target: activePointImage; source: root.imageFolder + "group-main-still.svg" }
        },
        State {
            name: "group_hovered"
            when: cp_type === ControlPointType.GROUP_MAIN && !root.selected && cp_hovered && !root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "group-main-hover.svg" }
        },
        State {
            name: "group_clicked"
            when: cp_type === ControlPointType.GROUP_MAIN && !root.selected && root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "group-main-on-click.svg" }
        },
        State {
            name: "group_selected"
            when: cp_type === ControlPointType.GROUP_MAIN && root.selected && !cp_hovered && !root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "group-main-selected.svg" }
            PropertyChanges { target: root.colorPicker ? root.colorPicker : noColorPicker; canBeVisible: true }
        },
        State {
            name: "group_selected_hover"
            when: cp_type === ControlPointType.GROUP_MAIN && root.selected && cp_hovered && !root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "group-main-selected-hover.svg" }
            PropertyChanges { target: root.colorPicker ? root.colorPicker : noColorPicker; canBeVisible: true }
        },
        State {
            name: "group_selected_clicked"
            when: cp_type === ControlPointType.GROUP_MAIN && root.selected && root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "group-main-selected-on-click.svg" }
        },
        State {
            name: "child_still"
            when: cp_type === ControlPointType.GROUP
                  && ((root.selected && root.isMouseOverPreview) || cp_parent_hovered)
                  && !root.selectedAsChild && !cp_hovered
            PropertyChanges { target: activePointImage; source: root.imageFolder + "group-small-still.svg" }
        },
        State {
            name: "child_hovered"
            when: cp_type === ControlPointType.GROUP && root.selected && !root.selectedAsChild && cp_hovered
                  && !root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "group-small-hover.svg" }
        },
        State {
            name: "child_clicked"
            when: cp_type === ControlPointType.GROUP && root.selected && !root.selectedAsChild && root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "group-small-on-click.svg" }
        },
        State {
            name: "child_selected"
            when: cp_type === ControlPointType.GROUP && root.selectedAsChild && !cp_hovered && !root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "group-small-selected.svg" }
            PropertyChanges { target: root.colorPicker ? root.colorPicker : noColorPicker; canBeVisible: true }
        },
        State {
            name: "child_selected_hover"
            when: cp_type === ControlPointType.GROUP && root.selectedAsChild && cp_hovered && !root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "group-small-selected-hover.svg" }
        },
        State {
            name: "child_selected_clicked"
            when: cp_type === ControlPointType.GROUP && root.selectedAsChild && root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "group-small-selected-on-click.svg" }
        },
        State {
            name: "hidden"
            when: !root.selected
            PropertyChanges { target: activePointImage; source: "" }
            PropertyChanges { target: mouseArea; hoverEnabled: false; cursorShape: undefined }
        }
    ]
}
