import QtQuick
import QtTest
import RingMouseArea 1.0
import EllipseMouseArea 1.0

// Dragging the ring and the ellipse outlines: the diameter and the scale
// factor under the pointer, and the reset on a double-click.
TestCase {
    id: test
    name: "MouseAreas"
    width: 400
    height: 200
    when: windowShown
    visible: true

    RingMouseArea { id: ring; x: 0; y: 0; width: 100; height: 100 }
    EllipseMouseArea { id: ellipse; x: 150; y: 50; width: 200; height: 100; majorRadius: 100; minorRadius: 50 }

    SignalSpy { id: pressedSpy; target: ring; signalName: "pressed" }
    SignalSpy { id: diameterSpy; target: ring; signalName: "newDiameter" }
    SignalSpy { id: releasedSpy; target: ring; signalName: "released" }
    SignalSpy { id: resizeSpy; target: ellipse; signalName: "resizeEllipse" }
    SignalSpy { id: resetSpy; target: ellipse; signalName: "resetSize" }
    SignalSpy { id: ellipseDiameterSpy; target: ellipse; signalName: "newDiameter" }

    function init() {
        for (const spy of [pressedSpy, diameterSpy, releasedSpy, resizeSpy, resetSpy, ellipseDiameterSpy])
            spy.clear();
    }

    function test_dragging_the_ring_reports_the_diameter() {
        mousePress(ring, 97, 50);
        compare(pressedSpy.count, 1);
        compare(pressedSpy.signalArguments[0][0], 94);
        mouseMove(ring, 120, 50);
        compare(diameterSpy.signalArguments[0][0], 140);
        mouseRelease(ring, 120, 50);
        compare(releasedSpy.count, 1);
        // Off the band nothing reaches the ring.
        mousePress(ring, 60, 50);
        mouseRelease(ring, 60, 50);
        compare(pressedSpy.count, 1);
        compare(releasedSpy.count, 1);
    }

    function test_dragging_the_ellipse_reports_the_scale_factor() {
        mousePress(ellipse, 199, 50);
        mouseMove(ellipse, 200, 50); // on the outline: nothing to scale
        compare(resizeSpy.count, 0);
        mouseMove(ellipse, 210, 50);
        compare(resizeSpy.count, 1);
        fuzzyCompare(resizeSpy.signalArguments[0][0], 1.1, 1e-9);
        mouseMove(ellipse, 100, 25);
        fuzzyCompare(resizeSpy.signalArguments[1][0], 0.5, 1e-9);
        mouseRelease(ellipse, 100, 25);
        compare(ellipseDiameterSpy.count, 0);
    }

    function test_a_double_click_on_the_outline_resets_the_ellipse() {
        mouseDoubleClickSequence(ellipse, 100, 1);
        compare(resetSpy.count, 1);
        mouseDoubleClickSequence(ellipse, 100, 50);
        compare(resetSpy.count, 1);
    }
}
