import QtQuick
import QtTest
import EventFilter 1.0
import QEvent 1.0

// The child mouse event filter around a slider: a double-click on a handle
// is announced and swallowed, the rest of the gesture is kept from the
// slider, and event types can be announced without swallowing them.
TestCase {
    id: test
    name: "EventFilter"
    width: 300
    height: 100
    when: windowShown
    visible: true

    Component {
        id: sceneComponent
        EventFilter {
            id: filter
            property alias slider: slider
            property alias handle: handle
            property alias other: other
            property int doubleClicks: 0
            property int presses: 0
            property int releases: 0
            property int moves: 0
            width: 300; height: 100
            MouseArea {
                id: slider
                anchors.fill: parent
                onDoubleClicked: ++filter.doubleClicks
                onPressed: ++filter.presses
                onReleased: ++filter.releases
                onPositionChanged: ++filter.moves
                Rectangle { id: handle; objectName: "lowHandle"; x: 100; y: 10; width: 20; height: 20 }
                Rectangle { id: other; objectName: "highHandle"; x: 110; y: 10; width: 20; height: 20 }
            }
        }
    }

    SignalSpy { id: detected; signalName: "eventDetected" }
    SignalSpy { id: notified; signalName: "notifyEventDetected" }
    SignalSpy { id: listChanged; signalName: "filterEventsChanged" }

    function make(track) {
        const filter = createTemporaryObject(sceneComponent, test);
        if (track) {
            filter.addTrackElement(filter.handle);
            filter.addTrackElement(filter.other);
        }
        filter.filterEvents = [QEvent.MouseButtonDblClick];
        filter.skipEvents = [QEvent.MouseMove];
        for (const spy of [detected, notified, listChanged]) {
            spy.target = filter;
            spy.clear();
        }
        return filter;
    }

    function test_event_types_are_named_through_QEvent() {
        compare(QEvent.MouseButtonPress, 2);
        compare(QEvent.MouseButtonRelease, 3);
        compare(QEvent.MouseButtonDblClick, 4);
        compare(QEvent.MouseMove, 5);
        let failure = "";
        try {
            Qt.createQmlObject("import QEvent 1.0; QEvent {}", test);
        } catch (error) {
            failure = error.qmlErrors.map(e => e.message).join("\n");
        }
        verify(failure.indexOf("Cannot create a QEvent instance.") >= 0, failure);
    }

    function test_lists_are_stored_as_event_types() {
        const filter = make(false);
        filter.filterEvents = [QEvent.MouseButtonDblClick];
        compare(listChanged.count, 0);
        filter.filterEvents = [4, "not a type", QEvent.MouseMove];
        compare(listChanged.count, 1);
        compare(filter.filterEvents, [4, 0, 5]);
    }

    function test_without_tracked_elements_every_double_click_is_taken() {
        const filter = make(false);
        mouseDoubleClickSequence(filter, 250, 70);
        compare(detected.count, 1);
        compare(detected.signalArguments[0][0], QEvent.MouseButtonDblClick);
        compare(detected.signalArguments[0][1], 250);
        compare(detected.signalArguments[0][2], 70);
        compare(detected.signalArguments[0][3], "");
        compare(filter.doubleClicks, 0);
    }

    function test_a_double_click_near_a_handle_is_taken_with_its_name() {
        const filter = make(true);
        const data = [
            // Hits stretch by 1.1 from the handle's corner: 22 pixels either way.
            {tag: "at the stretched corner", x: 78, y: 31, name: "lowHandle"},
            {tag: "both qualify: the first added", x: 112, y: 15, name: "lowHandle"},
            {tag: "only the second", x: 131, y: 15, name: "highHandle"},
        ];
        for (const d of data) {
            detected.clear();
            mouseDoubleClickSequence(filter, d.x, d.y);
            compare(detected.count, 1, d.tag);
            compare(detected.signalArguments[0][3], d.name, d.tag);
        }
        compare(filter.doubleClicks, 0);
        detected.clear();
        mouseDoubleClickSequence(filter, 77, 10);
        compare(detected.count, 0);
        compare(filter.doubleClicks, 1);
    }

    function test_the_rest_of_the_gesture_is_kept_from_the_slider() {
        const filter = make(true);
        filter.eventDetected.connect(() => filter.handleNextClickForMs(300));
        mouseDoubleClickSequence(filter, 105, 15);
        compare(detected.count, 1);
        // The second release went with the double-click.
        compare(filter.presses, 2);
        compare(filter.releases, 1);

        // A touchpad's moves before the release are swallowed too; the release disarms.
        mousePress(filter, 105, 15);
        filter.handleNextClickForMs(300);
        const moves = filter.moves;
        mouseMove(filter, 150, 15, -1, Qt.LeftButton);
        compare(filter.moves, moves);
        mouseRelease(filter, 150, 15);
        compare(filter.releases, 1);
        mousePress(filter, 150, 15);
        compare(filter.presses, 4);
        mouseRelease(filter, 150, 15);
        compare(filter.releases, 2);

        // Left alone, the arming ends by itself.
        filter.handleNextClickForMs(100);
        wait(250);
        mousePress(filter, 150, 15);
        compare(filter.presses, 5);
        mouseRelease(filter, 150, 15);
    }

    function test_a_type_to_announce_is_let_through() {
        const filter = make(false);
        filter.notifyEvents = [QEvent.MouseButtonDblClick];
        mouseDoubleClickSequence(filter, 50, 50);
        compare(notified.count, 1);
        compare(notified.signalArguments[0][1], 50);
        compare(detected.count, 0);
        compare(filter.doubleClicks, 1);
    }
}
