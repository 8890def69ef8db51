import QtQuick
import QtQuick.Controls.Basic
import app
import velControls
import PinState 1.0

// The loupe: the engine's before and after crops around the loupe position,
// side by side at a movable line in compare mode. Dragging pans the region;
// the pin button fixes it on the image.
Item {
    id: root

    property bool displayed: false
    property bool isAnimationRunning: false
    property bool compareMode: true
    property var previewZoneController
    property var subImageController
    property var imageProvider
    // Still to draw the crops it asked for; the finished window waits for them.
    readonly property bool loading: !!subImageController && subImageController.loading

    objectName: "loupeWidget"

    // Rendered only while it can be seen.
    Binding {
        target: root.subImageController
        property: "loupeShown"
        value: root.visible && root.displayed && !root.isAnimationRunning
        when: !!root.subImageController
        restoreMode: Binding.RestoreNone
    }
    onWidthChanged: __reportSize()
    onHeightChanged: __reportSize()
    // Sized before the controller came, the loupe tells it its size now.
    onSubImageControllerChanged: __reportSize()

    function __reportSize() {
        if (subImageController)
            subImageController.updateLoupeSize(Qt.size(width, height))
    }

    MouseArea {
        id: panArea
        property point lastPoint
        anchors.fill: parent
        preventStealing: true
        cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        onPressed: mouse => lastPoint = Qt.point(mouse.x, mouse.y)
        onPositionChanged: mouse => {
            if (root.subImageController)
                root.subImageController.panLoupe(Qt.point(lastPoint.x - mouse.x, lastPoint.y - mouse.y))
            lastPoint = Qt.point(mouse.x, mouse.y)
        }
    }

    VelImage {
        objectName: "loupeInputImage"
        visible: root.compareMode
        anchors.left: parent.left
        anchors.right: separator.left
        height: root.height
        source: root.imageProvider ? root.imageProvider.loupeInput : ""
        fillMode: Image.PreserveAspectCrop
        horizontalAlignment: Image.AlignLeft
        verticalAlignment: Image.AlignVCenter
        clip: true
        asynchronous: false
    }

    SplitViewLoupeSeparator {
        id: separator
        objectName: "splitSeparator"
        visible: root.compareMode
        x: root.width / 2
        visibleSize: Qt.size(root.width, root.height)
    }

    VelImage {
        anchors.left: root.compareMode ? separator.right : parent.left
        anchors.right: parent.right
        height: root.height
        source: root.imageProvider ? root.imageProvider.loupeOutput : ""
        fillMode: Image.PreserveAspectCrop
        horizontalAlignment: Image.AlignRight
        verticalAlignment: Image.AlignVCenter
        clip: true
        asynchronous: false
    }

    CheckBox {
        id: pinButton
        objectName: "pinButton"
        width: Geometry.subImagePinButton.width
        height: Geometry.subImagePinButton.height
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Geometry.subImagePinButton.margin
        padding: 0
        checkable: false
        indicator: null
        state: !root.subImageController ? "UNPINNED"
               : root.subImageController.pinState === PinState.Pinned ? "PINNED"
               : root.subImageController.pinState === PinState.Requested ? "REQUESTED" : "UNPINNED"
        background: SvgImage {
            id: pinPicture
            width: Geometry.sectionSwitch.arrowButtonSize
            height: Geometry.sectionSwitch.arrowButtonSize
            source: "qrc:/app/res/images/buttons/pin-button-disabled.svg"
        }
        states: [
            State { name: "UNPINNED" },
            State { name: "REQUESTED" },
            State {
                name: "PINNED"
                PropertyChanges {
                    pinPicture.source: "qrc:/app/res/images/buttons/pin-button-enabled.svg"
                }
            }
        ]
        onClicked: {
            const controller = root.subImageController
            if (!controller)
                return
            if (controller.pinState === PinState.Unpinned)
                controller.pinState = PinState.Requested
            else if (controller.pinState === PinState.Pinned)
                controller.pinState = PinState.Unpinned
        }
    }
}
