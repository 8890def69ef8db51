import QtQuick
import app
import velControls
import ui.history 1.0

// A draggable knob of an on-image decoration. It changes nothing itself: it
// reports moves in the coordinates of objectToMap and brackets each drag
// with one undo command on its controller, opened at the first move (a click
// records nothing) and stored when the press ends.
SvgImage {
    id: root
    objectName: "cpHandle" + customID

    property var objectToMap: parent
    property alias handleShape: mouseArea.cursorShape
    property int customID: -1
    property string defaultIconUrl
    property string activeIconUrl: defaultIconUrl
    property bool useHandCursor: true
    readonly property bool hovered: state === "Hovered"
    property var controller
    property int commandId: Command.NONE
    property string commandName: ""

    signal handlerMoved(int handleId, point newPos)
    signal handlerPressed(int handleId)
    signal reset(int handleId)
    signal pressedChanged(bool pressed)
    signal pressed(var mouse)

    state: "Default"
    states: [
        State {
            name: "Default"
            when: !mouseArea.containsMouse && !mouseArea.pressed
            PropertyChanges { target: root; source: root.defaultIconUrl }
        },
        State {
            name: "Hovered"
            when: mouseArea.containsMouse || mouseArea.pressed
            PropertyChanges { target: root; source: root.activeIconUrl }
        }
    ]

    MouseArea {
        id: mouseArea
        objectName: "cpHandleMouseArea" + root.customID

        property bool armed: false
        property bool commandOpen: false

        anchors.fill: parent
        anchors.margins: pressed ? -Geometry.vaqDecoration.handleMouseAreaMarginActive
                                 : -Geometry.vaqDecoration.handleMouseAreaMargin
        hoverEnabled: true
        cursorShape: root.useHandCursor ? (pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor) : undefined

        onPressed: mouse => root.pressed(mouse)
        onPressedChanged: {
            root.pressedChanged(pressed)
            if (pressed) {
                armed = true
                root.forceActiveFocus()
                return
            }
            // A release, or a press the scene took away (canceled): either
            // way the open command is stored, so the next drag is not refused.
            if (typeof PreviewTooltipController !== "undefined")
                PreviewTooltipController.hideTooltip()
            if (commandOpen && root.controller)
                root.controller.storeHistoryCommand()
            armed = false
            commandOpen = false
        }
        onPositionChanged: mouse => {
            if (!pressed || !armed)
                return
            if (!commandOpen) {
                if (root.commandId !== Command.NONE && root.controller)
                    root.controller.createParameterHistoryCommand(root.commandId, root.commandName)
                root.handlerPressed(root.customID)
                commandOpen = true
            }
            const point = mapToItem(root.objectToMap, mouse.x, mouse.y)
            root.handlerMoved(root.customID, Qt.point(point.x, point.y))
        }
        onDoubleClicked: {
            root.reset(root.customID)
            armed = false
        }
    }
}
