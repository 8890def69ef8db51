import QtQuick
import app

// The before/after line of the loupe: dragged sideways within the loupe.
Rectangle {
    id: root

    property size visibleSize

    objectName: "splitViewLoupeSeparatorRoot"
    width: Geometry.subImageSection.separatorWidth
    height: visibleSize.height
    color: Constants.colorVelYellow

    MouseArea {
        id: grabArea
        objectName: "splitGrabArea"
        readonly property real margin: drag.active ? Geometry.subImageSection.separatorOnDragMargin
                                                   : Geometry.subImageSection.separatorMargin
        x: -margin
        width: root.width + 2 * margin
        height: root.height
        cursorShape: Qt.SizeHorCursor
        drag.target: root
        drag.axis: Drag.XAxis
        drag.minimumX: 0
        drag.maximumX: root.visibleSize.width
        drag.threshold: 0
    }
}
