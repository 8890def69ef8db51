import QtQuick
import app

// The hue/saturation/lightness items of a stacked filter, one editor each,
// driven by the item's own model and controller.
FilterList {
    id: root

    objectName: "HSL" + filterIndex + sectionIndex

    delegate: HSL {
        required property var hslModel
        required property var hslController

        anchors.left: parent ? parent.left : undefined
        anchors.right: parent ? parent.right : undefined
        model: hslModel
        controller: hslController
    }
}
