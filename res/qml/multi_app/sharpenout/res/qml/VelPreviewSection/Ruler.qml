import QtQuick
import app
import velControls
import multi_app

// The soft proof's scale bar: a standard length of the print as long as it
// is on screen, with its length between the end caps.
VelBorderImage {
    id: root

    readonly property real textReservedWidth: width - 2 * OutSharpGeometry.ruler.sideBorders
    readonly property bool enoughWidth: maxWidth >= 1 && label.width < textReservedWidth
    property string scaleText: ""
    property string units: ""
    property real maxWidth: 0

    z: Constants.highZLevel
    border.top: OutSharpGeometry.ruler.topBorder
    border.bottom: OutSharpGeometry.ruler.bottomBorder
    border.left: OutSharpGeometry.ruler.sideBorders
    border.right: OutSharpGeometry.ruler.sideBorders
    height: sourceSize.height
    source: "qrc:/multi_app/res/images/ruler/ruler-to-tile.svg"

    Image {
        anchors.left: parent.left
        anchors.leftMargin: OutSharpGeometry.ruler.lineMargin
        anchors.right: label.left
        anchors.rightMargin: OutSharpGeometry.ruler.textMargin
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -OutSharpGeometry.ruler.lineOffset
        height: sourceSize.height
        source: "qrc:/multi_app/res/images/ruler/ruler-line.svg"
    }

    Text {
        id: label
        objectName: "scaleTextLabelRuler"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -OutSharpGeometry.ruler.textOffset
        font.bold: true
        font.pixelSize: OutSharpGeometry.ruler.textSize
        text: root.scaleText + " " + root.units
    }

    Image {
        anchors.left: label.right
        anchors.leftMargin: OutSharpGeometry.ruler.textMargin
        anchors.right: parent.right
        anchors.rightMargin: OutSharpGeometry.ruler.lineMargin
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -OutSharpGeometry.ruler.lineOffset
        height: sourceSize.height
        source: "qrc:/multi_app/res/images/ruler/ruler-line.svg"
    }
}
