import QtQuick
import QtTest
import PlatformInfo
import velControls

// The title bar of frameless windows: dragging the window, kept on the
// screen the bar is on (the runner shows two screens side by side, each
// 1280 x 800), recentring over the main window, the close button and the
// arrangement by platform.
TestCase {
    id: test
    name: "VelTitleBar"
    when: windowShown
    width: 200
    height: 100

    property string builtFor: ""

    // The main window, as the views inside the application reach it.
    Window {
        id: appWindow
        x: 200
        y: 100
        width: 800
        height: 600
    }

    Component {
        id: dialogComponent
        Window {
            id: dialog
            property alias bar: bar
            property int closes: 0
            x: 300
            y: 200
            width: 390
            height: 300
            flags: Qt.FramelessWindowHint
            visible: true
            VelTitleBar {
                id: bar
                width: parent.width
                parentWindow: dialog
                title: "Preferences"
                onCloseButtonClicked: dialog.closes++
            }
        }
    }

    function initTestCase() {
        builtFor = PlatformInfo.os
        verify(Qt.application.screens.length >= 2)
    }
    function cleanup() {
        PlatformInfo.os = builtFor
    }

    function make(properties) {
        const dialog = createTemporaryObject(dialogComponent, test, properties)
        tryCompare(dialog, "visible", true)
        waitForRendering(dialog.bar)
        return dialog
    }

    // Drags the bar from one of its points as a pointer moving by the
    // offsets would: the window moves under the pointer, so each position is
    // taken relative to where the window is then.
    function drag(dialog, from, offsets) {
        const bar = dialog.bar
        const start = Qt.point(dialog.x + from.x, dialog.y + from.y)
        mousePress(bar, from.x, from.y)
        let pointer = start
        for (const offset of offsets) {
            pointer = Qt.point(pointer.x + offset.x, pointer.y + offset.y)
            mouseMove(bar, pointer.x - dialog.x, pointer.y - dialog.y)
        }
        mouseRelease(bar, pointer.x - dialog.x, pointer.y - dialog.y)
    }
    function steps(dx, dy, count) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push(Qt.point(dx, dy))
        return list
    }

    function test_the_window_moves_with_the_pointer() {
        const dialog = make()
        drag(dialog, Qt.point(60, 10), steps(10, 5, 5))
        tryCompare(dialog, "x", 350)
        tryCompare(dialog, "y", 225)
    }

    function test_the_window_stays_on_its_screen_data() {
        return [
            { tag: "far left", offset: Qt.point(-100, 0), count: 6, x: 0, y: 200 },
            { tag: "far up", offset: Qt.point(0, -100), count: 4, x: 300, y: 0 },
            { tag: "far down", offset: Qt.point(0, 100), count: 8, x: 300, y: 800 - 300 },
            { tag: "onto the next screen", offset: Qt.point(200, 0), count: 8, x: 1280 - 390, y: 200 },
        ]
    }

    function test_the_window_stays_on_its_screen(data) {
        const dialog = make()
        drag(dialog, Qt.point(60, 10), steps(data.offset.x, data.offset.y, data.count))
        tryCompare(dialog, "x", data.x)
        tryCompare(dialog, "y", data.y)
    }

    function test_a_window_wider_than_its_screen_keeps_its_right_edge_on_it() {
        const dialog = make({ width: 1500, x: 0 })
        drag(dialog, Qt.point(60, 10), steps(-10, 0, 1))
        tryCompare(dialog, "x", 1280 - 1500)
    }

    function test_recentring_over_the_main_window_data() {
        return [
            { tag: "centred", appX: 200, appY: 100, x: 200 + 400 - 195, y: 100 + 300 - 150 },
            { tag: "against the right edge", appX: 900, appY: 100, x: 1280 - 390, y: 250 },
            { tag: "against the top edge", appX: 200, appY: -400, x: 405, y: 0 },
        ]
    }

    function test_recentring_over_the_main_window(data) {
        appWindow.x = data.appX
        appWindow.y = data.appY
        const dialog = make()
        dialog.bar.recalculateWindowPosition()
        tryCompare(dialog, "x", data.x)
        tryCompare(dialog, "y", data.y)
    }

    function test_close_button() {
        const dialog = make()
        const close = findChild(dialog.bar, "closeButton")
        verify(close.visible)
        compare(close.width, 12)
        compare(close.height, 12)
        mousePress(close, 6, 6)
        mouseMove(close, 8, 8)
        mouseRelease(close, 8, 8)
        compare(dialog.closes, 1)
        compare(dialog.x, 300)
        compare(dialog.y, 200)
    }

    function test_arrangement_by_platform_data() {
        return [
            { tag: "windows", os: "windows", picture: "icon-navbar-close-win.svg", inert: false, closeAtRight: true },
            { tag: "linux", os: "linux", picture: "icon-navbar-close-win.svg", inert: false, closeAtRight: true },
            { tag: "macOS", os: "osx", picture: "icon-navbar-close-mac.svg", inert: true, closeAtRight: false },
        ]
    }

    function test_arrangement_by_platform(data) {
        PlatformInfo.os = data.os
        const dialog = make()
        const bar = dialog.bar
        compare(bar.macStyle, data.os === "osx")
        compare(bar.state, data.os === "osx" ? "Mac" : "Windows")
        const close = findChild(bar, "closeButton")
        compare(close.defaultIconPath, "qrc:/velControls/res/images/" + data.picture)
        const closeX = close.mapToItem(bar, 0, 0).x
        const title = findChild(bar, "logoText")
        const titleX = title.mapToItem(bar, 0, 0).x
        compare(closeX > titleX, data.closeAtRight)
        if (data.closeAtRight)
            fuzzyCompare(closeX + close.width, bar.width - 7, 1)
        else
            fuzzyCompare(closeX, 7, 1)
    }

    function test_title_is_centred_and_elided_only_when_too_long() {
        const dialog = make()
        const title = findChild(dialog.bar, "logoText")
        verify(!title.truncated)
        const logoLeft = title.mapToItem(dialog.bar, 0, 0).x - 14 - 5
        const titleRight = title.mapToItem(dialog.bar, title.width, 0).x
        fuzzyCompare((logoLeft + titleRight) / 2, dialog.width / 2, 2)

        dialog.bar.title = "A title far too long for the bar of a small preferences window of the application"
        tryVerify(() => title.truncated)

        dialog.bar.showButtons = false
        dialog.bar.title = "Preferences"
        verify(!findChild(dialog.bar, "closeButton").visible)
        tryVerify(() => {
            const left = title.mapToItem(dialog.bar, 0, 0).x - 14 - 5
            const right = title.mapToItem(dialog.bar, title.width, 0).x
            return Math.abs((left + right) / 2 - dialog.width / 2) <= 2 && !title.truncated
        })
    }

    function test_look() {
        const dialog = make()
        compare(dialog.bar.implicitHeight, 22)
        compare(dialog.bar.gradient.stops[0].color, Qt.color("#414141"))
        compare(dialog.bar.gradient.stops[1].color, Qt.color("#313132"))
        const title = findChild(dialog.bar, "logoText")
        compare(title.color, Qt.color("#979797"))
        compare(title.font.pixelSize, 11)
    }
}
