import QtQuick
import velControls

// The whole text of an elided label in a tool tip, made only while it is to
// show: panels hold many labels, and few are ever hovered while elided.
Loader {
    id: root

    required property Text label
    property bool hovered: false
    // What the tip stands beside, above it or, where there is no room
    // above, below it; without one, the label's own corner. A control
    // that takes clicks names itself, so that the tip never lies over it
    // and takes the click meant for it.
    property Item over: null

    active: hovered && label.truncated
    sourceComponent: VelToolTip {
        parent: root.over ? root.over : root
        text: root.label.text
        font.pixelSize: root.label.font.pixelSize
        font.family: root.label.font.family
        textFormat: root.label.textFormat
        visible: true
    }
}
