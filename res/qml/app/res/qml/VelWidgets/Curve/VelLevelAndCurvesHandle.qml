import QtQuick
import app
import velControls

// One point of the shown curve. The curve item makes and places it; a drag
// moves the point through the controller, which may put it elsewhere, and
// the release records the drag as one step.
SvgImage {
    id: root

    property int customID: Constants.wrongValue
    property int handleSize: 0
    property int channel: 0
    property var lacController
    property int filterIndex: Constants.wrongValue

    objectName: "cpHandle" + customID
    width: handleSize
    height: handleSize
    source: "qrc:/app/res/images/curve/circle-handle.svg"

    onXChanged: __moved()
    onYChanged: __moved()

    function __moved() {
        if (mouseArea.drag.active && lacController)
            lacController.moveCP(channel, customID,
                                 Qt.point(x / Geometry.levelAndCurvesWidget.gridWidth,
                                          1 - y / Geometry.levelAndCurvesWidget.gridHeight))
    }

    MouseArea {
        id: mouseArea

        property bool dragged: false

        anchors.fill: parent
        hoverEnabled: true
        drag.target: root
        drag.minimumX: 0
        drag.maximumX: Geometry.levelAndCurvesWidget.gridWidth
        drag.minimumY: 0
        drag.maximumY: Geometry.levelAndCurvesWidget.gridHeight
        drag.smoothed: false
        drag.threshold: 1

        onPressed: {
            dragged = false
            DynamicFiltersListController.setActiveFilterIndex(root.filterIndex)
        }
        onPositionChanged: if (drag.active) dragged = true
        onReleased: {
            if (dragged && root.lacController)
                root.lacController.applyPendingHistoryCommand()
            dragged = false
        }
        onDoubleClicked: if (root.lacController) root.lacController.doubleClickCP(root.channel, root.customID)
    }

    states: [
        State {
            name: "Default"
            when: !mouseArea.containsMouse && !mouseArea.drag.active
            PropertyChanges { target: root; source: "qrc:/app/res/images/curve/circle-handle.svg" }
        },
        State {
            name: "Hovered"
            when: mouseArea.containsMouse && !mouseArea.drag.active
            PropertyChanges { target: root; source: "qrc:/app/res/images/curve/circle-handle-hover.svg" }
        },
        State {
            name: "Dragged"
            when: mouseArea.drag.active
            PropertyChanges { target: root; source: "qrc:/app/res/images/curve/circle-handle-selected.svg" }
        }
    ]
}
