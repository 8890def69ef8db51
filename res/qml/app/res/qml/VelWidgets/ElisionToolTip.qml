import QtQuick
import velControls

// The whole text of an elided label in a tool tip, made only while it is to
// show: panels hold many labels, and few are ever hovered while elided.
Loader {
    id: root

    required property Text label
    property bool hovered: false

    active: hovered && label.truncated
    sourceComponent: VelToolTip {
        text: root.label.text
        font.pixelSize: root.label.font.pixelSize
        font.family: root.label.font.family
        textFormat: root.label.textFormat
        visible: true
    }
}
