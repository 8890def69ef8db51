import QtQuick
import HandleModel
import velControls

// One handle of the range slider: its picture follows its state, in the
// image style of its row of the handle model.
SvgImage {
    id: handle

    property HandleModel model
    readonly property var icons: model ? model.getHandleIcons(style) : ({})
    property bool valueDiverges: false
    // The image style of the row the handle is made for.
    required property int style

    source: icons.initial !== undefined ? icons.initial : ""

    HoverHandler { id: hoverHandler }

    TapHandler {
        id: tapHandler
        onSingleTapped: handle.forceActiveFocus()
    }

    states: [
        State {
            name: "diverges"
            when: handle.valueDiverges && !hoverHandler.hovered && !tapHandler.pressed
            PropertyChanges { handle.source: handle.icons.diverges }
        },
        State {
            name: "disabled"
            when: !handle.enabled
            PropertyChanges { handle.source: handle.icons.disabled }
        },
        State {
            name: "pressed"
            when: tapHandler.pressed
            PropertyChanges { handle.source: handle.icons.clicked }
        },
        State {
            name: "focus"
            when: handle.activeFocus
            PropertyChanges {
                handle.source: handle.icons.focus
                handle.z: 1
            }
        },
        State {
            name: "hovered"
            when: hoverHandler.hovered
            PropertyChanges { handle.source: handle.icons.hover }
        }
    ]
}
