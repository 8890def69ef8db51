import QtQuick
import app
import velControls

// A one-line label whose matches of a search pattern are drawn in the
// highlight colour; plain text otherwise, so that names never become markup.
Item {
    id: root

    property string text: ""
    property alias color: label.color
    property alias elide: label.elide
    property alias font: label.font
    property alias tooltipText: label.tooltipText
    property alias tooltipVisible: label.tooltipVisible
    property alias enableMouseArea: label.enableMouseArea
    property alias verticalAlignment: label.verticalAlignment
    property alias horizontalAlignment: label.horizontalAlignment
    property alias leftPadding: label.leftPadding
    readonly property alias hovered: label.hovered
    property var highlightPattern: undefined
    property color highlightColor: Constants.colorSunYellow

    readonly property bool __highlighting: TextSearch.isActivePattern(highlightPattern)

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    LabelWithTooltip {
        id: label
        anchors.fill: parent
        font.family: Fonts.defaultFontName
        elide: Text.ElideRight
        textFormat: root.__highlighting ? Text.StyledText : Text.PlainText
        text: root.__highlighting ? TextSearch.highlightedText(root.text, root.highlightPattern,
                                                               String(root.highlightColor))
                                  : root.text
    }
}
