import QtQuick
import QtTest
import PlatformInfo
import velControls

// The preview's input layer: which wheel events zoom and which pan, by
// platform and device; that presses reach the items below; pinch steps on
// macOS. The platform is the one PlatformInfo names, set here for each case.
TestCase {
    id: test
    name: "PanZoomArea"
    when: windowShown
    visible: true
    width: 300
    height: 200

    property string builtFor: ""

    Item {
        id: scene
        width: 300
        height: 200

        // What lies under the layer in the preview.
        MouseArea {
            id: below
            anchors.fill: parent
            property int clicks: 0
            property int wheels: 0
            onClicked: clicks++
            onWheel: wheels++
        }

        PanZoomArea {
            id: area
            property var requests: []
            onZoom: (x, y, delta) => requests.push(["zoom", x, y, delta])
            onPan: (dx, dy) => requests.push(["pan", dx, dy])
        }
    }

    function initTestCase() {
        builtFor = PlatformInfo.os
    }
    function init() {
        area.requests = []
        below.wheels = 0
    }
    function cleanup() {
        PlatformInfo.os = builtFor
    }

    function test_wheel_data() {
        return [
            { tag: "linux mouse notch", os: "linux", device: PointerDevice.Mouse, delta: [0, 120],
              expected: [["zoom", 40, 50, 120]] },
            { tag: "linux mouse notch towards the user", os: "linux", device: PointerDevice.Mouse, delta: [0, -120],
              expected: [["zoom", 40, 50, -120]] },
            { tag: "linux touchpad", os: "linux", device: PointerDevice.TouchPad, delta: [-15, 30],
              expected: [["pan", -15, 30]] },
            { tag: "linux touchpad with Alt", os: "linux", device: PointerDevice.TouchPad, delta: [-15, 30],
              alt: true, expected: [["zoom", 40, 50, 30]] },
            { tag: "linux stylus", os: "linux", device: PointerDevice.Stylus, delta: [0, 120], expected: [] },
            { tag: "linux stylus with Alt", os: "linux", device: PointerDevice.Stylus, delta: [0, 120], alt: true,
              expected: [["zoom", 40, 50, 120]] },
            { tag: "macOS mouse notch", os: "osx", device: PointerDevice.Mouse, delta: [0, 120],
              expected: [["zoom", 40, 50, 120]] },
            { tag: "macOS touchpad", os: "osx", device: PointerDevice.TouchPad, delta: [-15, 30],
              expected: [["pan", -15, 30]] },
            { tag: "macOS touchpad with Alt", os: "osx", device: PointerDevice.TouchPad, delta: [-15, 30], alt: true,
              expected: [["zoom", 40, 50, 30]] },
            { tag: "windows touchpad zooms", os: "windows", device: PointerDevice.TouchPad, delta: [-15, 30],
              expected: [["zoom", 40, 50, 30]] },
            { tag: "windows horizontal wheel", os: "windows", device: PointerDevice.Mouse, delta: [120, 0],
              expected: [["zoom", 40, 50, 0]] },
            { tag: "windows stylus", os: "windows", device: PointerDevice.Stylus, delta: [0, 120],
              expected: [["zoom", 40, 50, 120]] },
        ]
    }

    function test_wheel(data) {
        PlatformInfo.os = data.os
        TestEvents.wheel(area, data.device, 40, 50, data.delta[0], data.delta[1],
                         data.alt ? Qt.AltModifier : Qt.NoModifier)
        compare(area.requests, data.expected)
        // Every wheel event over the layer is its own, also one that asks for nothing.
        compare(below.wheels, 0)
    }

    function test_platform_flags() {
        PlatformInfo.os = "windows"
        verify(area.isWin && !area.isMac)
        PlatformInfo.os = "osx"
        verify(!area.isWin && area.isMac)
        PlatformInfo.os = "linux"
        verify(!area.isWin && !area.isMac)
    }

    function test_presses_reach_the_items_below() {
        below.clicks = 0
        mouseClick(area, 100, 100)
        mouseClick(area, 120, 60)
        compare(below.clicks, 2)
        compare(area.requests, [])
    }

    // The touchpad's pinch of macOS, its scale growing to 1.05 (the start),
    // 1.5, 1.75 and back to 1.5.
    function test_pinch_zooms_in_steps_on_macos() {
        PlatformInfo.os = "osx"
        TestEvents.pinch(area, 150, 100, [1.05, 1.5, 1.75, 1.5])
        compare(area.requests.map(r => r[3]), [50, 25, -25])
        compare(area.requests.map(r => [r[0], r[1], r[2]]),
                [["zoom", 150, 100], ["zoom", 150, 100], ["zoom", 150, 100]])
        // Elsewhere a pinch is not this layer's.
        area.requests = []
        PlatformInfo.os = "linux"
        TestEvents.pinch(area, 150, 100, [1.05, 1.5])
        compare(area.requests, [])
    }
}
