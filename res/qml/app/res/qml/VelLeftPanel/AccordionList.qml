import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The column of the left panel's sections, at most one of them open; the
// open one gets the room its neighbours' headers leave.
Column {
    id: root

    // Running section animations: two sections swapping animate at once,
    // and the flag must fall only when both are done.
    property int __runningAnimations: 0
    readonly property bool isAnimationRunning: __runningAnimations > 0

    // The shown sections' headers, which stay whatever the list's height.
    readonly property real headersHeight: {
        let used = 0
        for (let i = 0; i < children.length; ++i) {
            if (children[i].visible)
                used += children[i].implicitHeight
        }
        return used
    }
    readonly property real contentHeight: Math.max(0, height - headersHeight)

    objectName: "accordionList"
    spacing: Constants.zeroSpacing

    ButtonGroup {
        id: group
        exclusive: true
    }

    Component.onCompleted: {
        for (let i = 0; i < children.length; ++i) {
            const section = children[i]
            if (!section.switcher)
                continue
            group.addButton(section.switcher)
            section.accordionList = root
        }
    }
}
