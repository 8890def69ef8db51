import QtQuick
import velControls

// The whole text of an elided label in a tool tip, made only while it is to
// show: panels hold many labels, and few are ever hovered while elided.
Loader {
    id: root

    required property Text label
    property bool hovered: false
    // A control that takes clicks names itself: the tip then stands beside
    // it in its row, on the side with room (its left first, where a row has
    // its name), and never over it or over the controls above and below it,
    // which the pointer may go to next. Without one, the label's own corner.
    property Item over: null

    active: hovered && label.truncated
    sourceComponent: over ? besideControl : atLabel

    component WholeText: VelToolTip {
        text: root.label.text
        font.pixelSize: root.label.font.pixelSize
        font.family: root.label.font.family
        textFormat: root.label.textFormat
        visible: true
    }

    Component {
        id: atLabel
        WholeText {}
    }

    Component {
        id: besideControl
        WholeText {
            id: tip

            readonly property real gap: 4
            // Read as the tip is made: it is made anew each time it shows.
            readonly property real start: root.over.mapToItem(null, 0, 0).x
            readonly property real room: root.over.Window.width
            readonly property real leftRoom: start - gap - leftMargin
            readonly property real rightRoom: room - start - root.over.width - gap - rightMargin
            readonly property bool onLeft: leftRoom >= implicitWidth || leftRoom >= rightRoom

            parent: root.over
            // A side narrower than the text wraps it rather than reach over the control.
            width: Math.max(0, Math.min(implicitWidth, onLeft ? leftRoom : rightRoom))
            x: onLeft ? -gap - width : root.over.width + gap
            // As high as the control where its text allows: the tip keeps to the row.
            topPadding: Math.max(0, Math.min(padding, (root.over.height - contentItem.implicitHeight) / 2))
            bottomPadding: topPadding
            y: (root.over.height - height) / 2
        }
    }
}
