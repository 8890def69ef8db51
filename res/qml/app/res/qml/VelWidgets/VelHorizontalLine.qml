import QtQuick
import app

// The two-row separator of the panels; highlighted, a yellow line with a
// dot at its left end marks where a dragged filter would land. Its look
// follows its state: "settings", "highlighted", else the default one. The
// looks are plain bindings, not states: a panel holds a hundred lines.
Rectangle {
    id: root

    readonly property bool __highlighted: state === "highlighted"
    readonly property bool __settings: state === "settings"

    implicitHeight: Geometry.horizontalLineHeight
    color: __highlighted ? Constants.colorSunYellow : __settings ? Constants.colorTransparent : Constants.colorFullBlack

    Rectangle {
        id: selectedCircle
        objectName: "horizontalLineCircle"
        visible: root.__highlighted
        color: Constants.colorSunYellow
        radius: Geometry.horizontalLine.selectedPointerRadius
        width: radius * 2
        height: width
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.topMargin: -Geometry.horizontalLine.selectedPointerCenterOffset
    }

    Rectangle {
        id: bottomPart
        objectName: "horizontalLineBottom"
        anchors.bottom: parent.bottom
        width: parent.width
        height: parent.height / 2
        color: root.__highlighted ? Constants.colorTransparent
                                  : root.__settings ? Constants.colorCharcoalGrey : Constants.colorMediumGrey
    }
}
