import QtQuick
import kestrel2.logic

// A heading with a separator line under it.
Item {
    property alias text: heading.text

    height: heading.implicitHeight + line.height + Geometry.kestrelSettings.lineTopMargin

    Text {
        id: heading
        anchors.top: parent.top
        anchors.left: parent.left
        color: Constants.psButtonGrey
        font.pixelSize: Geometry.kestrelSettings.headingFontSize
        font.family: Fonts.defaultFontName
    }
    HorisontalLine {
        id: line
        anchors.top: heading.bottom
        anchors.topMargin: Geometry.kestrelSettings.lineTopMargin
        anchors.left: parent.left
        anchors.right: parent.right
    }
}
