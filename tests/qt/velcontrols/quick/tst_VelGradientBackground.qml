import QtQuick
import QtTest
import velControls

// The hue gradient of the range slider: nine stops, each the colour of its
// value rounded to a whole number; the hue depends on the value itself.
TestCase {
    id: test
    name: "VelGradientBackground"

    Component {
        id: gradientComponent
        VelGradientBackground {}
    }

    function init() {
        failOnWarning(/.*/)
    }

    function make(from, to) {
        return createTemporaryObject(gradientComponent, test, { from: from, to: to })
    }

    function hueOf(value, base) {
        let hue = (value % base) / base
        return hue < 0 ? hue + 1 : hue
    }

    function test_stops_data() {
        return [
            { tag: "0 to 359", from: 0, to: 359, base: 360, valueStep: 44.875,
              values: [0, 45, 90, 135, 180, 224, 269, 314, 359] },
            { tag: "-180 to 180", from: -180, to: 180, base: 361, valueStep: 45,
              values: [-180, -135, -90, -45, 0, 45, 90, 135, 180] },
            { tag: "a single value", from: 7, to: 7, base: 1, valueStep: 0,
              values: [7, 7, 7, 7, 7, 7, 7, 7, 7] },
        ]
    }

    function test_stops(data) {
        const gradient = make(data.from, data.to)
        compare(gradient.base, data.base)
        compare(gradient.valueStep, data.valueStep)
        compare(gradient.positionStep, 0.125)
        const stops = gradient.gradient.stops
        compare(stops.length, 9)
        for (let k = 0; k < 9; ++k) {
            compare(stops[k].position, k * 0.125, "position of stop " + k)
            const expected = Qt.hsla(hueOf(data.values[k], data.base), 1, 0.5, 1)
            fuzzyCompare(stops[k].color.hslHue, expected.hslHue, 0.002, "hue of stop " + k)
            fuzzyCompare(stops[k].color.hslSaturation, 1, 0.002)
            fuzzyCompare(stops[k].color.hslLightness, 0.5, 0.002)
        }
    }

    function test_named_hues() {
        const quarter = make(-180, 180)
        // Value 0 is red; value -180 lies 180 values before a full cycle.
        compare(quarter.createGradientColor(0), Qt.hsla(0, 1, 0.5, 1))
        fuzzyCompare(quarter.gradient.stops[0].color.hslHue, 1 - 180 / 361, 0.002)
        // Halves round upward before the colour is taken.
        const halves = make(0, 359)
        compare(halves.gradient.stops[5].color, halves.createGradientColor(224))
        compare(make(-5, 0).createGradientColor(-5), Qt.hsla(1 / 6, 1, 0.5, 1))
    }

    function test_look() {
        const gradient = make(0, 359)
        compare(gradient.implicitWidth, 174)
        compare(gradient.implicitHeight, 18)
        compare(gradient.border.color, Qt.color("#414141"))
        compare(gradient.border.width, 1)
        compare(gradient.radius, 3)
        compare(gradient.opacity, 0.8)
        compare(gradient.gradient.orientation, Gradient.Horizontal)
    }

    // A range turned round by more than a value has no hue cycle: valid colours all the same, no warnings.
    function test_a_range_turned_round() {
        const gradient = make(10, 2)
        verify(gradient.base <= 0)
        for (let k = 0; k < 9; ++k)
            verify(!isNaN(gradient.gradient.stops[k].color.hslHue), "stop " + k)
    }
}
