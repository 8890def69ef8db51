import QtQuick
import app

// A clipping container whose height slides between 0 and its content's.
Item {
    id: root

    required property real contentHeight
    property bool opened: false
    readonly property alias running: heightAnimation.running

    clip: true
    height: opened ? contentHeight : 0
    visible: height !== 0

    Behavior on height {
        NumberAnimation {
            id: heightAnimation
            duration: Constants.velAnimatedCollapserAnimationDuration
        }
    }
}
