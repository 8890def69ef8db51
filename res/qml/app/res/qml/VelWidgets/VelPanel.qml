import QtQuick
import InstantHelpID 1.0
import app

// A side panel whose width follows its content and which collapses to the
// strip at its inner edge. Content is shown before it widens and hidden
// after it narrows; while the opened files are switching, clicks on the
// panel are held back (hover and the wheel pass).
Item {
    id: root

    property alias panelExpanded: showPanelSwitch.checked
    property alias position: showPanelSwitch.position
    readonly property alias isAnimationRunning: panelAnimation.running
    readonly property alias margin: showPanelSwitch.width

    // The widest content child; the strip and the blocker come first.
    readonly property real __contentWidth: {
        let widest = 0
        for (let i = 2; i < children.length; ++i)
            widest = Math.max(widest, children[i].width)
        return widest
    }

    function __setContentVisible(shown) {
        for (let i = 1; i < children.length; ++i)
            children[i].visible = shown
    }

    clip: true
    implicitWidth: panelExpanded ? __contentWidth + showPanelSwitch.width : showPanelSwitch.width

    // The width the panel starts with is not animated.
    property bool __ready: false
    Component.onCompleted: __ready = true

    Behavior on implicitWidth {
        enabled: root.__ready
        SequentialAnimation {
            id: panelAnimation
            ScriptAction {
                script: if (root.panelExpanded) root.__setContentVisible(true)
            }
            NumberAnimation {
                duration: Constants.velButtonScaleAnimationDuration
            }
            ScriptAction {
                script: if (!root.panelExpanded) root.__setContentVisible(false)
            }
        }
    }

    VelShowPanelSwitch {
        id: showPanelSwitch
        objectName: "showPanelSwitch"
        // Above the content, which slides under it, and below the blocker.
        z: 0.5
        height: root.height
        anchors.right: position === Qt.LeftToolBarArea ? root.right : undefined
        anchors.left: position === Qt.LeftToolBarArea ? undefined : root.left
        hoverEnabled: InstantHelpController.available && InstantHelpController.show
        onHoveredChanged: InstantHelpController.currentID = hovered ? InstantHelpID.ExpandCollapse
                                                                    : InstantHelpID.Invalid
    }

    MouseArea {
        objectName: "panelMouseBlocker"
        anchors.fill: parent
        z: FilesNavigator.areIndexAndFileSynchronized ? -1 : 1
    }
}
