import QtQuick
import app
import velControls
import ControlPointType 1.0
import LocalAdjustmentKind 1.0
import LocalAdjustmentSelectType 1.0
import PolygonQuickItem 1.0

// A polygon local adjustment over the whole preview zone: the outline with
// a handle per corner (which, while the polygon is drawn, takes the clicks
// that add corners and close it), the centre image that selects, copies and
// drags the whole polygon, the antenna and the colour picker.
FocusScope {
    id: root

    property alias controlPointId: polygonItem.polygonId
    property alias localAdjustmentsController: polygonItem.controller
    property alias polygon: polygonItem.polygon
    property alias createMode: polygonItem.createMode
    property bool selected: false
    property bool selectedAsMain: false
    property bool selectedAsChild: false
    property bool noChildSelected: true
    property bool isMouseOverPreview: false
    property point topLeftPosition: Qt.point(0, 0)
    property point outputImageTopLeftPosition: Qt.point(0, 0)
    property point imageShiftPoint: Qt.point(0, 0)
    property var baseForMapping
    property int xCenter: 0
    property int yCenter: 0
    property var localAdjustmentsModel
    property var polygonController: localAdjustmentsController ? localAdjustmentsController.geometries.controlPolygon
                                                               : undefined
    property point colorPickerPoint: Qt.point(0, 0)
    property bool colorPickerSelected: false
    property var copiedCpId: undefined
    readonly property bool diameterItemsVisible: cp_hovered
                                                 || (cp_type !== ControlPointType.GROUP && selected && noChildSelected
                                                     && isMouseOverPreview)
                                                 || (selectedAsChild && (cp_parent_hovered || isMouseOverPreview))
                                                 || (cp_selected_as_main && isMouseOverPreview)
    readonly property string imageFolder: "qrc:/app/res/images/controlpoint/cursors/"
    readonly property bool pressedNow: mouseArea.containsPress

    signal clicked()
    signal released()
    signal controlPointWasCopied()

    onReleased: {
        copiedCpId = undefined
        localAdjustmentsController.storeHistoryCommand()
    }

    PolygonQuickItem {
        id: polygonItem
        objectName: root.objectName + "_Polygon"
        anchors.fill: parent
        visible: root.diameterItemsVisible
        opacity: root.selectedAsMain ? Constants.enabledOpacityLevel : Constants.cpRadiusNotSelectedOpacity
        geomertyController: root.polygonController
        activeHandleIds: root.polygonController && root.polygonController.selectedHandleLAId === root.controlPointId
                         ? root.polygonController.selectedHandleIds : []
        imageShift: Qt.point(root.imageShiftPoint.x + root.topLeftPosition.x,
                             root.imageShiftPoint.y + root.topLeftPosition.y)
        onImageShiftChanged: update()
        handle: Component {
            PolygonHandle {
                imageShift: parent ? parent.imageShift : Qt.point(0, 0)
                onPressedChanged: if (parent) parent.setResizeState(pressed)
            }
        }
    }

    SvgImage {
        id: activePointImage
        objectName: root.objectName + "_ActivePointImage"
        property real size: cp_type === ControlPointType.GROUP ? Geometry.controlPoint.smallCenterDiameter
                                                               : Geometry.controlPoint.centerDiameter
        readonly property real actualRadius: height / 2 + Geometry.controlLine.circleMargin
        width: size
        height: size
        x: root.xCenter - width / 2 + root.imageShiftPoint.x + root.topLeftPosition.x
        y: root.yCenter - height / 2 + root.imageShiftPoint.y + root.topLeftPosition.y
        visible: !root.createMode

        MouseArea {
            id: mouseArea
            objectName: root.objectName + "_ControlPolygonMouseArea"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor

            onPressed: mouse => {
                // The corner selection goes first, also before a copy.
                root.polygonController.resetSelectedHandle()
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
                if (!pressed || root.createMode)
                    return
                const withInking = (mouse.modifiers & Qt.ControlModifier) !== 0
                if (withInking && !root.selected)
                    root.localAdjustmentsController.selectLocalAdjustment(root.controlPointId, true,
                                                                          LocalAdjustmentSelectType.SimpleSelect)
                const p = mapToItem(root.baseForMapping, mouse.x, mouse.y)
                root.polygonController.moveCenterPoint(root.copiedCpId == undefined ? root.controlPointId
                                                                                    : root.copiedCpId,
                                                       Qt.point(p.x - root.outputImageTopLeftPosition.x,
                                                                p.y - root.outputImageTopLeftPosition.y),
                                                       withInking)
            }
            // The end of the press, also when the grab is taken away.
            onPressedChanged: if (!pressed) root.released()
            onContainsMouseChanged: root.localAdjustmentsController.setLocalAdjustmentHovered(root.controlPointId,
                                                                                             containsMouse)
        }
    }

    Item {
        id: antennaOrigin
        anchors.centerIn: activePointImage
        anchors.verticalCenterOffset: activePointImage.actualRadius
    }

    Item {
        id: antenna
        readonly property bool verticalMirroring: root.parent
                                                  && root.y + antennaOrigin.y + antennaLoader.height
                                                     > root.parent.height
        LayoutMirroring.enabled: root.parent && root.x + antennaOrigin.x + antennaConnector.width
                                                + antennaLoader.width > root.parent.width
        LayoutMirroring.childrenInherit: true
        anchors.left: activePointImage.horizontalCenter
        anchors.leftMargin: -Geometry.controlPoint.circleMargin
        anchors.top: activePointImage.verticalCenter
        anchors.topMargin: verticalMirroring ? -height - activePointImage.actualRadius : activePointImage.actualRadius
        visible: root.localAdjustmentsController.showAntenna && root.selected && cp_selected_as_main
                 && root.isMouseOverPreview && !root.createMode

        VelAntennaLine {
            id: antennaConnector
            length: Geometry.antenna.controlPointConnectroLength
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
        }

        Loader {
            id: antennaLoader
            objectName: "antennaLoader"
            asynchronous: false
            // Made only while the antenna shows (see the point's antenna).
            active: antenna.visible
            anchors.top: antennaConnector.verticalCenter
            anchors.topMargin: antenna.verticalMirroring ? -height : 0
            anchors.left: antennaConnector.right
            sourceComponent: VelAntennaSliders {
                objectName: "antennaSliders"
                verticalMirroring: antenna.verticalMirroring
                model: root.localAdjustmentsModel ? root.localAdjustmentsModel.slidersModel : null
                localAdjustmentsController: root.localAdjustmentsController
            }
        }
    }

    VelLAColorPicker {
        id: colorPicker
        canBeVisible: false
        isMouseOverPreview: root.isMouseOverPreview
        localAdjustmentsController: root.localAdjustmentsController
        controlPointId: root.controlPointId
        copiedCpId: root.copiedCpId
        parentObjectName: root.objectName
        baseForMapping: root.baseForMapping
        outputImageTopLeftPosition: root.outputImageTopLeftPosition
        hotSpotX: root.colorPickerPoint.x + root.imageShiftPoint.x + root.topLeftPosition.x
        hotSpotY: root.colorPickerPoint.y + root.imageShiftPoint.y + root.topLeftPosition.y
        onReleased: root.released()
    }

    states: [
        State {
            name: "default"
            when: cp_type === ControlPointType.REGULAR && !root.selected && !cp_hovered && root.isMouseOverPreview
            PropertyChanges {
                target: activePointImage
                source: "qrc:/app/res/images/controlpolygon/cursors/polygon_center_still.svg"
            }
        },
        State {
            name: "default_selected"
            when: cp_type === ControlPointType.REGULAR && root.selected && !cp_hovered && !root.isMouseOverPreview
            PropertyChanges {
                target: activePointImage
                source: "qrc:/app/res/images/controlpolygon/cursors/polygon_center_selected.svg"
            }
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
            PropertyChanges { target: colorPicker; canBeVisible: true }
        },
        State {
            name: "selected_hover"
            when: cp_type === ControlPointType.REGULAR && root.selected && cp_hovered && !root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "selected-hover.svg" }
            PropertyChanges { target: colorPicker; canBeVisible: true }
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
            PropertyChanges { target: colorPicker; canBeVisible: true }
        },
        State {
            name: "group_selected_hover"
            when: cp_type === ControlPointType.GROUP_MAIN && root.selected && cp_hovered && !root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "group-main-selected-hover.svg" }
            PropertyChanges { target: colorPicker; canBeVisible: true }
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
            PropertyChanges { target: colorPicker; canBeVisible: true }
        },
        State {
            name: "child_selected_hover"
            when: cp_type === ControlPointType.GROUP && root.selectedAsChild && cp_hovered && !root.pressedNow
            PropertyChanges { target: activePointImage; source: root.imageFolder + "group-small-selected-hover.svg" }
            PropertyChanges { target: colorPicker; canBeVisible: true }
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
