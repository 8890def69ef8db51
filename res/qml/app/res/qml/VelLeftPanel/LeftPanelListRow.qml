import QtQuick
import app
import velControls

// One plain row of a left-panel list: its text, marked while current and
// dimmed while inactive.
Rectangle {
    id: root

    property alias text: label.text
    property bool current: false
    property bool dimmed: false

    signal clicked(var mouse)

    implicitHeight: Geometry.sectionSwitch.leftPanelHeight
    color: current ? Constants.colorMediumGrey : (mouseArea.containsMouse ? Constants.colorDarkGrey2 : "transparent")

    Text {
        id: label
        objectName: "rowText"
        anchors.fill: parent
        anchors.leftMargin: Geometry.sectionSwitch.contentLeftPadding
        anchors.rightMargin: Geometry.sectionSwitch.contentLeftPadding
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.family: Fonts.defaultFontName
        font.pixelSize: Geometry.categorySection.fontSize
        color: root.dimmed ? Constants.colorLightGrey : Constants.colorWhite
        opacity: root.dimmed ? 0.5 : 1
    }

    MouseArea {
        id: mouseArea
        objectName: "rowMouseArea"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: (mouse) => root.clicked(mouse)
    }
}
