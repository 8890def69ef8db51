import QtQuick
import PlatformInfo

// An invisible layer over the preview that turns wheel, touchpad and pinch
// input into zoom and pan requests and leaves every press to the items
// below. Windows zooms on every wheel event; elsewhere a mouse zooms, a
// touchpad pans, and Alt makes any wheel zoom.
MouseArea {
    id: area

    signal zoom(real x, real y, int delta)
    signal pan(real dx, real dy)

    readonly property bool isWin: PlatformInfo.os === "windows"
    readonly property bool isMac: PlatformInfo.os === "osx"

    // The wheel event of a MouseArea does not tell the device; the handlers
    // below take the mouse's and the touchpad's, this one any other's.
    function wheelFrom(event, device) {
        if (isWin || device === PointerDevice.Mouse || (event.modifiers & Qt.AltModifier))
            zoom(event.x, event.y, event.angleDelta.y)
        else if (device === PointerDevice.TouchPad)
            pan(event.angleDelta.x, event.angleDelta.y)
        event.accepted = true
    }

    anchors.fill: parent
    propagateComposedEvents: true
    hoverEnabled: false

    onPressed: (mouse) => mouse.accepted = false
    onWheel: (wheel) => wheelFrom(wheel, PointerDevice.Unknown)

    WheelHandler {
        acceptedDevices: PointerDevice.Mouse
        onWheel: (event) => area.wheelFrom(event, PointerDevice.Mouse)
    }

    WheelHandler {
        acceptedDevices: PointerDevice.TouchPad
        onWheel: (event) => area.wheelFrom(event, PointerDevice.TouchPad)
    }

    Loader {
        anchors.fill: parent
        active: area.isMac
        sourceComponent: PinchArea {
            readonly property real minimumStep: 0.1
            property real previousScale: 0

            onPinchStarted: previousScale = 1
            onPinchUpdated: (pinch) => {
                if (pinch.scale <= 0)
                    return
                const step = pinch.scale - previousScale
                if (Math.abs(step) < minimumStep)
                    return
                previousScale = pinch.scale
                area.zoom(pinch.startCenter.x, pinch.startCenter.y, Math.trunc(100 * step))
            }
        }
    }
}
