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
    contentHeight: isContentChangingEnabled || scrollBar.active ? contentItem.childrenRect.height : contentHeight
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
