import QtQuick
import QtTest
import velControls

// The four-handle range slider over the real handle model, owned as the
// views own it: the owner stores what the slider asks for and the bindings
// bring it back. The coupling of the handles, one history step per gesture,
// the geometry of track, handles and shading, and the open cases that must
// give no NaN and no warning.
TestCase {
    id: test
    name: "VelDoubleRangeSliders"
    when: windowShown
    visible: true
    width: 300
    height: 120

    Component {
        id: ownerComponent
        Item {
            id: owner
            property real from: 0
            property real to: 255
            property real first: 10
            property real second: 64
            property real third: 192
            property real fourth: 255
            property var asked: []
            property var journal: []
            property bool refuse: false
            property alias slider: slider
            width: 300
            height: 100

            VelDoubleRangeSliders {
                id: slider
                x: 20
                y: 20
                from: owner.from
                to: owner.to
                first: owner.first
                second: owner.second
                third: owner.third
                fourth: owner.fourth
                onChangeSliderValue: (a, b, c, d) => {
                    owner.asked.push([a, b, c, d])
                    owner.journal.push("change")
                    if (owner.refuse)
                        return
                    owner.first = a
                    owner.second = b
                    owner.third = c
                    owner.fourth = d
                }
                onStoreHistoryCommand: owner.journal.push("store")
            }
        }
    }

    function init() {
        failOnWarning(/.*/)
    }

    function make(values) {
        return createTemporaryObject(ownerComponent, test, values)
    }
    function shading(owner) {
        const children = track(owner).children
        for (let i = 0; i < children.length; ++i) {
            if (children[i].hasOwnProperty("blackoutColor"))
                return children[i]
        }
        return null
    }
    function track(owner) {
        for (let i = 0; i < owner.slider.children.length; ++i) {
            if (owner.slider.children[i].hasOwnProperty("trackWidth"))
                return owner.slider.children[i]
        }
        return null
    }
    function handles(owner) {
        const result = []
        const children = track(owner).children
        for (let i = 0; i < children.length; ++i) {
            if (children[i].hasOwnProperty("valueDiverges"))
                result.push(children[i])
        }
        return result
    }
    function lastAsked(owner) { return owner.asked[owner.asked.length - 1] }
    function compareValues(actual, expected, what) {
        compare(actual.length, 4, what)
        for (let i = 0; i < 4; ++i)
            fuzzyCompare(actual[i], expected[i], 1e-9, what + " value " + i)
    }
    function stores(owner) { return owner.journal.filter(entry => entry === "store").length }

    // The model took 54 as the left ramp from (10, 64).
    function test_coupling_data() {
        return [
            { tag: "second down to 44 pulls first to the start", handle: 1, keys: [Qt.Key_PageDown],
              asked: [0, 44, 192, 255] },
            { tag: "second up to 70 keeps the ramp", handle: 1,
              keys: [Qt.Key_Right, Qt.Key_Right, Qt.Key_Right, Qt.Key_Right, Qt.Key_Right, Qt.Key_Right],
              asked: [16, 70, 192, 255] },
            { tag: "first beyond second stops at second", handle: 0, keys: [Qt.Key_End], asked: [64, 64, 192, 255] },
            { tag: "third moves fourth only to the end", handle: 2, keys: [Qt.Key_PageUp], asked: [10, 64, 212, 255] },
            { tag: "fourth alone", handle: 3, keys: [Qt.Key_PageDown], asked: [10, 64, 192, 235] },
            { tag: "second Home", handle: 1, keys: [Qt.Key_Home], asked: [0, 0, 192, 255] },
            { tag: "second End stops at third, first follows", handle: 1, keys: [Qt.Key_End],
              asked: [138, 192, 192, 255] },
        ]
    }

    function test_coupling(data) {
        const owner = make()
        const handle = handles(owner)[data.handle]
        handle.forceActiveFocus()
        for (const key of data.keys)
            keyClick(key)
        compareValues(lastAsked(owner), data.asked, data.tag)
        compareValues([owner.first, owner.second, owner.third, owner.fourth], data.asked, "written back")
        compare(stores(owner), data.keys.length)
    }

    function test_geometry() {
        const owner = make({ first: 0, second: 64, third: 192, fourth: 255 })
        const slider = owner.slider
        compare(slider.width, 174)
        compare(slider.height, 42)
        const bar = track(owner)
        compare(bar.width, 174)
        compare(bar.height, 18)
        compare(bar.y, 12)
        const all = handles(owner)
        for (const i of [1, 2]) {
            compare(all[i].y + bar.y, 4, "inner handle top " + i)
            compare(all[i].y + bar.y + all[i].height, 15, "inner handle bottom " + i)
            verify(!all[i].mirrorVertically)
        }
        for (const i of [0, 3]) {
            compare(all[i].y + bar.y, 27, "outer handle top " + i)
            compare(all[i].y + bar.y + all[i].height, 38, "outer handle bottom " + i)
            verify(all[i].mirrorVertically)
        }
        fuzzyCompare(all[1].x, 174 * 64 / 255 - 4.5, 1e-6)
        compare(all[0].x, -4.5)
        compare(all[3].x, 174 - 4.5)
    }

    function test_shading() {
        const owner = make({ first: 0, second: 64, third: 192, fourth: 255 })
        const shade = findChild(owner.slider, "leftBlackoutPath")
        verify(shade)
        const blackout = shading(owner)
        const w = blackout.width
        const h = blackout.height
        compare(w, 172)
        compare(h, 16)
        const corners = (path) => {
            const points = [[path.startX, path.startY]]
            for (let i = 0; i < path.pathElements.length; ++i)
                points.push([path.pathElements[i].x, path.pathElements[i].y])
            return points
        }
        const near = (a, b) => a.every((p, i) => Math.abs(p[0] - b[i][0]) < 1e-6 && Math.abs(p[1] - b[i][1]) < 1e-6)
        verify(near(corners(shade), [[0, 0], [64 / 255 * w, 0], [0, h], [0, h / 2], [0, 0]]))
        const right = findChild(owner.slider, "rightBlackoutPath")
        compare(corners(right)[2][1], h / 2)
        const stops = findChild(owner.slider, "plateauPath").fillGradient.stops
        compare(stops[0].color, Qt.color("#99000000"))
        compare(stops[3].color, Qt.color("#99000000"))
        fuzzyCompare(stops[1].position, 64 / 255, 1e-6)
        fuzzyCompare(stops[2].position, 192 / 255, 1e-6)
    }

    function test_a_plateau_without_ramps() {
        const owner = make({ first: 64, second: 64, third: 192, fourth: 192 })
        owner.slider.middleFillerColor = "yellow"
        const stops = findChild(owner.slider, "plateauPath").fillGradient.stops
        compare(stops[0].color, Qt.color("yellow"))
        compare(stops[3].color, Qt.color("yellow"))
    }

    function test_open_cases_give_numbers_data() {
        return [
            { tag: "first equal to fourth", values: { first: 100, second: 100, third: 100, fourth: 100 } },
            { tag: "from equal to to", values: { from: 50, to: 50, first: 50, second: 50, third: 50, fourth: 50 } },
        ]
    }

    function test_open_cases_give_numbers(data) {
        const owner = make(data.values)
        const stops = findChild(owner.slider, "plateauPath").fillGradient.stops
        for (let i = 0; i < stops.length; ++i)
            verify(!isNaN(stops[i].position) && stops[i].position >= 0 && stops[i].position <= 1, "stop " + i)
        for (const handle of handles(owner))
            verify(!isNaN(handle.x))
        verify(!isNaN(shading(owner).first) && !isNaN(shading(owner).fourth))
        waitForRendering(owner.slider)
    }

    function test_clicks() {
        const owner = make()
        const slider = owner.slider
        const all = handles(owner)
        // The lower strip left of second moves first to the click.
        mouseClick(slider, 20, 36)
        fuzzyCompare(owner.first, 20 / 174 * 255, 0.01)
        compare(owner.journal, ["change", "store"])
        verify(all[0].activeFocus)
        // Between second and third in the upper strip nothing moves while neither has focus ...
        owner.asked = []
        owner.journal = []
        mouseClick(slider, 100, 2)
        compare(owner.asked.length, 0)
        // ... and the one that has focus moves there.
        all[2].forceActiveFocus()
        mouseClick(slider, 100, 2)
        fuzzyCompare(owner.third, 100 / 174 * 255, 0.01)
        compare(owner.journal, ["change", "store"])
    }

    function test_a_drag_is_one_history_step() {
        const owner = make()
        const handle = handles(owner)[2]
        const bar = track(owner)
        const start = owner.slider.mapFromItem(handle, 4.5, 5)
        mousePress(owner.slider, start.x, start.y)
        for (let step = 1; step <= 20; ++step)
            mouseMove(owner.slider, start.x - step, start.y)
        mouseRelease(owner.slider, start.x - 20, start.y)
        verify(owner.asked.length >= 10)
        compare(owner.journal[owner.journal.length - 1], "store")
        compare(stores(owner), 1)
        fuzzyCompare(owner.third, (174 * 192 / 255 - 20) / 174 * 255, 1.5)
        // The fourth follows at the right ramp's width, 63.
        fuzzyCompare(owner.fourth, owner.third + 63, 1e-6)
        verify(handle.activeFocus)
        // The handle shows the accepted value again.
        fuzzyCompare(handle.x, 174 * owner.third / 255 - 4.5, 0.01)

        // A drag that ends where it began is no step.
        owner.journal = []
        const back = owner.slider.mapFromItem(handle, 4.5, 5)
        mousePress(owner.slider, back.x, back.y)
        mouseMove(owner.slider, back.x + 5, back.y)
        mouseMove(owner.slider, back.x, back.y)
        mouseRelease(owner.slider, back.x, back.y)
        compare(stores(owner), 0)
    }

    // An owner that keeps its values: the dragged handle goes back to its value when the drag ends.
    function test_the_owner_decides() {
        const owner = make({ refuse: true })
        const handle = handles(owner)[1]
        const before = handle.x
        const start = owner.slider.mapFromItem(handle, 4.5, 5)
        mousePress(owner.slider, start.x, start.y)
        mouseMove(owner.slider, start.x + 10, start.y)
        verify(handle.x > before)
        mouseRelease(owner.slider, start.x + 10, start.y)
        verify(owner.asked.length > 0)
        compare(owner.second, 64)
        compare(handle.x, before)
    }

    function test_images_follow_style_divergence_and_enabled() {
        const owner = make()
        const all = handles(owner)
        const folder = "qrc:/velControls/res/images/slider-handle/"
        owner.slider.handleIconIndices = [0, 1, 2, 0]
        compare(all[0].source.toString(), folder + "stansart/initial.svg")
        compare(all[1].source.toString(), folder + "black/initial.svg")
        compare(all[2].source.toString(), folder + "white/initial.svg")
        owner.slider.valuesDiverge = [false, true, false, false]
        compare(all[1].source.toString(), folder + "black/diverges.svg")
        all[2].forceActiveFocus()
        compare(all[2].source.toString(), folder + "white/focus.svg")
        compare(all[2].z, 1)
        owner.slider.enabled = false
        compare(all[0].source.toString(), folder + "stansart/disabled.svg")
        compare(all[1].source.toString(), folder + "black/diverges.svg")
        owner.slider.enabled = true
        // A moved handle no longer diverges.
        all[1].forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(owner.slider.valuesDiverge, [false, false, false, false])
        compare(all[1].source.toString(), folder + "black/focus.svg")
    }
}
