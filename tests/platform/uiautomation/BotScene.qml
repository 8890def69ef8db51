import QtQuick
import QtQuick.Layouts

// A scene for the automation bot: items to click, type into, drag, drop
// on and read, and functions to call.
Window {
    id: window
    objectName: "TestWindow"
    width: 400
    height: 300
    visible: true
    color: "#204060"

    property int clicks: 0
    property bool lateShown: false
    property int keptClicks: 0
    property int lateClicks: 0
    property url lateSource
    property int builtClicks: 0
    property int strayClicks: 0
    property bool lateReady: false
    property int doubleClicks: 0
    property point clickedAt: Qt.point(-1, -1)
    property int undos: 0
    property string dropped: ""
    property bool flag: false
    property point spot: Qt.point(1.5, -2)
    property size extent: Qt.size(3, 4)

    function add(a, b) { return a + b }
    function describe(point) { return { "x": point.x, "sum": point.x + point.y, "list": [1, "two"] } }
    function nothing() { }
    function typed(count: int, label: string): string { return label + count }

    Rectangle {
        objectName: "button"
        x: 10; y: 10; width: 100; height: 40
        color: "#ff0000"
        MouseArea {
            anchors.fill: parent
            onClicked: mouse => {
                window.clicks++
                window.clickedAt = Qt.point(mouse.x, mouse.y)
            }
            onDoubleClicked: window.doubleClicks++
        }
    }
    Rectangle { objectName: "hidden"; x: 120; y: 10; width: 20; height: 20; visible: false }
    Rectangle { objectName: "outside"; x: 380; y: 10; width: 100; height: 20 }
    Item { objectName: "empty"; x: 150; y: 10 }
    Item {
        x: 160; y: 10; width: 40; height: 40
        clip: true
        Rectangle { objectName: "clipped"; x: 30; width: 30; height: 30 }
    }
    // Pages one cannot swipe, a view one can scroll, a folded section.
    Flickable {
        x: 220; y: 100; width: 40; height: 40
        clip: true
        interactive: false
        contentWidth: 80
        Row {
            Rectangle { objectName: "shownPage"; width: 40; height: 40 }
            Rectangle { objectName: "awayPage"; width: 40; height: 40 }
        }
    }
    Flickable {
        x: 270; y: 100; width: 40; height: 40
        clip: true
        contentHeight: 200
        Rectangle { objectName: "scrolledAway"; y: 150; width: 40; height: 40 }
    }
    Item {
        x: 320; y: 100; width: 40; height: 0
        clip: true
        Rectangle { objectName: "folded"; width: 40; height: 30 }
    }
    QtObject { id: plain; objectName: "plain"; property string note: "plain note" }
    Shortcut { sequence: StandardKey.Undo; onActivated: window.undos++ }

    TextInput {
        id: field
        objectName: "field"
        x: 10; y: 60; width: 200; height: 30
        property int returns: 0
        Keys.onReturnPressed: returns++
    }
    Text { objectName: "label"; x: 220; y: 60; text: "read only"; width: 100; height: 20 }

    Row {
        objectName: "row"
        y: 100
        Repeater {
            objectName: "cells"
            model: 3
            Rectangle {
                objectName: "cell"
                width: 30; height: 30
                color: "#00ff00"
                property int hits: 0
                MouseArea { anchors.fill: parent; onClicked: parent.hits++ }
            }
        }
    }

    Rectangle {
        objectName: "handle"
        x: 10; y: 150; width: 30; height: 30
        color: "#0000ff"
        MouseArea { anchors.fill: parent; drag.target: parent }
    }
    Item { objectName: "dragEnd"; x: 200; y: 150; width: 30; height: 30 }

    Rectangle {
        objectName: "dropTarget"
        x: 250; y: 200; width: 100; height: 80
        color: "#ffff00"
        DropArea {
            anchors.fill: parent
            onDropped: (drop) => {
                window.dropped = drop.urls.join(" ")
                drop.accept(Qt.CopyAction)
            }
        }
    }

    Item {
        objectName: "nested"
        y: 250
        Item { objectName: "deep"; Rectangle { objectName: "button"; width: 5; height: 5 } }
    }
    // A row that shows its second cell later, laid out at the next frame.
    RowLayout {
        x: 250; y: 260
        spacing: 4
        Rectangle {
            objectName: "kept"
            implicitWidth: 40; implicitHeight: 20
            MouseArea { anchors.fill: parent; onClicked: window.keptClicks++ }
        }
        Rectangle {
            objectName: "late"
            visible: window.lateShown
            implicitWidth: 40; implicitHeight: 20
            MouseArea { anchors.fill: parent; onClicked: window.lateClicks++ }
        }
    }
    // Made in slices between frames from the file a test writes.
    Loader {
        objectName: "lateLoader"
        y: 200
        width: 200; height: 30
        asynchronous: true
        source: window.lateSource
    }
}
