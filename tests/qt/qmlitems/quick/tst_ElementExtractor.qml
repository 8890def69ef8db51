import QtQuick
import QtTest
import ElementExtractor 1.0

// One row of a model, for a view that shows a single element.
TestCase {
    name: "ElementExtractor"

    ListModel {
        id: names
        ListElement { name: "a" }
        ListElement { name: "b" }
        ListElement { name: "c" }
        ListElement { name: "d" }
        ListElement { name: "e" }
    }

    ElementExtractor { id: one; model: names }

    Repeater { id: shown; model: one; Item { required property string name; objectName: name } }

    function test_shows_only_the_row_of_its_index() {
        compare(one.rowCount(), 0);
        one.index = 2;
        compare(one.rowCount(), 1);
        compare(shown.count, 1);
        compare(shown.itemAt(0).objectName, "c");
        one.index = -1;
        compare(shown.count, 0);
    }
}
