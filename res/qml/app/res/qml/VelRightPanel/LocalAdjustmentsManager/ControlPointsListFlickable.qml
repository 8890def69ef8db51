import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The scroll area of the local-adjustments list; its bar shows only while
// the rows are higher than the area.
VelFlickable {
    id: root

    objectName: "cpScrollView"
    contentWidth: width
    // Nothing in the list freezes its content, so the height follows the rows.
    contentHeight: contentItem.childrenRect.height
    clip: true
    focus: true

    ScrollBar.vertical: VelScrollBar {
        id: scrollBar
        objectName: "CpScrollBar"
        parent: root
        anchors.right: parent.right
        anchors.top: parent.top
        height: root.height
        visible: root.contentHeight > root.height
    }
}
