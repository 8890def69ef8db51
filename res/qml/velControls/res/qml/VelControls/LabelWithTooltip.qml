import QtQuick
import QtQuick.Controls.Basic

// A label that elides at the right and shows its whole text in a tool tip
// while hovered and elided, or its own tool-tip text on every hover.
Label {
    id: root

    property string tooltipText: text
    property bool tooltipVisible: hover.hovered && (root.truncated || tooltipText !== root.text)
    property alias enableMouseArea: hover.enabled
    property alias hovered: hover.hovered

    elide: Text.ElideRight
    textFormat: Text.PlainText

    HoverHandler {
        id: hover
        objectName: root.objectName + "TooltipMA"
    }

    VelDeferredToolTip {
        text: root.tooltipText
        fontPixelSize: root.font.pixelSize
        fontFamily: root.font.family
        textFormat: root.textFormat
        shown: root.tooltipVisible
    }
}
