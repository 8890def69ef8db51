import QtQuick
import app
import velControls
import ControlPointType 1.0
import LocalAdjustmentKind 1.0
import LocalAdjustmentSelectType 1.0

// The handle of a luminosity mask: the point whose grey level the mask's
// range is centred on. A drag moves the point; the release reads the grey
// under it again, which centres the range and ends the step.
FocusScope {
    id: root

    property var controlPointId
    property bool selected: false
    property bool selectedAsMain: false
    property bool selectedAsChild: false
    property bool noChildSelected: true
    property bool isMouseOverPreview: false
    property point topLeftPosition: Qt.point(0, 0)
    property int xCenter: 0
    property int yCenter: 0
    property var localAdjustmentsController
    property var copiedCpId: undefined
    // Where the last move of this press put the centre, in geometry view coordinates.
    property var movedTo: undefined
    readonly property string imageFolder: "qrc:/app/res/images/controlpoint/cursors/"

    signal clicked()
    signal controlPointWasCopied()

    x: xCenter - width / 2
    y: yCenter - height / 2
    state: "default"

    function movedId() {
        return root.copiedCpId === undefined || root.copiedCpId === null ? root.controlPointId : root.copiedCpId
    }

    SvgImage {
        id: activePointImage
        objectName: root.objectName + "_ActivePointImage"
        property real size: Geometry.controlPoint.smallCenterDiameter
        width: size
        height: size
        anchors.centerIn: parent

        MouseArea {
            id: mouseArea
            objectName: root.objectName + "_ControlPointMouseArea"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            acceptedButtons: Qt.LeftButton

            onPressed: mouse => {
                root.movedTo = undefined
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
                if ((mouse.modifiers & Qt.ControlModifier) && !root.selected)
                    root.localAdjustmentsController.selectLocalAdjustment(root.controlPointId, true,
                                                                          LocalAdjustmentSelectType.SimpleSelect)
                const p = mapToItem(root.parent, mouse.x, mouse.y)
                root.movedTo = Qt.point(p.x + root.width / 2 - root.topLeftPosition.x,
                                        p.y + root.height / 2 - root.topLeftPosition.y)
                root.localAdjustmentsController.geometries.luminosityMask.moveCenterPoint(root.movedId(), root.movedTo)
            }
            // The end of the press, also when the grab is taken away. A dragged
            // copy is read where the drag put it; the pressed mask stayed.
            onPressedChanged: {
                if (pressed)
                    return
                const ownCentre = Qt.point(root.x + root.width / 2 - root.topLeftPosition.x,
                                           root.y + root.height / 2 - root.topLeftPosition.y)
                const copying = root.movedId() !== root.controlPointId
                const centre = copying && root.movedTo !== undefined ? root.movedTo : ownCentre
                root.localAdjustmentsController.geometries.luminosityMask.updateGrayLevel(root.movedId(), centre, true)
                root.copiedCpId = undefined
                root.movedTo = undefined
            }
            onContainsMouseChanged: root.localAdjustmentsController.setLocalAdjustmentHovered(root.controlPointId,
                                                                                             containsMouse)
        }
    }

    Item {
        id: antennaOrigin
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -Geometry.controlPoint.circleMargin
    }

    Item {
        id: antenna
        readonly property bool verticalMirroring: root.parent
                                                  && root.y + antennaOrigin.y + antennaLoader.height
                                                     > root.parent.height
        LayoutMirroring.enabled: root.parent && root.x + antennaOrigin.x + antennaConnector.width
                                                + antennaLoader.width > root.parent.width
        LayoutMirroring.childrenInherit: true
        anchors.left: parent.left
        anchors.leftMargin: antennaOrigin.x
        visible: root.localAdjustmentsController.showAntenna && root.selected && cp_selected_as_main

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
                model: root.localAdjustmentsController.localAdjustmentsModel.slidersModel
                localAdjustmentsController: root.localAdjustmentsController
            }
        }
    }

    states: [
        State {
            name: "default"
            when: cp_type === ControlPointType.REGULAR && !root.selected && !cp_hovered && root.isMouseOverPreview
            PropertyChanges { target: activePointImage; source: root.imageFolder + "luminosity-mask-still.svg" }
        },
        State {
            name: "hovered"
            when: cp_type === ControlPointType.REGULAR && !root.selected && cp_hovered && !mouseArea.containsPress
            PropertyChanges { target: activePointImage; source: root.imageFolder + "luminosity-mask-hover.svg" }
        },
        State {
            name: "clicked"
            when: cp_type === ControlPointType.REGULAR && !root.selected && mouseArea.containsPress
            PropertyChanges { target: activePointImage; source: root.imageFolder + "luminosity-mask-on-click.svg" }
        },
        State {
            name: "selected"
            when: cp_type === ControlPointType.REGULAR && root.selected && !cp_hovered && !mouseArea.containsPress
            PropertyChanges { target: activePointImage; source: root.imageFolder + "luminosity-mask-selected.svg" }
        },
        State {
            name: "selected_hover"
            when: cp_type === ControlPointType.REGULAR && root.selected && cp_hovered && !mouseArea.containsPress
            PropertyChanges {
                target: activePointImage
                source: root.imageFolder + "luminosity-mask-selected-hover.svg"
            }
        },
        State {
            name: "selected_clicked"
            when: cp_type === ControlPointType.REGULAR && root.selected && mouseArea.containsPress
            PropertyChanges {
                target: activePointImage
                source: root.imageFolder + "luminosity-mask-selected-on-click.svg"
            }
        },
        State {
            name: "hidden"
            when: !root.selected
            PropertyChanges { target: activePointImage; source: "" }
            PropertyChanges { target: mouseArea; hoverEnabled: false; cursorShape: undefined }
        }
    ]
}
