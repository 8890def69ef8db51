import QtQuick
import kestrel2.logic

// A label in a 180 px column, long ones wrapping, with its drop-down list
// further right.
Item {
    property alias text: label.text
    property alias model: list.model
    property alias labelImplicitHeight: label.implicitHeight
    property alias currentIndex: list.currentIndex

    Text {
        id: label
        objectName: "comboboxLabel"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: Geometry.labeledCombobox.labelWidth
        wrapMode: Text.WordWrap
        color: Constants.colorGreyish
        font.pixelSize: Geometry.labeledCombobox.labelFontSize
        font.family: Fonts.defaultFontName
    }
    PsCombobox {
        id: list
        objectName: "psCombobox"
        anchors.left: parent.left
        anchors.leftMargin: Geometry.labeledCombobox.comboboxLeftMargin
        anchors.verticalCenter: parent.verticalCenter
        width: Geometry.labeledCombobox.width
        height: Geometry.labeledCombobox.labelHeight
    }
}
