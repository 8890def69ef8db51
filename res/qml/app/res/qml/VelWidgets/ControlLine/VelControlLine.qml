import QtQuick
import app
import velControls
import ControlPointType 1.0
import CursorChanger 1.0
import LocalAdjustmentKind 1.0
import LocalAdjustmentSelectType 1.0

// A control line over the whole preview: its centre point and centre line,
// where the adjustment is full, and its outer point and outer line, where it
// has faded out. Dragging a point moves or turns the line, dragging a line
// changes the distance between the two.
FocusScope {
    id: root

    property point centerPoint: Qt.point(0, 0)
    property point outerPoint: Qt.point(0, 0)
    property point colorPickerPoint: Qt.point(0, 0)
    property point topLeftPosition: Qt.point(0, 0)
    property var baseForMapping: undefined
    property size previewSize: Qt.size(0, 0)
    property point imageShiftPoint: Qt.point(0, 0)
    property point outputImageTopLeftPosition: Qt.point(0, 0)
    property var controlPointId: undefined
    property bool selected: false
    property bool selectedAsMain: false
    property bool selectedAsChild: false
    property bool noChildSelected: true
    property bool isMouseOverPreview: false
    property bool colorPickerSelected: false
    property var localAdjustmentsController: FilterParametersControl.localAdjustmentsController
    property real areaWidth: 0
    property real controlLineSize: 0
    property var copiedCpId: undefined

    readonly property bool isCenterOrOuterPointContainsPress: centerPointMouseArea.pressed
                                                              || outerPointMouseArea.pressed
    readonly property bool isHoveredOnPreview: cp_hovered && isMouseOverPreview
    readonly property bool isNotHoveredMouseOnPreview: !cp_hovered && isMouseOverPreview
    readonly property bool isNotHoveredMouseNotOnPreview: !cp_hovered && !isMouseOverPreview
    readonly property bool isRegularSelectedAsMain: cp_type === ControlPointType.REGULAR && selected && selectedAsMain
    readonly property bool isRegularSelectedButNotAsMain: cp_type === ControlPointType.REGULAR && selected
                                                          && !selectedAsMain
    readonly property bool isRegularNotSelected: cp_type === ControlPointType.REGULAR && !selected
    readonly property bool isGroupNotSelected: cp_type === ControlPointType.GROUP && !selected
    readonly property bool isGroupSelectedAsChild: cp_type === ControlPointType.GROUP && selected && selectedAsChild
    readonly property bool isGroupSelectedButNotAsMain: cp_type === ControlPointType.GROUP && selected
                                                        && !selectedAsMain
    readonly property bool isGroupMainSelected: cp_type === ControlPointType.GROUP_MAIN && selected
    readonly property bool isGroupMainNotSelected: cp_type === ControlPointType.GROUP_MAIN && !selected
    readonly property bool isGroupMainSelectedAsMain: isGroupMainSelected && selectedAsMain
    readonly property bool isGroupMainSelectedButNotAsMain: isGroupMainSelected && !selectedAsMain

    signal clicked()
    signal controlPointWasCopied()

    width: previewSize.width
    height: previewSize.height
    state: "default"

    function mapToBase(thisItem, x, y) {
        const p = thisItem.mapToItem(baseForMapping, x, y)
        return Qt.point(p.x - outputImageTopLeftPosition.x, p.y - outputImageTopLeftPosition.y)
    }

    function handleOnPressed(mouse) {
        root.forceActiveFocus()
        localAdjustmentsController.addingLocalAdjustment = LocalAdjustmentKind.None
        if (mouse.modifiers & Qt.AltModifier) {
            localAdjustmentsController.copyLocalAdjustments([controlPointId], false)
            root.controlPointWasCopied()
            return
        }
        if (mouse.modifiers & (Qt.ControlModifier | Qt.ShiftModifier))
            localAdjustmentsController.selectLocalAdjustment(controlPointId, !selected,
                                                             LocalAdjustmentSelectType.AddSelect)
        else if (!selected)
            localAdjustmentsController.selectLocalAdjustment(controlPointId, true,
                                                             LocalAdjustmentSelectType.SimpleSelect)
        root.clicked()
    }

    function handleOnReleased() {
        copiedCpId = undefined
        localAdjustmentsController.storeHistoryCommand()
    }

    function handleOnContainsMouseChanged(containsMouse) {
        localAdjustmentsController.setLocalAdjustmentHovered(controlPointId, containsMouse)
    }

    // One drag step of a mouse area: the operation of the line controller it stands for.
    function handleOnPositionChanged(area, mouse, operation) {
        if (!area.pressed)
            return
        const withInking = (mouse.modifiers & Qt.ControlModifier) !== 0
        if (withInking && !selected)
            localAdjustmentsController.selectLocalAdjustment(controlPointId, true,
                                                             LocalAdjustmentSelectType.SimpleSelect)
        const id = copiedCpId == undefined ? controlPointId : copiedCpId
        localAdjustmentsController.geometries.controlLine[operation](id, mapToBase(area, mouse.x, mouse.y),
                                                                     withInking)
    }

    function getCursorShapeBasedOnRotationAngle(angle) {
        return [Qt.SizeVerCursor, Qt.SizeBDiagCursor, Qt.SizeHorCursor,
                Qt.SizeFDiagCursor][Math.floor(angle / 45 + 8.5) % 4]
    }

    // The images of the states; an empty name draws nothing.
    function image(path) {
        return path ? "qrc:/app/res/images/controlline/" + path : ""
    }

    Item {
        id: centerLine
        objectName: root.objectName + "_CenterLine"
        readonly property bool imageShown: centerLineImage.source !== ""
        width: Geometry.controlLine.lineMouseAreaWidth
        height: root.controlLineSize
        anchors.centerIn: centerPointImage
        rotation: centerPointImage.rotation + 90

        Column {
            id: centerLineImage
            objectName: root.objectName + "_CenterLineImage"
            property string source: ""
            width: Geometry.controlLine.lineWidth
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter

            Repeater {
                objectName: "Repeater"
                model: Math.ceil(centerLineImage.height / Geometry.controlLine.lineHeight)
                SvgImage {
                    objectName: "line_part_" + index
                    width: centerLineImage.width
                    height: Geometry.controlLine.lineHeight
                    antialiasing: true
                    source: centerLineImage.source
                }
            }
        }

        MouseArea {
            id: centerLineMouseArea
            objectName: root.objectName + "_CenterLineMouseArea"
            anchors.fill: parent
            hoverEnabled: true
            enabled: centerLine.imageShown
            cursorShape: centerLineImage.source != "" ? root.getCursorShapeBasedOnRotationAngle(centerPointImage.rotation)
                                                      : Qt.ArrowCursor
            onPressed: mouse => root.handleOnPressed(mouse)
            onPressedChanged: if (!pressed) root.handleOnReleased()
            onContainsMouseChanged: root.handleOnContainsMouseChanged(containsMouse)
            onPositionChanged: mouse => root.handleOnPositionChanged(centerLineMouseArea, mouse, "moveCenterLine")
        }
    }

    SvgImage {
        id: centerPointImage
        objectName: root.objectName + "_CenterPointImage"
        readonly property real actualRadius: height / 2 + Geometry.controlLine.circleMargin
        width: Geometry.controlLine.centerPointSize
        height: Geometry.controlLine.centerPointSize
        x: root.centerPoint.x - width / 2 + root.imageShiftPoint.x + root.topLeftPosition.x
        y: root.centerPoint.y - height / 2 + root.imageShiftPoint.y + root.topLeftPosition.y
        rotation: getAngle(root.outerPoint.x, root.outerPoint.y)

        // Clockwise from straight up to the outer point, 0 to 360.
        function getAngle(x, y) {
            return -Math.atan2(x - root.centerPoint.x, y - root.centerPoint.y) * 180 / Math.PI + 180
        }

        MouseArea {
            id: centerPointMouseArea
            objectName: root.objectName + "_CenterPointMouseArea"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: centerPointImage.source != "" ? Qt.PointingHandCursor : Qt.ArrowCursor
            onPressed: mouse => root.handleOnPressed(mouse)
            onPressedChanged: if (!pressed) root.handleOnReleased()
            onContainsMouseChanged: root.handleOnContainsMouseChanged(containsMouse)
            onPositionChanged: mouse => root.handleOnPositionChanged(centerPointMouseArea, mouse, "moveCenterPoint")
        }
    }

    Item {
        id: antennaOrigin
        anchors.centerIn: centerPointImage
        anchors.verticalCenterOffset: centerPointImage.actualRadius
    }

    Item {
        id: outerLine
        objectName: root.objectName + "_OuterLine"
        height: Geometry.controlLine.lineMouseAreaWidth
        width: root.controlLineSize
        anchors.centerIn: outerPointImage
        rotation: outerPointImage.rotation

        SvgImage {
            id: outerLineImage
            objectName: root.objectName + "_OuterLineImage"
            anchors.centerIn: parent
            width: outerLine.width
            height: Geometry.controlLine.lineWidth
            antialiasing: true
        }

        MouseArea {
            id: outerLineMouseArea
            objectName: root.objectName + "_OuterLineMouseArea"
            anchors.fill: parent
            hoverEnabled: true
            enabled: centerLine.imageShown
            cursorShape: centerLineImage.source != "" ? root.getCursorShapeBasedOnRotationAngle(centerPointImage.rotation)
                                                      : Qt.ArrowCursor
            onPressed: mouse => root.handleOnPressed(mouse)
            onPressedChanged: if (!pressed) root.handleOnReleased()
            onContainsMouseChanged: root.handleOnContainsMouseChanged(containsMouse)
            onPositionChanged: mouse => root.handleOnPositionChanged(outerLineMouseArea, mouse, "moveOuterLine")
        }
    }

    SvgImage {
        id: outerPointImage
        objectName: root.objectName + "_OuterPointImage"
        width: Geometry.controlLine.largeOuterPointSize
        height: Geometry.controlLine.largeOuterPointSize
        x: root.outerPoint.x - width / 2 + root.imageShiftPoint.x + root.topLeftPosition.x
        y: root.outerPoint.y - height / 2 + root.imageShiftPoint.y + root.topLeftPosition.y
        rotation: centerPointImage.rotation
        onSourceChanged: cursorChanger.updateCursorRotation()
        onRotationChanged: cursorChanger.updateCursorRotation()

        SvgImage {
            objectName: outerPointImage.objectName + "_OuterArrow"
            width: Geometry.controlLine.outerIconSize
            height: Geometry.controlLine.outerIconSize
            antialiasing: true
            source: centerLine.imageShown ? "qrc:/app/res/images/controlline/lines/outer/control-line-end.svg" : ""
            rotation: 180
            anchors.top: parent.bottom
            anchors.topMargin: Geometry.controlLine.outerIconOffset
            anchors.horizontalCenter: parent.horizontalCenter
        }

        MouseArea {
            id: outerPointMouseArea
            objectName: root.objectName + "_OuterPointMouseArea"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onPressed: mouse => root.handleOnPressed(mouse)
            onPressedChanged: if (!pressed) root.handleOnReleased()
            onContainsMouseChanged: root.handleOnContainsMouseChanged(containsMouse)
            onPositionChanged: mouse => root.handleOnPositionChanged(outerPointMouseArea, mouse, "moveOuterPoint")

            CursorChanger {
                id: cursorChanger
                itemToChangeCursor: outerPointMouseArea

                function updateCursorRotation() {
                    if (outerPointImage.source != "") {
                        setCursorImage("qrc:/app/res/images/cursor-rotate.svg")
                        rotateCursor(outerPointImage.rotation + 90)
                    } else {
                        outerPointMouseArea.cursorShape = Qt.ArrowCursor
                    }
                }

                Component.onCompleted: updateCursorRotation()
            }
        }
    }

    Loader {
        id: antennaLoader
        objectName: "antennaLoader"
        readonly property bool verticalMirroring: root.parent
                                                  && root.y + antennaOrigin.y + height > root.parent.height
        LayoutMirroring.enabled: root.parent && root.centerPoint.x + width > root.parent.width
        LayoutMirroring.childrenInherit: true
        anchors.left: centerPointImage.horizontalCenter
        anchors.top: centerPointImage.verticalCenter
        anchors.topMargin: verticalMirroring ? -height - centerPointImage.actualRadius : centerPointImage.actualRadius
        asynchronous: false
        // Made only while shown (see the point's antenna).
        active: root.localAdjustmentsController.showAntenna && root.selected && cp_selected_as_main
                && root.isMouseOverPreview
        sourceComponent: VelAntennaSliders {
            id: antennaSlider
            objectName: "antennaSliders"
            verticalMirroring: antennaLoader.verticalMirroring
            model: root.localAdjustmentsController.localAdjustmentsModel.slidersModel
            localAdjustmentsController: root.localAdjustmentsController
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
        onReleased: root.handleOnReleased()
    }

    states: [
        State {
            name: "default"
            when: root.isRegularNotSelected && root.isNotHoveredMouseOnPreview
            PropertyChanges { target: centerPointImage; source: root.image("cursors/center/still.svg") }
        },
        State {
            name: "selected_main"
            when: root.isRegularSelectedAsMain && !root.isCenterOrOuterPointContainsPress
            PropertyChanges {
                target: centerPointImage
                source: root.image(cp_hovered ? "cursors/center/selected-hover.svg" : "cursors/center/selected.svg")
            }
            PropertyChanges {
                target: centerLineImage
                source: root.image(cp_hovered ? "lines/center/selected-hover.svg"
                                              : root.isMouseOverPreview ? "lines/center/selected.svg" : "")
            }
            PropertyChanges { target: outerPointImage; source: root.image("cursors/outer/handle.svg") }
            PropertyChanges {
                target: outerLineImage
                source: root.image(cp_hovered ? "lines/outer/selected-hover.svg"
                                              : root.isMouseOverPreview ? "lines/outer/selected.svg" : "")
            }
            PropertyChanges { target: colorPicker; canBeVisible: true }
        },
        State {
            name: "selected_secondary"
            when: root.isRegularSelectedButNotAsMain && !root.isCenterOrOuterPointContainsPress
            PropertyChanges {
                target: centerPointImage
                source: root.image(cp_hovered ? "cursors/center/selected-hover.svg" : "cursors/center/selected.svg")
            }
            PropertyChanges {
                target: centerLineImage
                source: root.image(cp_hovered ? "lines/center/selected-hover.svg"
                                              : root.isMouseOverPreview ? "lines/center/selected.svg" : "")
            }
            PropertyChanges {
                target: outerPointImage
                source: root.image(root.isNotHoveredMouseNotOnPreview ? "" : "cursors/outer/handle.svg")
                width: Geometry.controlLine.largeOuterPointSize
                height: Geometry.controlLine.largeOuterPointSize
            }
            PropertyChanges {
                target: outerLineImage
                source: root.image(cp_hovered ? "lines/outer/selected-hover.svg"
                                              : root.isMouseOverPreview ? "lines/outer/selected.svg" : "")
            }
            PropertyChanges { target: colorPicker; canBeVisible: true }
        },
        State {
            name: "not_selected_cl"
            when: root.isRegularNotSelected && !root.isCenterOrOuterPointContainsPress
            PropertyChanges {
                target: centerPointImage
                source: root.image(cp_hovered ? "cursors/center/hovered.svg" : "")
            }
            PropertyChanges { target: centerLineImage; source: root.image(cp_hovered ? "lines/center/hovered.svg" : "") }
            PropertyChanges { target: outerPointImage; source: root.image(cp_hovered ? "cursors/outer/handle.svg" : "") }
            PropertyChanges { target: outerLineImage; source: root.image(cp_hovered ? "lines/outer/hovered.svg" : "") }
        },
        State {
            name: "selected_main_group"
            when: root.isGroupMainSelectedAsMain && !root.isCenterOrOuterPointContainsPress && root.noChildSelected
            PropertyChanges {
                target: centerPointImage
                source: root.image(cp_hovered ? "cursors/center/group-main-selected-hovered.svg"
                                              : "cursors/center/group-main-selected.svg")
            }
            PropertyChanges {
                target: centerLineImage
                source: root.image(cp_hovered ? "lines/center/selected-hover.svg"
                                              : root.isMouseOverPreview ? "lines/center/selected.svg" : "")
            }
            PropertyChanges {
                target: outerPointImage
                source: root.image(root.isNotHoveredMouseNotOnPreview ? "" : "cursors/outer/handle.svg")
                width: Geometry.controlLine.largeOuterPointSize
                height: Geometry.controlLine.largeOuterPointSize
            }
            PropertyChanges {
                target: outerLineImage
                source: root.image(cp_hovered ? "lines/outer/selected-hover.svg"
                                              : root.isMouseOverPreview ? "lines/outer/selected.svg" : "")
            }
            PropertyChanges { target: colorPicker; canBeVisible: true }
        },
        State {
            name: "selected_secondary_group"
            when: root.isGroupMainSelectedButNotAsMain && !root.isCenterOrOuterPointContainsPress
            PropertyChanges {
                target: centerPointImage
                source: root.image(cp_hovered ? "cursors/center/group-main-selected-hovered.svg"
                                              : "cursors/center/group-main-selected.svg")
            }
            PropertyChanges {
                target: centerLineImage
                source: root.image(cp_hovered ? "lines/center/selected-hover.svg"
                                              : root.isMouseOverPreview ? "lines/center/selected.svg" : "")
            }
            PropertyChanges {
                target: outerPointImage
                source: root.image(root.isNotHoveredMouseNotOnPreview ? "" : "cursors/outer/handle.svg")
                width: Geometry.controlLine.largeOuterPointSize
                height: Geometry.controlLine.largeOuterPointSize
            }
            PropertyChanges {
                target: outerLineImage
                source: root.image(cp_hovered ? "lines/outer/selected-hover.svg"
                                              : root.isMouseOverPreview ? "lines/outer/selected.svg" : "")
            }
            PropertyChanges { target: colorPicker; canBeVisible: true }
        },
        State {
            name: "not_selected_group"
            when: root.isGroupMainNotSelected && !root.isCenterOrOuterPointContainsPress
            PropertyChanges {
                target: centerPointImage
                source: root.image(cp_hovered ? "cursors/center/group-main-selected-hovered.svg"
                                              : root.isMouseOverPreview ? "cursors/center/group-still.svg" : "")
            }
            PropertyChanges { target: centerLineImage; source: root.image(cp_hovered ? "lines/center/hovered.svg" : "") }
            PropertyChanges {
                target: outerPointImage
                source: root.image(cp_hovered ? "cursors/outer/handle.svg" : "")
                width: Geometry.controlLine.largeOuterPointSize
                height: Geometry.controlLine.largeOuterPointSize
            }
            PropertyChanges { target: outerLineImage; source: root.image(cp_hovered ? "lines/outer/hovered.svg" : "") }
        },
        State {
            name: "selected_child_in_selected_group"
            when: root.isGroupSelectedAsChild && !root.isCenterOrOuterPointContainsPress
            PropertyChanges {
                target: centerPointImage
                source: root.image(root.childEmphasised ? "cursors/center/group-small-hovered.svg"
                                                        : "cursors/center/group-small-selected.svg")
            }
            PropertyChanges {
                target: centerLineImage
                source: root.image(root.childEmphasised ? "lines/center/selected-hover.svg"
                                                        : root.isMouseOverPreview ? "lines/center/selected.svg" : "")
            }
            PropertyChanges {
                target: outerPointImage
                source: root.image(root.childEmphasised || root.isMouseOverPreview || cp_hovered
                                   ? "cursors/outer/handle.svg" : "")
                width: Geometry.controlLine.largeOuterPointSize
                height: Geometry.controlLine.largeOuterPointSize
            }
            PropertyChanges {
                target: outerLineImage
                source: root.image(root.childEmphasised ? "lines/outer/selected-hover.svg"
                                                        : root.isMouseOverPreview ? "lines/outer/selected.svg" : "")
            }
            PropertyChanges { target: colorPicker; canBeVisible: true }
        },
        State {
            name: "selected_child_in_selected_group_main_behaviour"
            when: root.isGroupMainSelected && !root.noChildSelected && !root.isCenterOrOuterPointContainsPress
            PropertyChanges {
                target: centerPointImage
                source: root.image(root.isHoveredOnPreview ? "cursors/center/group-main-selected-hovered.svg"
                                                           : "cursors/center/group-main-selected.svg")
            }
            PropertyChanges { target: centerLineImage; source: root.image(cp_hovered ? "lines/center/selected-hover.svg" : "") }
            PropertyChanges {
                target: outerPointImage
                source: root.image(cp_hovered ? "cursors/outer/handle.svg" : "")
                width: Geometry.controlLine.largeOuterPointSize
                height: Geometry.controlLine.largeOuterPointSize
            }
            PropertyChanges { target: outerLineImage; source: root.image(cp_hovered ? "lines/outer/selected-hover.svg" : "") }
        },
        State {
            name: "not_selected_child_in_selected_group"
            when: root.isGroupSelectedButNotAsMain && !root.isCenterOrOuterPointContainsPress
            PropertyChanges {
                target: centerPointImage
                source: root.image(cp_hovered ? "cursors/center/group-small-hovered.svg"
                                   : root.isMouseOverPreview ? "cursors/center/group-small-selected.svg"
                                   : cp_parent_hovered ? "cursors/center/group-small-still.svg" : "")
            }
            PropertyChanges { target: centerLineImage; source: root.image(cp_hovered ? "lines/center/hovered.svg" : "") }
            PropertyChanges {
                target: outerPointImage
                source: root.image(cp_hovered ? "cursors/outer/handle.svg" : "")
                width: Geometry.controlLine.largeOuterPointSize
                height: Geometry.controlLine.largeOuterPointSize
            }
            PropertyChanges { target: outerLineImage; source: root.image(cp_hovered ? "lines/outer/hovered.svg" : "") }
        },
        State {
            name: "not_selected_child_in_selected_group_parent_hovered"
            when: root.isGroupNotSelected && cp_parent_hovered && !root.isCenterOrOuterPointContainsPress
            PropertyChanges { target: centerPointImage; source: root.image("cursors/center/group-small-still.svg") }
        },
        State {
            name: "clicked"
            when: root.isCenterOrOuterPointContainsPress
            PropertyChanges {
                target: centerPointImage
                source: root.image(cp_type === ControlPointType.GROUP_MAIN ? "cursors/center/group-main-on-click.svg"
                                   : cp_type === ControlPointType.GROUP ? "cursors/center/group-small-selected.svg"
                                   : "cursors/center/on-click.svg")
            }
            PropertyChanges { target: centerLineImage; source: root.image("lines/center/on-click.svg") }
            PropertyChanges {
                target: outerPointImage
                source: root.image("cursors/outer/handle.svg")
                width: Geometry.controlLine.largeOuterPointSize
                height: Geometry.controlLine.largeOuterPointSize
            }
            PropertyChanges { target: outerLineImage; source: root.image("lines/outer/on-click.svg") }
        },
        State {
            name: "hidden"
            when: !root.selected
            PropertyChanges { target: centerPointImage; source: "" }
            PropertyChanges { target: outerPointImage; source: "" }
            PropertyChanges { target: centerPointMouseArea; hoverEnabled: false; cursorShape: undefined }
        }
    ]

    // A clicked group member is drawn as hovered while it is hovered on the
    // preview, or while its group's main line is hovered off the preview.
    readonly property bool childEmphasised: isMouseOverPreview ? cp_hovered : cp_parent_hovered
}
